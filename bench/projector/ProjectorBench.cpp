// Publishes the sample document as a Windows program, a Linux projector and a standalone SWF
// with leafline-cli and prints the size of the projector program against the book it carries
// (the standalone SWF at its end). Goal: the Windows program itself under 2 MB.
//   bench_projector [SOURCE]     (default: the installation's samples/sample.pdf)
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString kAppDir = QStringLiteral(LEAFLINE_BENCH_APPDIR "/");

// Publishes source in a format; the size of the file it wrote (0 when it failed).
qint64 publish(const QString& source, const QString& folder, const QString& format, const QString& file)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LEAFLINE_APPDIR"), kAppDir);
    env.insert(QStringLiteral("LEAFLINE_USER_DIR"), folder + QStringLiteral("/user"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(LEAFLINE_BENCH_BINDIR "/leafline-cli"),
              {QStringLiteral("publish"), source, QStringLiteral("-o"), folder + u'/' + format,
               QStringLiteral("--name"), QStringLiteral("Book"), QStringLiteral("--format"), format});
    if (!cli.waitForFinished(600000) || cli.exitCode() != 0) {
        std::fprintf(stderr, "leafline-cli --format %s failed:\n%s\n", qPrintable(format),
                     cli.readAllStandardError().constData());
        return 0;
    }
    return QFileInfo(folder + u'/' + format + QStringLiteral("/Book/") + file).size();
}

double mib(qint64 bytes) { return double(bytes) / (1024.0 * 1024.0); }

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : kAppDir + QStringLiteral("samples/sample.pdf");
    QTemporaryDir folder;
    const qint64 windows = QFileInfo(kAppDir + QStringLiteral("LlmPlayer.exe")).size();
    const qint64 linuxProgram = QFileInfo(kAppDir + QStringLiteral("LlmPlayer")).size();
    const qint64 book = publish(source, folder.path(), QStringLiteral("swf"), QStringLiteral("Book.swf"));
    const qint64 exe = publish(source, folder.path(), QStringLiteral("exe"), QStringLiteral("Book.exe"));
    const qint64 linuxBook = publish(source, folder.path(), QStringLiteral("linux"), QStringLiteral("Book"));
    if (windows == 0 || book == 0 || exe == 0 || linuxBook == 0)
        return 1;
    std::printf("book carried (standalone SWF)     %10lld bytes  %6.2f MiB\n", book, mib(book));
    std::printf("Windows projector LlmPlayer.exe   %10lld bytes  %6.2f MiB  (goal < 2 MiB: %s)\n", windows,
                mib(windows), windows < 2LL * 1024 * 1024 ? "met" : "MISSED");
    std::printf("Linux projector LlmPlayer         %10lld bytes  %6.2f MiB\n", linuxProgram, mib(linuxProgram));
    std::printf("published Book.exe                %10lld bytes  %6.2f MiB\n", exe, mib(exe));
    std::printf("published Book (Linux)            %10lld bytes  %6.2f MiB\n", linuxBook, mib(linuxBook));
    std::printf("Windows program / book            %10.3f\n", double(windows) / double(book));
    std::printf("Linux program / book              %10.3f\n", double(linuxProgram) / double(book));
    std::printf("Windows program / Linux program   %10.3f\n", double(windows) / double(linuxProgram));
    std::printf("overhead of Book.exe over the SWF %10.3f  (program, title, icon, lengths)\n",
                double(exe - book) / double(book));
    return 0;
}
