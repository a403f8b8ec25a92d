// leafline-cli: the command-line front end. It runs the same pipeline as the desktop
// program without a display. Each command is one function, found through the table below.
#include "foundation/CommandLine.h"
#include "foundation/ConsoleProgress.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"
#include "model/MainProject.h"
#include "model/SettingsCommit.h"
#include "publish/FtpUpload.h"
#include "publish/PublishCommand.h"
#include "publish/PublishThread.h"
#include "publish/TemplateApply.h"
#include "workspace/ImportCommand.h"
#include "workspace/ProjectLifecycle.h"
#include "workspace/SourceImport.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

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

// ---------------------------------------------------------------------------
// publish

// The FTP password: LEAFLINE_FTP_PASSWORD, else one line of standard input (not echoed on a
// terminal). Never an argument: those show in process lists and shell histories.
QString ftpPassword(const FtpLogin& login)
{
    if (qEnvironmentVariableIsSet("LEAFLINE_FTP_PASSWORD"))
        return qEnvironmentVariable("LEAFLINE_FTP_PASSWORD");
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        err() << "FTP password for " << login.user << "@" << login.host << ": " << Qt::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    QString password = in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        err() << "\n" << Qt::flush;
    }
    return password;
}

// Sends the publication to the server; a broken connection is tried again twice, and each
// try sends only what the server does not hold yet. 0, or the exit code of the failure.
int uploadPublication(const FtpLogin& login, const QString& folder, const QString& publication)
{
    const StopCheck interrupted = [] { return g_interrupted.load(); };
    for (int attempt = 1;; ++attempt) {
        FtpUpload upload(login, publication, folder, false);
        ConsoleProgress progress;
        progress.setText(QStringLiteral("Uploading to ") + login.host);
        progress.follow(upload);
        runToEnd(upload, interrupted);
        if (upload.succeeded()) {
            out() << "Uploaded: " << upload.filesSent() << " files to ftp://" << login.host << ":" << login.port
                  << folder << (upload.usedTls() ? " (TLS)" : " (without TLS)") << "\n";
            return 0;
        }
        if (g_interrupted) {
            err() << "leafline-cli publish: upload stopped\n";
            return 130;
        }
        err() << "leafline-cli publish: " << upload.errorString() << "\n";
        if (upload.failure() == FtpClient::Failure::NoTls)
            err() << "leafline-cli publish: give --allow-plain-ftp to send the password in the clear\n";
        if (upload.failure() != FtpClient::Failure::Connection || attempt == 3)
            return 1;
        err() << "leafline-cli publish: trying again\n";
    }
}

int publishCommand(const QStringList& arguments)
{
    QString error;
    const auto options = ParsePublishArguments(arguments, &error);
    if (!options) {
        err() << "leafline-cli publish: " << error << "\n";
        return 2;
    }
    // The FTP password is asked for before the long work starts.
    FtpLogin ftp;
    QString ftpFolder;
    if (!options->uploadAddress.isEmpty()) {
        ParseFtpAddress(options->uploadAddress, &ftp, &ftpFolder, &error); // checked with the arguments
        ftp.password = ftpPassword(ftp);
        ftp.allowPlain = options->allowPlainFtp;
    }
    ProjectLifecycle life;
    const StopCheck interrupted = [] { return g_interrupted.load(); };
    const bool project =
        QFileInfo(options->sources.first()).suffix().compare(QLatin1String("ll"), Qt::CaseInsensitive) == 0;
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
    TPublishThread worker(request, book);
    progress.follow(worker);
    runToEnd(worker, interrupted);
    life.CloseProject();
    if (g_interrupted) {
        err() << "leafline-cli publish: stopped; nothing was published\n";
        return 130;
    }
    if (!worker.succeeded()) {
        err() << "leafline-cli publish: "
              << (worker.errorString().isEmpty() ? QStringLiteral("publishing failed") : worker.errorString()) << "\n";
        return 1;
    }
    out() << "Published: " << QDir::toNativeSeparators(worker.OutputPath()) << "\n";
    if (!options->uploadAddress.isEmpty())
        return uploadPublication(ftp, ftpFolder, worker.OutputPath());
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
        err() << "leafline-cli import: "
              << (g_interrupted ? QStringLiteral("stopped; nothing was saved") : result.error) << "\n";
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

// Whether a command's arguments, read as the command reads them, ask for its usage.
template <auto parse>
bool asksForHelp(const QStringList& arguments)
{
    const auto options = parse(arguments, nullptr);
    return options && options->help;
}

struct Command {
    const char* name;
    int (*run)(const QStringList& arguments);
    QString (*help)();
    bool (*asksForHelp)(const QStringList& arguments);
};

const Command kCommands[] = {
    {"import", importCommand, ImportCommandHelp, asksForHelp<ParseImportArguments>},
    {"publish", publishCommand, PublishCommandHelp, asksForHelp<ParsePublishArguments>},
};

QString usage()
{
    QString text =
        QStringLiteral("Usage: leafline-cli [--help] [--version] <command> [options]\n"
                       "\n"
                       "Leafline Maker turns PDF files, Office documents and pictures into page-flip e-books.\n"
                       "\n"
                       "Commands:\n");
    for (const Command& command : kCommands)
        text += command.help();
    text += QStringLiteral("\n"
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

    // Options of the program itself come before the command; what follows the command's name
    // is the command's to read.
    CommandLine commandLine;
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the program version and exit."));
    commandLine.addOption(version);
    commandLine.stopAtFirstArgument();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool parsed = commandLine.parse(arguments);
    if (commandLine.helpRequested()) {
        out() << usage();
        return 0;
    }
    if (!parsed) {
        const QString unknown = commandLine.unknownOption();
        err() << "leafline-cli: "
              << (unknown.isEmpty() ? commandLine.errorText() : QStringLiteral("unknown option '%1'").arg(unknown))
              << " (see --help)\n";
        return 2;
    }
    if (commandLine.isSet(version)) {
        out() << "leafline-cli " << leafline::paths::ProgramVersion() << "\n";
        return 0;
    }
    const QStringList args = commandLine.positionalArguments();
    if (args.isEmpty()) {
        out() << usage();
        return 2;
    }
    for (const Command& command : kCommands) {
        if (args.first() == QLatin1String(command.name)) {
            if (command.asksForHelp(args.mid(1))) {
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
