// swfrender: the first frame of an SWF movie as a PNG picture.
//
//   swfrender file.swf [-X width] [-Y height] -o file.png
//
// Without -X/-Y the picture has the movie's frame size in pixels; with one of them the other
// follows the frame's proportions; with both the frame is stretched to that size. What the
// renderer cannot draw is left out, so a movie without drawable content gives an empty frame
// of its background colour.
#include "converters/PictureCodecs.h"
#include "converters/SwfRenderer.h"
#include "formats/converter/ConverterSupport.h"

#include <cmath>

using namespace leafline;

namespace {

constexpr int MaxSide = 16384;
constexpr qint64 MaxPixels = qint64(100) * 1000 * 1000;

} // namespace

int main(int argc, char** argv)
{
    ToolCommandLine commandLine(QStringLiteral("swfrender file.swf [-X width] [-Y height] -o file.png"),
                                QStringLiteral("Renders the first frame of an SWF movie into a PNG picture."));
    const QCommandLineOption widthOption(QStringLiteral("X"), QStringLiteral("The picture's width in pixels."),
                                         QStringLiteral("width"));
    const QCommandLineOption heightOption(QStringLiteral("Y"), QStringLiteral("The picture's height in pixels."),
                                          QStringLiteral("height"));
    const QCommandLineOption outputOption(QStringLiteral("o"), QStringLiteral("The PNG file to write."),
                                          QStringLiteral("file.png"));
    commandLine.addOption(widthOption);
    commandLine.addOption(heightOption);
    commandLine.addOption(outputOption);
    int exitCode = ToolOk;
    if (!commandLine.parse(argc, argv, &exitCode))
        return exitCode;

    int width = 0, height = 0;
    for (const auto& [option, side] : {std::pair{&widthOption, &width}, std::pair{&heightOption, &height}}) {
        const std::optional<int> v = commandLine.intValue(*option, 0);
        if (!v || (commandLine.isSet(*option) && (*v <= 0 || *v > MaxSide)))
            return commandLine.usageError(QStringLiteral("Not a usable size: ") + commandLine.value(*option));
        *side = *v;
    }
    const QStringList files = commandLine.positionalArguments();
    if (files.size() > 1)
        return commandLine.usageError(QStringLiteral("Too many file names"));
    const QString swfFile = files.value(0);
    const QString pngFile = commandLine.value(outputOption);
    if (swfFile.isEmpty() || pngFile.isEmpty())
        return commandLine.usageError(QStringLiteral("An SWF file and a PNG file (-o) must be named"));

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
