#pragma once
// Page pictures of the HTML5 edition: every page at three sizes (1600, 800 and 200 pixels on
// the longer side) as JPEG files.
#include <QImage>
#include <QSize>
#include <QString>

namespace leafline {

// The longer sides of the three renditions and the folders below mobile/content/ they go to.
struct RenditionKind {
    int longerSide;
    const char* folder;
};
inline constexpr RenditionKind kRenditions[] = {
    {1600, "pages"},
    {800, "medium"},
    {200, "thumbs"},
};

// The size of a picture of size `picture` rendered for a longer side L, in two stages: first
// the box (L, h*L/w) for a wide picture or (w*L/h, L) for a tall one (whole-number division);
// then the picture fitted into that box keeping its aspect ratio, rounding halves to even.
QSize RenditionSize(QSize picture, int longerSide);

// Writes the three renditions of picture as <mobileRoot>/content/<folder>/<name> (JPEG).
// False when the picture is empty or a file cannot be written.
bool WriteRenditions(const QImage& picture, const QString& mobileRoot, const QString& name);

} // namespace leafline
