// leafline-cli: the command-line front end. It runs the same pipeline as the desktop
// program without a display. Each command is one function and one row of the table below.
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"
#include "workspace/ImportCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

namespace {

using namespace leafline;

// Warnings of the logic go to the terminal.
class TerminalNotices : public NoticeSink {
public:
    void warning(const QString& text) override { std::fprintf(stderr, "leafline-cli: %s\n", qPrintable(text)); }
};

int importCommand(const QStringList& arguments)
{
    QString error;
    const std::optional<ImportCommandOptions> options = ParseImportArguments(arguments, &error);
    if (!options) {
        std::fprintf(stderr, "leafline-cli import: %s (see leafline-cli import --help)\n", qPrintable(error));
        return 2;
    }
    const ImportCommandResult result = RunImportCommand(*options);
    if (!result.ok) {
        std::fprintf(stderr, "leafline-cli import: %s\n", qPrintable(result.error));
        return 1;
    }
    std::printf("%s: %d pages\n", qPrintable(QDir::toNativeSeparators(options->output)), result.pages);
    return 0;
}

struct Command {
    const char* name;
    int (*run)(const QStringList& arguments);
    QString (*help)();
};

const Command kCommands[] = {
    {"import", importCommand, ImportCommandHelp},
};

QString usage()
{
    QString text = QStringLiteral(
        "Usage: leafline-cli [--help] [--version] <command> [options]\n"
        "\n"
        "Leafline Maker turns PDF files, Office documents and pictures into page-flip e-books.\n"
        "\n"
        "Options:\n"
        "  --help       Show this text and exit.\n"
        "  --version    Show the program version and exit.\n"
        "\n"
        "Commands (leafline-cli <command> --help shows one):\n");
    for (const Command& command : kCommands)
        text += command.help();
    return text;
}

bool wantsHelp(const QStringList& arguments)
{
    return arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("leafline-cli"));
    paths::initialize(QCoreApplication::applicationDirPath());

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        out << usage();
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "leafline-cli " << paths::ProgramVersion() << "\n";
        return 0;
    }
    for (const Command& command : kCommands) {
        if (args.first() != QLatin1String(command.name))
            continue;
        const QStringList arguments = args.mid(1);
        if (wantsHelp(arguments)) {
            out << "Usage: leafline-cli " << command.help().trimmed() << "\n";
            return 0;
        }
        OpenLog(paths::userPath(paths::UserPath::Log));
        TerminalNotices notices;
        setNoticeSink(&notices);
        try {
            LoadUILanguage();
        } catch (const std::exception& e) {
            LogMessage(QString::fromUtf8(e.what())); // the texts of messages stay empty
        }
        const int code = command.run(arguments);
        setNoticeSink(nullptr);
        CloseLog();
        return code;
    }
    err << "leafline-cli: unknown command '" << args.first() << "' (see --help)\n";
    return 2;
}
