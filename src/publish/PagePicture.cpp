/*
 * Loads or probes the picture of a page source, with one path for SWF files and another for what
 * QImageReader can read. Both entry points choose the path alike, so their answers agree.
 */
#include "publish/PagePicture.h"

#include "foundation/ImageUtils.h"
#include "import/SwfPicture.h"

#include <QFileInfo>
#include <QImageReader>

namespace leafline {

QSize FitLongerSide(QSize size, int side)
{
    // An empty size stays empty, which callers take as unreadable.
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    return FitSize(size, side, side);
}

QImage LoadSourcePicture(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    if (IsSwfFile(path)) {
        const QSize size = FitLongerSide(SwfFrameSize(path), kSwfPictureSide);
        return size.isEmpty() ? QImage() : RenderSwfPicture(path, size);
    }
    QImageReader reader(path);
    // Applies the orientation stored in the file, such as a photo's EXIF rotation.
    reader.setAutoTransform(true);
    return reader.read();
}

bool SourcePictureReadable(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    if (IsSwfFile(path))
        return !SwfFrameSize(path).isEmpty();
    QImageReader reader(path);
    return reader.canRead() && reader.size().isValid();
}

} // namespace leafline
