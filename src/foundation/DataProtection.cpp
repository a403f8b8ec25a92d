/*
 * Encrypts texts with libsodium's secretbox under a key kept in the user's data folder.
 * ProtectText stores the mark followed by the Base64 of nonce, authentication tag and ciphertext,
 * and UnprotectText takes the same layout apart. Both call userKey, which creates the key file
 * when there is none; texts sealed under a lost key cannot be opened again. Without a key, sealing
 * throws and opening returns nullopt.
 */
#include "foundation/DataProtection.h"
#include "foundation/Errors.h"
#include "foundation/PathGetter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <sodium.h>

namespace leafline {
namespace {

const QString kMark = QStringLiteral("sealed:");

QByteArray userKey()
{
    // Keeps two threads from each creating a key on first use.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    // Repeated calls are fine: sodium_init returns 1 when it has already run, and only a negative
    // value is a failure.
    if (sodium_init() < 0)
        throw LeaflineError(QStringLiteral("The cryptography library could not be initialised."));
    const QString file = paths::UserDataDir() + QStringLiteral("secret.key");
    QFile f(file);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw LeaflineError(QStringLiteral("Cannot read %1: %2").arg(file, f.errorString()));
        QByteArray key = f.readAll();
        // A key file of the wrong size is reported, not replaced, because a new key could not open
        // the texts sealed before.
        if (key.size() == crypto_secretbox_KEYBYTES)
            return key;
        throw LeaflineError(QStringLiteral("The key file %1 is damaged.").arg(file));
    }
    // NewOnly below makes the open fail if the file has appeared since the check, so a key written
    // by another process is not overwritten.
    QDir().mkpath(paths::UserDataDir());
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    // Created with owner-only rights before the key is written into it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || f.write(key) != key.size())
        throw LeaflineError(QStringLiteral("Cannot write %1: %2").arg(file, f.errorString()));
    return key;
}

} // namespace

QString ProtectText(const QString& clearText)
{
    const QByteArray key = userKey();
    const QByteArray message = clearText.toUtf8();
    // Nonce and tag add 24 + 16 bytes, so a two-byte text takes 42 bytes before Base64.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A nonce must not repeat under the same key. Drawing it at random each time also makes equal
    // texts look different when stored.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return kMark + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> UnprotectText(const QString& stored)
{
    if (!stored.startsWith(kMark))
        return stored; // written in the clear
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(kMark.size()).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Exactly the overhead is a sealed empty text; anything shorter would give the message a
    // negative size below.
    if (sealed.size() < overhead)
        return std::nullopt;
    QByteArray key;
    try {
        key = userKey();
    } catch (const LeaflineError&) {
        return std::nullopt;
    }
    QByteArray message(sealed.size() - overhead, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    // The tag is checked first, so altered data or a different key ends in nullopt instead of
    // garbled text. The length passed still includes the tag, which is why only the nonce is
    // subtracted.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

} // namespace leafline
