// mkmovie: writes a movie file of the installation folder.
//
//   mkmovie file.swf width height role [-z]
//
// The movie has the given frame size in pixels, a FileAttributes tag announcing metadata, a
// Metadata tag <movie xmlns="urn:leafline:movie" role="ROLE"/>, one frame and nothing else.
// -z writes it compressed.
#include "formats/converter/ConverterSupport.h"
#include "formats/swf/SwfWriter.h"

#include <QDir>
#include <QFileInfo>

using namespace leafline;

int main(int argc, char** argv)
{
    QStringList args = ToolArguments(argc, argv);
    const bool compressed = args.removeAll(QStringLiteral("-z")) > 0;
    bool okW = false, okH = false;
    const int width = args.size() == 4 ? args[1].toInt(&okW) : 0;
    const int height = args.size() == 4 ? args[2].toInt(&okH) : 0;
    if (args.size() != 4 || !okW || !okH || width < 0 || height < 0 || width > 100000 || height > 100000
        || args[3].isEmpty()) {
        PrintLine(stderr, QStringLiteral("Usage: mkmovie file.swf width height role [-z]"));
        return ToolUsageError;
    }
    const QString file = args[0];
    QDir().mkpath(QFileInfo(file).absolutePath());
    QString error;
    if (!WriteOutputFile(file, MakeMovieSwf(width, height, args[3], compressed), &error)) {
        PrintLine(stderr, error);
        return ToolOutputError;
    }
    return ToolOk;
}
