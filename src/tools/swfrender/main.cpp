// swfrender: the first frame of an SWF movie as a PNG picture.
//
//   swfrender file.swf [-X width] [-Y height] -o file.png
//
// Without -X/-Y the picture has the movie's frame size in pixels; with one of them the other
// follows the frame's proportions; with both the frame is stretched to that size. What the
// renderer cannot draw is left out, so a movie without drawable content gives an empty frame
// of its background colour.
#include "formats/converter/ConverterSupport.h"
#include "converters/PictureCodecs.h"
#include "converters/SwfRenderer.h"

#include <cmath>

using namespace leafline;

namespace {

constexpr int MaxSide = 16384;
constexpr qint64 MaxPixels = qint64(100) * 1000 * 1000;

int usage(const QString& problem)
{
    return ReportUsage(problem, QStringLiteral("Usage: swfrender file.swf [-X width] [-Y height] -o file.png"));
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList args = ToolArguments(argc, argv);
    QString swfFile, pngFile;
    int width = 0, height = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((a == QLatin1String("-X") || a == QLatin1String("-Y")) && hasValue) {
            bool ok = false;
            const int v = args[++i].toInt(&ok);
            if (!ok || v <= 0 || v > MaxSide)
                return usage(QStringLiteral("Not a usable size: ") + args[i]);
            (a == QLatin1String("-X") ? width : height) = v;
        } else if (a == QLatin1String("-o") && hasValue) {
            pngFile = args[++i];
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return usage(QStringLiteral("Unknown option: ") + a);
        } else if (swfFile.isEmpty()) {
            swfFile = a;
        } else {
            return usage(QStringLiteral("Too many file names"));
        }
    }
    if (swfFile.isEmpty() || pngFile.isEmpty())
        return usage(QStringLiteral("An SWF file and a PNG file (-o) must be named"));

    SwfRenderer renderer;
    QString error;
    if (!renderer.loadFile(swfFile, &error)) {
        PrintLine(stderr, error);
        return ToolOpenError;
    }
    const QSize frame = renderer.frameSize();
    if (width == 0 || height == 0) {
        if (frame.width() <= 0 || frame.height() <= 0) {
            if (width == 0 && height == 0) {
                PrintLine(stderr, QStringLiteral("The movie's frame is empty; name a size with -X and -Y"));
                return ToolOpenError;
            }
            width = width ? width : height;
            height = height ? height : width;
        } else if (width == 0 && height == 0) {
            width = frame.width();
            height = frame.height();
        } else if (width == 0) {
            width = std::max(1, int(std::lround(double(height) * frame.width() / frame.height())));
        } else {
            height = std::max(1, int(std::lround(double(width) * frame.height() / frame.width())));
        }
    }
    if (width > MaxSide || height > MaxSide || qint64(width) * height > MaxPixels) {
        PrintLine(stderr, QStringLiteral("The picture would be too large: %1 x %2").arg(width).arg(height));
        return ToolOpenError;
    }

    const QImage picture = renderer.render(QSize(width, height));
    if (picture.isNull()) {
        PrintLine(stderr, QStringLiteral("Not enough memory for a %1 x %2 picture").arg(width).arg(height));
        return ToolOutputError;
    }
    // Fast deflate: these pictures are made once per page and scaled again afterwards.
    const QByteArray png = EncodePng(picture, 1);
    if (png.isEmpty() || !WriteOutputFile(pngFile, png, &error)) {
        PrintLine(stderr, error.isEmpty() ? QStringLiteral("Cannot encode the picture") : error);
        return ToolOutputError;
    }
    return ToolOk;
}
