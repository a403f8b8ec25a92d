#pragma once
// JPEG and PNG coding with libjpeg and libpng directly. The converter programs run several
// times per page; going through Qt's picture plugins would load every one of them in each
// process.
#include <QByteArray>
#include <QImage>

namespace leafline {

// Baseline JPEG of the image (alpha dropped) at quality 1..100. Empty on failure.
QByteArray EncodeJpeg(const QImage& image, int quality);
// The picture in a JPEG stream; a null image when it cannot be read. A stream cut short gives
// the rows that were complete.
QImage DecodeJpeg(const QByteArray& data);
// PNG of the image (8-bit RGB, or RGBA when the image has an alpha channel) at zlib level 0..9.
// Empty on failure.
QByteArray EncodePng(const QImage& image, int level);

} // namespace leafline
