#pragma once
#include <QString>
#include <QStringList>

namespace leafline {

// Pieces between separators; empty pieces are dropped except the last one, which is always kept.
QStringList SplitText(const QString& text, const QString& separator);
// 0 equal, 1 when b is lower, 2 when b is higher; dots are removed and the rest compared as
// integers. A blank a gives 2, a blank b gives 1. Throws LeaflineError for a non-number.
int CompareVersions(const QString& a, const QString& b);
QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText);
bool IsHttpUrl(const QString& text);
// True for a path with a drive or root part ("C:\..." or "/...").
bool HasDrive(const QString& path);
// A path with a drive part is returned unchanged; otherwise every "\" becomes "/".
QString ToUrlPath(const QString& path);
// A new GUID in registry text form: "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (upper case).
QString NewGuidString();
// Parses a decimal integer the strict way; throws "'%s' is not a valid integer value".
qint64 StrToInt(const QString& text);

} // namespace leafline
