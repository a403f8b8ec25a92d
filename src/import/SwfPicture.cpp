#include "import/SwfPicture.h"

#include "formats/swf/SWFStreamReader.h"
#include "formats/swf/SwfFormat.h"
#include "import/pdf/QuickPDF.h"

#include <QFile>
#include <QTemporaryDir>

namespace leafline {

QSize SwfFrameSize(const QString& path)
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

QImage RenderSwfPicture(const QString& path, QSize size)
{
    // Drawn by the converter program, as the import draws page pictures.
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString png = folder.filePath(QStringLiteral("picture.png"));
    TQuickPDF().RenderSwfToPngSized(path, png, size.isEmpty() ? -1 : size.width(), size.isEmpty() ? -1 : size.height());
    return QImage(png);
}

} // namespace leafline
