/*
 * Turns a book password into a salted SHA-256 text and compares a reader's entry with it. Storing
 * and checking both go through digest, so salt and password are joined the same way.
 */
#include "publish/BookPassword.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace leafline {
namespace {

const QRegularExpression& protectedForm()
{
    static const QRegularExpression re(QStringLiteral("^sha256:([^:]*):([0-9a-fA-F]{64})$"));
    return re;
}

QString digest(const QString& salt, const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

bool IsProtectedBookPassword(const QString& text) { return protectedForm().match(text).hasMatch(); }

QString ProtectBookPassword(const QString& password)
{
    if (password.isEmpty() || IsProtectedBookPassword(password))
        return password;
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString salt;
    // Padded to eight hex digits (255 gives 000000ff), so the salt has 32 characters and no colon,
    // which protectedForm needs to tell the fields apart.
    for (const quint32 w : words)
        salt += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return QStringLiteral("sha256:%1:%2").arg(salt, digest(salt, password));
}

bool BookPasswordMatches(const QString& stored, const QString& entered)
{
    // Without a stored password every entry matches.
    if (stored.isEmpty())
        return true;
    const auto m = protectedForm().match(stored);
    // digest yields lower-case hex, while the pattern also accepts capitals.
    if (m.hasMatch())
        return digest(m.captured(1), entered) == m.captured(2).toLower();
    return stored == entered;
}

} // namespace leafline
