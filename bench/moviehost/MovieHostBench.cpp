// Prints the time of one movie call through the host (request built, run in the page,
// answer read) and the ratio to the engine's bare script round trip measured in the same
// run. Runs offscreen; as root the engine's sandbox is turned off.
#include "flash/FlashParamHandler.h"
#include "flash/ui/WebMovieHost.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

using namespace leafline;

namespace {

constexpr int kCalls = 300;

QString echoRequest(const QString& payload)
{
    TFlashParamMerger merger(QStringLiteral("echo"));
    merger.AddString(payload);
    return merger.GetInvokeXml();
}

// The same movie function run as a bare script with the request already in it: what the
// engine and the page cost without the host.
double bareRoundTripMs(QWebEnginePage* page, const QString& payload)
{
    const QString script =
        QStringLiteral("window.leaflineMovie.callFunction(%1)")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{echoRequest(payload)}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kCalls; ++i) {
        QEventLoop loop;
        bool done = false;
        page->runJavaScript(script, [&](const QVariant&) {
            done = true;
            loop.quit();
        });
        if (!done)
            loop.exec();
    }
    return double(clock.nsecsElapsed()) / 1e6 / kCalls;
}

double hostCallMs(WebMovieHost& host, const QString& payload)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kCalls; ++i) {
        if (host.CallFunction(echoRequest(payload)) != payload)
            std::fprintf(stderr, "wrong answer\n");
    }
    return double(clock.nsecsElapsed()) / 1e6 / kCalls;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QTemporaryDir folder;
    const QString movie = folder.path() + QStringLiteral("/book.swf");
    QFile file(movie);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("FWS");
    file.close();

    WebMovieHost host;
    host.resize(400, 300);
    host.show();
    host.SetRuntimePage(QStringLiteral(LEAFLINE_SOURCE_DIR "/tests/flash/fixtures/movie_page.html"));
    bool complete = false;
    host.OnFlashCall = [&](const QString& request) {
        complete = complete || request.contains(QStringLiteral("de_complete"));
    };
    host.SetMovie(movie);
    QDeadlineTimer deadline(30000);
    while (!complete && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!complete) {
        std::fprintf(stderr, "the page did not start\n");
        return 1;
    }

    const QString small = QStringLiteral("hardcover");
    const QString large = QString(QStringLiteral("<buttoncfg name=\"btn_x\" visible=\"true\"/>")).repeated(100);
    hostCallMs(host, small); // warm up
    bareRoundTripMs(host.view()->page(), small);
    for (const auto& [name, payload] : {std::pair{"short argument", small}, std::pair{"4 KB argument ", large}}) {
        const double bare = bareRoundTripMs(host.view()->page(), payload);
        const double call = hostCallMs(host, payload);
        std::printf("%s  bare script %7.3f ms (baseline)  movie call %7.3f ms  ratio %.2f\n", name, bare, call,
                    call / bare);
    }
    return 0;
}
