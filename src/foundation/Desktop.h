#pragma once
#include <QString>

namespace leafline {

// Opens the desktop's file manager on path (its folder, when select is true).
void ShowInExplorer(const QString& path, bool select);
// Opens url in the user's browser. False when nothing could be started.
bool OpenUrl(const QString& url);
// The desktop's default browser as "program name" (empty when unknown).
QString DefaultBrowserName();

} // namespace leafline
