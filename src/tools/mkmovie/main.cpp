// mkmovie: writes a movie file of the installation folder, or a small movie for a test.
//
//   mkmovie file.swf width height [role] [-z] [--rect x,y,w,h,RRGGBB]...
//
// The movie has the given frame size in pixels and one frame. With a role it carries a
// FileAttributes tag announcing metadata and a Metadata tag
// <movie xmlns="urn:leafline:movie" role="ROLE"/>. Each --rect places a rectangle filled with
// one colour (pixels, colour in hex) on the frame, in the order given. -z writes it compressed.
#include "formats/converter/ConverterSupport.h"
#include "formats/swf/SwfWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <optional>

using namespace leafline;

namespace {

const QString kUsage = QStringLiteral("Usage: mkmovie file.swf width height [role] [-z] [--rect x,y,w,h,RRGGBB]...");

// Kept in pixels as typed; makeMovie converts to twips when it draws.
struct Rect {
    QRect pixels;
    QColor color;
};

// "x,y,w,h,RRGGBB" with a size of at least one pixel.
std::optional<Rect> parseRect(const QString& text)
{
    const QStringList parts = text.split(u',');
    // split keeps empty parts, so "1,2,,4,FF0000" still counts five and is turned down below,
    // where the empty part fails toInt.
    if (parts.size() != 5)
        return std::nullopt;
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QString hex = parts[4].trimmed();
    bool okColor = false;
    const uint rgb = hex.toUInt(&okColor, 16);
    // The length test catches short forms that parse well: "F00" would otherwise be read as
    // 000F00, a dark green. x and y may be negative; only the size has a lower limit.
    if (!okColor || hex.size() != 6 || numbers[2] < 1 || numbers[3] < 1)
        return std::nullopt;
    // fromRgb ignores the alpha byte, which is zero here, and gives an opaque colour: FF8000
    // becomes 255, 128, 0.
    return Rect{QRect(numbers[0], numbers[1], numbers[2], numbers[3]), QColor::fromRgb(QRgb(rgb))};
}

// A movie with only a role is left to MakeMovieSwf; as soon as there is a rectangle the tags are
// put together here, with or without a role.
QByteArray makeMovie(int width, int height, const QString& role, const QList<Rect>& rects, bool compressed)
{
    if (rects.isEmpty() && !role.isEmpty())
        return MakeMovieSwf(width, height, role, compressed);
    SwfRect frame;
    // SWF measures in twips, twenty to the pixel, so a width of 100 gives an Xmax of 2000.
    frame.Xmax = width * swf::TwipsPerPixel;
    frame.Ymax = height * swf::TwipsPerPixel;
    SwfWriter writer(frame);
    // The flag announces the Metadata tag, so it must follow the same test as the addMetadata call
    // below.
    writer.addFileAttributes(!role.isEmpty());
    if (!role.isEmpty())
        writer.addMetadata(MovieMetadata(role));
    // Objects at a higher depth are drawn over lower ones, so counting up from 1 makes a later
    // rectangle cover an earlier one.
    quint16 depth = 1;
    for (const Rect& rect : rects) {
        SwfShape shape;
        // The index returned by addFill is what addRect needs; the 0 passed after it is the line
        // style and means no outline.
        const int fill = shape.addFill(SwfFillStyle::solid(rect.color));
        const QRect& p = rect.pixels;
        shape.addRect(QRect(p.x() * swf::TwipsPerPixel, p.y() * swf::TwipsPerPixel, p.width() * swf::TwipsPerPixel,
                            p.height() * swf::TwipsPerPixel),
                      fill, 0);
        writer.placeObject(writer.addShape(shape), depth++);
    }
    // Placed objects become visible when the frame is shown, so this follows the last placeObject.
    writer.showFrame();
    return writer.toBytes(compressed);
}

} // namespace

int main(int argc, char** argv)
{
    QCommandLineParser parser;
    const QCommandLineOption compress(QStringLiteral("z"), QStringLiteral("Write the movie compressed."));
    const QCommandLineOption rectOption(QStringLiteral("rect"), QStringLiteral("A rectangle of one colour."),
                                        QStringLiteral("x,y,w,h,RRGGBB"));
    parser.addOption(compress);
    parser.addOption(rectOption);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The movie file to write."));
    parser.addPositionalArgument(QStringLiteral("width"), QStringLiteral("Frame width in pixels."));
    parser.addPositionalArgument(QStringLiteral("height"), QStringLiteral("Frame height in pixels."));
    parser.addPositionalArgument(QStringLiteral("role"), QStringLiteral("The movie's role (its metadata)."),
                                 QStringLiteral("[role]"));
    // The parser skips the first entry as the program name, so one is put in front. parse, unlike
    // process, returns on an error, which lets the tool report it its own way.
    if (!parser.parse(QStringList{QStringLiteral("mkmovie")} + ToolArguments(argc, argv)))
        return ReportUsage(parser.errorText(), kUsage);

    const QStringList args = parser.positionalArguments();
    if (args.size() < 3 || args.size() > 4)
        return ReportUsage(QStringLiteral("mkmovie: a file, a width and a height are needed, and at most a role"),
                           kUsage);
    bool okW = false, okH = false;
    const int width = args[1].toInt(&okW);
    const int height = args[2].toInt(&okH);
    // A size of zero is accepted. The upper limit also keeps the twips well inside an int: 100000
    // pixels are 2000000 twips.
    if (!okW || !okH || width < 0 || height < 0 || width > 100000 || height > 100000)
        return ReportUsage(QStringLiteral("mkmovie: the frame size is not a size in pixels"), kUsage);
    // An empty fourth argument counts as no role, just like a missing one.
    const QString role = args.size() == 4 ? args[3] : QString();
    QList<Rect> rects;
    // values keeps the order of the command line, which becomes the stacking order in makeMovie.
    // One bad rectangle ends the run before anything is written.
    for (const QString& text : parser.values(rectOption)) {
        const std::optional<Rect> rect = parseRect(text);
        if (!rect)
            return ReportUsage(QStringLiteral("mkmovie: not a rectangle: ") + text, kUsage);
        rects.append(*rect);
    }
    if (role.isEmpty() && rects.isEmpty())
        return ReportUsage(QStringLiteral("mkmovie: a movie needs a role or a rectangle"), kUsage);

    const QString& file = args[0];
    // Creates missing parent folders; a folder that already exists counts as success.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QString error;
    if (!WriteOutputFile(file, makeMovie(width, height, role, rects, parser.isSet(compress)), &error)) {
        PrintLine(stderr, error);
        return ToolOutputError;
    }
    return ToolOk;
}
