/*
 * Checks how a book password is stored in salted, hashed form and how a typed one is matched
 * against it.
 */
#include "publish/BookPassword.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace leafline;

TEST(BookPassword, ProtectedFormMatchesOnlyThePassword)
{
    const QString stored = ProtectBookPassword(QStringLiteral("s3cret ü"));
    ASSERT_TRUE(IsProtectedBookPassword(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(BookPasswordMatches(stored, QStringLiteral("s3cret ü")));
    EXPECT_FALSE(BookPasswordMatches(stored, QStringLiteral("s3cret")));
    // The same password gets another salt each time, and protecting twice changes nothing.
    EXPECT_NE(ProtectBookPassword(QStringLiteral("s3cret ü")), stored);
    EXPECT_EQ(ProtectBookPassword(stored), stored);
    EXPECT_EQ(ProtectBookPassword(QString()), QString());
}

TEST(BookPassword, FormTheRuntimeChecks)
{
    // sha256:<salt>:<hex of SHA-256(salt + password)>, as the runtime computes it.
    const QString salt = QStringLiteral("abc");
    // The salt goes in front of the password as plain characters, so abc and pw are hashed as
    // abcpw.
    const QString hex = QString::fromLatin1(QCryptographicHash::hash("abcpw", QCryptographicHash::Sha256).toHex());
    EXPECT_TRUE(BookPasswordMatches(QStringLiteral("sha256:abc:") + hex, QStringLiteral("pw")));
    EXPECT_TRUE(BookPasswordMatches(QStringLiteral("plain"), QStringLiteral("plain")));
    // An empty stored value means no password, so whatever is typed matches.
    EXPECT_TRUE(BookPasswordMatches(QString(), QStringLiteral("anything")));
    // Three hex digits are not a SHA-256 digest, which has 64, so this is not taken for the
    // protected form.
    EXPECT_FALSE(IsProtectedBookPassword(QStringLiteral("sha256:abc:123")));
}
