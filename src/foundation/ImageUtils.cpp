/*
 * Recognises picture files, converts colour values and scales pictures. ResizeImageToFile is the
 * full path from file to file: it loads the source, lets FitImage scale it, then encodes it by the
 * target's extension. FitImage in turn takes its dimensions from FitSize, so a size computed
 * beforehand matches the picture produced later. Only the file-to-file step throws; the checks
 * answer false for files they cannot read.
 */
#include "foundation/ImageUtils.h"
#include "foundation/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

namespace leafline {

bool IsImageFile(const QString& file, bool byExtension)
{
    const QString ext = QFileInfo(file).suffix().toLower();
    static const QStringList never = {QStringLiteral("flv"), QStringLiteral("swf"), QStringLiteral("pdf"),
                                      QStringLiteral("mp4"), QStringLiteral("mp3"), QStringLiteral("f4v")};
    // The excluded extensions are refused in both modes, so content cannot make a .pdf count as a
    // picture.
    if (ext.isEmpty() || never.contains(ext))
        return false;
    if (byExtension) {
        static const QStringList images = {QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("png"),
                                           QStringLiteral("bmp"), QStringLiteral("gif")};
        return images.contains(ext);
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(2);
    if (head.size() < 2)
        return false;
    // The first byte becomes the low one: a PNG starts with 89 50, which reads as 0x5089, and a
    // JPEG with FF D8, which reads as 0xD8FF.
    const quint16 magic = static_cast<quint8>(head[0]) | (static_cast<quint8>(head[1]) << 8);
    switch (magic) {
    case 0x050A: // PCX
    case 0x4238: // PSD
    case 0x4947: // GIF
    case 0x4949: // TIFF
    case 0x4D42: // BMP
    case 0x5089: // PNG
    case 0xA659: // Sun raster
    case 0xD8FF: // JPEG
    case 0xDA01: // SGI
        return true;
    default:
        return false;
    }
}

bool IsSwfFile(const QString& file) { return QFileInfo(file).suffix().toLower() == QLatin1String("swf"); }

quint32 ColorToArgb(quint32 color, int transparency)
{
    // Despite its name, a higher transparency is more opaque: 0 gives alpha 0, 5 gives 127 and 10
    // gives 255. With 10, colour 0x000080FF becomes 0xFFFF8000.
    const quint32 alpha = static_cast<quint32>(transparency * 255 / 10) & 0xFF;
    const quint32 red = color & 0xFF;
    const quint32 green = (color >> 8) & 0xFF;
    const quint32 blue = (color >> 16) & 0xFF;
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// Green and the top byte stay: 0x80112233 becomes 0x80332211. Applying it twice restores the
// value.
quint32 SwapRedBlue(quint32 color) { return (color & 0xFF00FF00u) | ((color & 0xFF) << 16) | ((color >> 16) & 0xFF); }

void ResizeImageToFile(const QString& source, const QString& target, int maxWidth, Interpolation interpolation,
                       int maxHeight)
{
    QImageReader reader(source);
    // Applies the orientation stored in the file while reading, so the limits are measured against
    // the upright picture.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        throw LeaflineError(QStringLiteral("Cannot read the picture %1: %2").arg(source, reader.errorString()));
    QImage out = FitImage(image, maxWidth, interpolation, maxHeight);

    // The format is settled before the writer exists, so an unsupported extension throws without
    // touching target.
    const QString ext = QFileInfo(target).suffix().toLower();
    QByteArray format;
    if (ext == QLatin1String("png"))
        format = "png";
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        format = "jpg";
    else if (ext == QLatin1String("gif"))
        format = "gif";
    else if (ext == QLatin1String("bmp"))
        format = "bmp";
    else if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        format = "tif";
    else
        throw LeaflineError(QStringLiteral("Unsupported picture format: %1").arg(target));

    // These two are written without transparency, so the alpha channel is dropped first.
    if (format == "jpg" || format == "bmp")
        out = out.convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(target, format);
    if (format == "jpg")
        writer.setQuality(90);
    if (!writer.write(out))
        throw LeaflineError(QStringLiteral("Cannot write the picture %1: %2").arg(target, writer.errorString()));
}

QSize FitSize(QSize size, int maxWidth, int maxHeight)
{
    int width = size.width();
    int height = size.height();
    if (maxWidth > 0 || maxHeight > 0) {
        // 1e9 stands for "no limit" on that side, which leaves the other side to decide the scale.
        const double boxW = maxWidth > 0 ? maxWidth : 1e9;
        const double boxH = maxHeight > 0 ? maxHeight : 1e9;
        // The side that exceeds its limit more sets the scale: 800 x 600 into 400 x 400 compares 2
        // with 1.5 and gives 400 x 300. Smaller pictures are enlarged: 100 x 50 with maxWidth 400
        // alone gives 400 x 200.
        if (width / boxW > height / boxH) { // relatively wider than the box
            height = static_cast<int>(std::lround(double(height) * boxW / width));
            width = static_cast<int>(boxW);
        } else {
            width = static_cast<int>(std::lround(double(width) * boxH / height));
            height = static_cast<int>(boxH);
        }
    }
    // Rounding can reach 0, as for 5000 x 1 at width 100, and a picture needs at least one pixel
    // each way.
    return {std::max(width, 1), std::max(height, 1)};
}

QImage FitImage(const QImage& image, int maxWidth, Interpolation interpolation, int maxHeight)
{
    const QSize fitted = FitSize(image.size(), maxWidth, maxHeight);
    const int width = fitted.width();
    const int height = fitted.height();
    QImage out;
    if (width == image.width() && height == image.height()) {
        // Converted even at unchanged size, so the caller gets the same pixel format either way.
        out = image.convertToFormat(QImage::Format_ARGB32);
    } else {
        const Qt::TransformationMode mode =
            interpolation == Interpolation::Low ? Qt::FastTransformation : Qt::SmoothTransformation;
        // FitSize has already kept the aspect; letting scaled() do it again could change the
        // rounded size.
        out = image.convertToFormat(QImage::Format_ARGB32).scaled(width, height, Qt::IgnoreAspectRatio, mode);
    }
    return out;
}

} // namespace leafline
