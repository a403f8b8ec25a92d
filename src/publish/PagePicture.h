#pragma once
// The picture of a page source for the HTML5 edition: a picture file as it is, an SWF page
// drawn at 1600 pixels on its longer side.
#include <QImage>
#include <QSize>
#include <QString>

namespace leafline {

// The longer side at which SWF pages are drawn for the HTML5 edition.
inline constexpr int kSwfPictureSide = 1600;

// A size fitted into a square of side `side`, keeping the aspect ratio (the longer side
// becomes `side`, the other is rounded).
QSize FitLongerSide(QSize size, int side);

// The picture of a source: an SWF file is drawn at kSwfPictureSide, any other file is read
// as a picture. A null image when the file is missing or cannot be read.
QImage LoadSourcePicture(const QString& path);
// True when LoadSourcePicture would give a picture (reads only the header).
bool SourcePictureReadable(const QString& path);

} // namespace leafline
