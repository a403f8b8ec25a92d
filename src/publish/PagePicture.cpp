#include "publish/PagePicture.h"

#include "foundation/ImageUtils.h"
#include "import/swf/SWFStreamReader.h"
#include "import/swf/SwfFormat.h"
#include "import/swf/SwfRenderer.h"

#include <QFile>

#include <QFileInfo>
#include <QImageReader>

namespace leafline {
namespace {

// The frame size of an SWF file from its header alone (a compressed file: only the first
// bytes of its body are inflated). Empty when the header cannot be read.
QSize swfFrameSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(8);
    if (head.size() < 8 || !(head.startsWith("FWS") || head.startsWith("CWS")))
        return {};
    QByteArray rect = file.read(4096);
    if (head.startsWith("CWS")) {
        try {
            rect = InflateSwfBody(rect, 32, true);
        } catch (const std::exception&) {
            return {};
        }
    }
    swf::ByteReader reader(rect);
    const SwfRect frame = reader.rect();
    if (reader.failed())
        return {};
    return QSize((frame.Xmax - frame.Xmin) / swf::TwipsPerPixel, (frame.Ymax - frame.Ymin) / swf::TwipsPerPixel);
}

} // namespace

QSize FitLongerSide(QSize size, int side)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    return FitSize(size, side, side);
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
    if (IsSwfFile(path))
        return !swfFrameSize(path).isEmpty();
    QImageReader reader(path);
    return reader.canRead() && reader.size().isValid();
}

} // namespace leafline
