#pragma once
// Fits a caption into a width: a text of up to four characters stays whole; otherwise the
// text is cut at the first prefix that is too wide, four characters earlier, and "..." added.
#include <QFontMetrics>
#include <QString>

namespace leafline {

QString FitCaption(const QString& text, const QFontMetrics& metrics, int maxWidth);

} // namespace leafline
