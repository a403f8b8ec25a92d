/*
 * Seals texts with ProtectText, opens them again with UnprotectText, and checks that a damaged,
 * foreign or keyless seal yields an empty optional instead of wrong text. Both tests depend on
 * secret.key in the user folder: a seal opens only while the key it was made with is still there.
 */
#include "foundation/DataProtection.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>

using namespace leafline;

class DataProtectionTest : public test::TempFolderTest { };

TEST_F(DataProtectionTest, SealedTextOpensAgainAndHidesTheSecret)
{
    const QString secret = QStringLiteral("pa ss wörd \"quoted\"");
    const QString sealed = ProtectText(secret);
    EXPECT_TRUE(sealed.startsWith(QStringLiteral("sealed:")));
    // The fragment "ss w" spans a space inside the secret, so it would show up if the text stood
    // in clear behind the prefix.
    EXPECT_FALSE(sealed.contains(QStringLiteral("ss w")));
    EXPECT_NE(sealed, ProtectText(secret)); // a fresh nonce every time
    EXPECT_EQ(UnprotectText(sealed), secret);
    EXPECT_EQ(UnprotectText(ProtectText(QString())), QString());

    const QFileInfo key(userDir() + "secret.key");
    EXPECT_EQ(key.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_F(DataProtectionTest, ClearTextIsAcceptedAndForeignOrDamagedSealsAreNot)
{
    EXPECT_EQ(UnprotectText(QStringLiteral("plain")), QStringLiteral("plain"));
    const QString sealed = ProtectText(QStringLiteral("x"));
    QString damaged = sealed;
    // Guarantees a real change whatever the character was: an 'A' becomes 'B', anything else
    // becomes 'A'.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(UnprotectText(damaged).has_value());
    EXPECT_FALSE(UnprotectText(QStringLiteral("sealed:AAAA")).has_value());

    QFile::remove(userDir() + "secret.key"); // another user's (or a lost) key
    EXPECT_FALSE(UnprotectText(sealed).has_value());
}
