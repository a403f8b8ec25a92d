#include "publish/PagePicture.h"

#include "foundation/ImageUtils.h"
#include "import/swf/SwfRenderer.h"

#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace leafline {

QSize FitLongerSide(QSize size, int side)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    if (size.width() >= size.height())
        return QSize(side, int(std::lround(double(size.height()) * side / size.width())));
    return QSize(int(std::lround(double(size.width()) * side / size.height())), side);
}

QImage LoadSourcePicture(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    if (IsSwfFile(path)) {
        SwfRenderer renderer;
        if (!renderer.loadFile(path))
            return {};
        const QSize size = FitLongerSide(renderer.frameSize(), kSwfPictureSide);
        return size.isEmpty() ? QImage() : renderer.render(size);
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

bool SourcePictureReadable(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    if (IsSwfFile(path)) {
        SwfRenderer renderer;
        return renderer.loadFile(path) && !renderer.frameSize().isEmpty();
    }
    QImageReader reader(path);
    return reader.canRead() && reader.size().isValid();
}

} // namespace leafline
