// LlmPlayer: the Linux projector of packaged books (the Windows one is windows/). A book
// published for Linux is this program with the window title, icon and standalone SWF appended; the
// program reads them from the end of its own file, unpacks the book into a temporary folder
// and shows it with the HTML5 runtime it carries.
//
//   LlmPlayer                  show the book attached to this program
//   LlmPlayer FILE             show the book of a standalone SWF or another projector file
//   LlmPlayer --extract DIR    write the book folder into DIR and end (no window)
//   LlmPlayer --check          load the book off screen; exit code 0 once it has opened
//   LlmPlayer --help           the usage
#include "formats/converter/ConverterSupport.h"
#include "publish/ProjectorBook.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray bundledRuntime()
{
    QFile f(QStringLiteral(":/leafline/runtime.zip"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int fail(const QString& message)
{
    std::fprintf(stderr, "LlmPlayer: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // The arguments are read before the application exists: --help needs no display, and
    // --check chooses the platform.
    leafline::ToolCommandLine commandLine(
        QStringLiteral("LlmPlayer [--extract DIR | --check] [FILE]"),
        QStringLiteral("Shows a book published by Leafline Maker (FILE: a standalone SWF "
                       "or projector file; default: this program)."));
    const QCommandLineOption extract(QStringLiteral("extract"),
                                     QStringLiteral("Write the book folder into DIR and end."), QStringLiteral("DIR"));
    const QCommandLineOption checkOption(QStringLiteral("check"), QStringLiteral("Open the book off screen and end."));
    commandLine.addLongOption(extract);
    commandLine.addLongOption(checkOption);
    int exitCode = 0;
    if (!commandLine.parse(argc, argv, &exitCode))
        return exitCode;
    const bool check = commandLine.isSet(checkOption);

    // Chromium refuses to run as root with its sandbox on.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (check && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LlmPlayer"));

    const QString source = commandLine.positionalArguments().value(0, QCoreApplication::applicationFilePath());
    const QByteArray file = readFile(source);
    if (file.isEmpty())
        return fail(QStringLiteral("cannot read ") + source);

    QTemporaryDir temporary;
    const QString folder = commandLine.isSet(extract) ? commandLine.value(extract) : temporary.path();
    QString error;
    const auto book = leafline::UnpackProjectorBook(file, folder, bundledRuntime(), &error);
    if (!book)
        return fail(error);
    if (commandLine.isSet(extract))
        return 0;

    QWebEngineView view;
    view.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    view.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    view.setWindowTitle(book->title.isEmpty() ? QFileInfo(source).completeBaseName() : book->title);
    QPixmap icon;
    if (!book->icon.isEmpty() && icon.loadFromData(book->icon))
        view.setWindowIcon(QIcon(icon));
    const QSize screen = view.screen() ? view.screen()->availableSize() : QSize(1280, 800);
    view.resize(screen * 0.8);

    int result = 0;
    if (check) {
        // Polls the runtime until the book has opened (it reports "de_complete").
        result = 1;
        auto* poll = new QTimer(&view);
        QObject::connect(poll, &QTimer::timeout, &view, [&] {
            view.page()->runJavaScript(
                QStringLiteral("!!(window.leaflineMovie && leaflineMovie.events.some(e => e.includes('de_complete')))"),
                [&](const QVariant& opened) {
                    if (opened.toBool()) {
                        result = 0;
                        QApplication::quit();
                    }
                });
        });
        poll->start(200);
        QTimer::singleShot(60000, &app, [] { QApplication::quit(); });
    }
    view.load(QUrl::fromLocalFile(book->indexHtml));
    if (QFileInfo(source).suffix().compare(QLatin1String("scr"), Qt::CaseInsensitive) == 0 && !check)
        view.showFullScreen();
    else
        view.show();
    const int code = app.exec();
    if (check && result != 0)
        return fail(QStringLiteral("the book did not open"));
    return code;
}
