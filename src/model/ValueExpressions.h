#pragma once
// The small value languages of background and anchor attributes that the player evaluates:
// "image(" path ")", "color(" decimal colour ")", "gradient(" style "," colour "," colour ")".
#include <QString>
#include <QtGlobal>

namespace leafline {

QString ImageValue(const QString& path);
QString ColorValue(qint64 color);
QString GradientValue(const QString& style, qint64 color1, qint64 color2);

// Anchors that centre a box of its own size in its parent.
inline QString CenteredAnchors() { return QStringLiteral("(pw-w)/2,(ph-h)/2"); }

} // namespace leafline
