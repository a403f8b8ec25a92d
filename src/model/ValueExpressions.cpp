/*
 * Builds the attribute texts for pictures, colours and gradients, writing colours in decimal:
 * GradientValue("x", 255, 0) gives "gradient(x,255,0)".
 */
#include "model/ValueExpressions.h"

namespace leafline {

QString ImageValue(const QString& path) { return QStringLiteral("image(") + path + u')'; }

QString ColorValue(qint64 color) { return QStringLiteral("color(%1)").arg(color); }

QString GradientValue(const QString& style, qint64 color1, qint64 color2)
{
    return QStringLiteral("gradient(%1,%2,%3)").arg(style).arg(color1).arg(color2);
}

} // namespace leafline
