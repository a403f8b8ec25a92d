#pragma once
// The book password as a published book carries it: never the password itself, but
// "sha256:<salt>:<hex of SHA-256(salt + password)>", which the runtime checks the reader's
// entry against.
#include <QString>

namespace leafline {

// The protected form of password; empty for an empty password. A text that already has the
// protected form is returned unchanged (a project re-published from a published book).
QString ProtectBookPassword(const QString& password);
// True for a text of the protected form.
bool IsProtectedBookPassword(const QString& text);
// True when entered matches stored (protected form, or a plain text compared as it is).
bool BookPasswordMatches(const QString& stored, const QString& entered);

} // namespace leafline
