// leafline-cli: the command-line front end. It runs the same pipeline as the desktop
// program without a display.
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

const char* const kUsage =
    "Usage: leafline-cli [--help] [--version] <command> [options]\n"
    "\n"
    "Leafline Maker turns PDF files, Office documents and pictures into page-flip e-books.\n"
    "\n"
    "Options:\n"
    "  --help       Show this text and exit.\n"
    "  --version    Show the program version and exit.\n";

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("leafline-cli"));
    leafline::paths::initialize(QCoreApplication::applicationDirPath());

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        out << kUsage;
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "leafline-cli " << leafline::paths::ProgramVersion() << "\n";
        return 0;
    }
    err << "leafline-cli: unknown command '" << args.first() << "' (see --help)\n";
    return 2;
}
