#pragma once
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace leafline {

// ".flv", ".swf", ".pdf", ".mp4", ".mp3", ".f4v" and names without extension are never
// images. byExtension: the extension decides; otherwise the first two bytes of the file.
bool IsImageFile(const QString& file, bool byExtension);
bool IsSwfFile(const QString& file);
// Alpha = transparency * 255 / 10, then red, green, blue of a colour stored blue-high, red-low.
quint32 ColorToArgb(quint32 color, int transparency);
// Exchanges the low and the third byte (stored colour order <-> 0xRRGGBB).
quint32 SwapRedBlue(quint32 color);

enum class Interpolation {
    Default = 0,
    Low = 1,
    High = 2
};
// Loads source, fits it into maxWidth x maxHeight keeping its aspect (when a maximum is
// above 0), and saves it in the format named by target's extension. Throws LeaflineError.
void ResizeImageToFile(const QString& source, const QString& target, int maxWidth, Interpolation interpolation,
                       int maxHeight);
// The size that fits into maxWidth x maxHeight keeping size's aspect (a maximum of 0 or less
// does not limit); at least 1 x 1.
QSize FitSize(QSize size, int maxWidth, int maxHeight);
// The picture fitted as ResizeImageToFile fits it (in 32-bit ARGB).
QImage FitImage(const QImage& image, int maxWidth, Interpolation interpolation, int maxHeight);

} // namespace leafline
