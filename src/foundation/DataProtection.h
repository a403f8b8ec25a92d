#pragma once
// Per-user protection of small secrets stored in files (PDF passwords of a quick import).
// A secret is sealed with a key that only this user can read (UserDataDir/secret.key,
// mode 0600, made on first use). Text that was stored in the clear is still accepted.
#include <QByteArray>
#include <QString>
#include <optional>

namespace leafline {

// "sealed:" followed by base64 of nonce and cipher text. Throws LeaflineError when the key
// cannot be made or read.
QString ProtectText(const QString& clearText);
// The clear text of a sealed value; a value without the "sealed:" mark is returned as it is.
// Nothing when a sealed value cannot be opened (another user's key, damaged text).
std::optional<QString> UnprotectText(const QString& stored);

} // namespace leafline
