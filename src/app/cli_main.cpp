// leafline-cli: the command-line front end. It runs the same pipeline as the desktop
// program without a display. Each command is one function, found through the table below.
#include "foundation/ConsoleProgress.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"
#include "model/MainProject.h"
#include "publish/PublishCommand.h"
#include "publish/PublishThread.h"
#include "model/SettingsCommit.h"
#include "publish/TemplateApply.h"
#include "workspace/ImportCommand.h"
#include "workspace/ProjectLifecycle.h"
#include "workspace/SourceImport.h"
#include "workspace/WorkerWait.h"

#include <QDir>
#include <QEventLoop>
#include <QMutex>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

using namespace leafline;

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Set by Ctrl+C (or a termination request): the running worker is asked to stop, so that
// it removes what it was building.
std::atomic<bool> g_interrupted{false};

void onInterrupt(int) { g_interrupted = true; }

// Runs the event loop until the worker reports its end to progress or has ended without
// saying so; then its last messages are delivered. The result progress saw.
ConsoleProgress::Result waitFor(ConsoleProgress& progress, TaskWorker& worker)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (g_interrupted && !worker.stopRequested())
            worker.requestStop();
        if (progress.result() != ConsoleProgress::Result::Running || worker.finished())
            loop.quit();
    });
    poll.start(50);
    loop.exec();
    WaitForWorker(worker);
    return progress.result();
}

// ---------------------------------------------------------------------------
// publish

int publishCommand(const QStringList& arguments)
{
    QString error;
    const auto options = ParsePublishArguments(arguments, &error);
    if (!options) {
        err() << "leafline-cli publish: " << error << "\n";
        return 2;
    }
    ProjectLifecycle life;
    const StopCheck interrupted = [] { return g_interrupted.load(); };
    const bool project = QFileInfo(options->sources.first()).suffix().compare(QLatin1String("ll"), Qt::CaseInsensitive) == 0;
    bool ready = false;
    if (project) {
        ready = OpenProjectFile(life, options->sources.first(), stderr, interrupted, &error);
    } else {
        life.StartNewProject();
        SourceImportOptions import;
        import.sources = options->sources;
        import.range = options->range;
        import.password = options->password;
        const SourceImportResult imported = ImportSources(life, import, stderr, interrupted);
        ready = imported.ok;
        error = imported.error;
    }
    if (g_interrupted)
        error = QStringLiteral("stopped");
    if (!ready) {
        err() << "leafline-cli publish: " << error << "\n";
        life.CloseProject();
        return g_interrupted ? 130 : 1;
    }
    // The book is ready as in the main window; a template asked for is applied as the
    // template panel applies it.
    TProject& book = *life.project();
    if (!options->templateGroup.isEmpty())
        ApplyTemplate(book, options->templateGroup, options->templateName, false, paths::WorkDir());
    CommitSettings(book);

    const PublishRequest request = MakePublishRequest(*options);
    ConsoleProgress progress;
    progress.setText(QStringLiteral("Publishing ") + request.outputName);
    TPublishThread worker(progress.targetId(), request, book);
    worker.start();
    waitFor(progress, worker);
    life.CloseProject();
    if (g_interrupted) {
        err() << "leafline-cli publish: stopped; nothing was published\n";
        return 130;
    }
    if (!worker.Succeeded()) {
        err() << "leafline-cli publish: " << (worker.ErrorText().isEmpty() ? QStringLiteral("publishing failed") : worker.ErrorText())
              << "\n";
        return 1;
    }
    out() << "Published: " << QDir::toNativeSeparators(worker.OutputPath()) << "\n";
    return 0;
}

// ---------------------------------------------------------------------------
// import

int importCommand(const QStringList& arguments)
{
    QString error;
    const std::optional<ImportCommandOptions> options = ParseImportArguments(arguments, &error);
    if (!options) {
        err() << "leafline-cli import: " << error << " (see leafline-cli import --help)\n";
        return 2;
    }
    const ImportCommandResult result = RunImportCommand(*options, stderr, [] { return g_interrupted.load(); });
    if (!result.ok) {
        err() << "leafline-cli import: " << (g_interrupted ? QStringLiteral("stopped; nothing was saved") : result.error) << "\n";
        return g_interrupted ? 130 : 1;
    }
    out() << QDir::toNativeSeparators(options->output) << ": " << result.pages << " pages\n";
    return 0;
}

// ---------------------------------------------------------------------------

// Warnings of the logic go to the terminal.
class TerminalNotices : public NoticeSink {
public:
    void warning(const QString& text) override
    {
        static QMutex mutex; // notices may come from workers
        QMutexLocker lock(&mutex);
        err() << "leafline-cli: " << text << "\n";
        err().flush();
    }
    bool anyThread() const override { return true; }
};

struct Command {
    const char* name;
    int (*run)(const QStringList& arguments);
    QString (*help)();
};

const Command kCommands[] = {
    {"import", importCommand, ImportCommandHelp},
    {"publish", publishCommand, PublishCommandHelp},
};

QString usage()
{
    QString text = QStringLiteral(
        "Usage: leafline-cli [--help] [--version] <command> [options]\n"
        "\n"
        "Leafline Maker turns PDF files, Office documents and pictures into page-flip e-books.\n"
        "\n"
        "Commands:\n");
    for (const Command& command : kCommands)
        text += command.help();
    text += QStringLiteral(
        "\n"
        "Options:\n"
        "  --help       Show this text and exit.\n"
        "  --version    Show the program version and exit.\n");
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    // Pictures and page movies are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    QCoreApplication::setApplicationName(QStringLiteral("leafline-cli"));
    leafline::paths::initialize(QCoreApplication::applicationDirPath());

    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        out() << usage();
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out() << "leafline-cli " << leafline::paths::ProgramVersion() << "\n";
        return 0;
    }
    for (const Command& command : kCommands) {
        if (args.first() == QLatin1String(command.name)) {
            if (args.size() > 1 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
                out() << "Usage: leafline-cli\n" << command.help();
                return 0;
            }
            OpenLog(paths::userPath(paths::UserPath::Log));
            TerminalNotices notices;
            setNoticeSink(&notices);
            try {
                LoadUILanguage();
            } catch (const std::exception& e) {
                LogMessage(QString::fromUtf8(e.what())); // message texts stay empty
            }
            const int code = command.run(args.mid(1));
            setNoticeSink(nullptr);
            CloseLog();
            return code;
        }
    }
    err() << "leafline-cli: unknown command '" << args.first() << "' (see --help)\n";
    return 2;
}
