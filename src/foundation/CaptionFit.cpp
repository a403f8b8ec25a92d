/*
 * Measures ever longer prefixes of a caption; if ten characters are the first to overflow, six and
 * "..." remain.
 */
#include "foundation/CaptionFit.h"

namespace leafline {

QString FitCaption(const QString& text, const QFontMetrics& metrics, int maxWidth)
{
    if (text.size() <= 4)
        return text;
    for (qsizetype n = 5; n <= text.size(); ++n) {
        if (metrics.horizontalAdvance(text.left(n)) > maxWidth)
            return text.left(n - 4) + QStringLiteral("...");
    }
    return text;
}

} // namespace leafline
