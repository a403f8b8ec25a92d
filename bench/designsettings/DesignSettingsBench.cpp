// Prints the time of one setting change made in the settings panel (the project written and
// the change sent to the real runtime playing a book) against one bare call of the same kind
// into that book, measured in the same run; and the time to fill the panel from a 500-page
// project against a 10-page one. Runs offscreen; as root the engine's sandbox is turned off.
#include "flash/FlashAdapter.h"
#include "flash/FlashParamHandler.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/PathGetter.h"
#include "model/MainProject.h"
#include "workspace/ui/SettingsPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

using namespace leafline;

namespace {

constexpr int kChanges = 100;

class CompletionHost : public IDesignHost {
public:
    bool completed = false;
    void DesignMovieCompleted() override { completed = true; }
};

double msSince(const QElapsedTimer& clock, int count) { return double(clock.nsecsElapsed()) / 1e6 / count; }

// One bare call: the request built once, sent straight to the host.
double bareCallMs(WebMovieHost& host)
{
    TFlashParamMerger merger(QStringLiteral("as_bookprop"));
    merger.AddString(QStringLiteral("pagethickness"));
    merger.AddNumber(QStringLiteral("0.5"));
    const QString request = merger.GetInvokeXml();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kChanges; ++i)
        host.CallFunction(request);
    return msSince(clock, kChanges);
}

// Changes through the panel's controls: a real-valued spin and a check box in turn, both
// taken by the running book without rebuilding its pages.
double panelChangeMs(SettingsPanel& panel)
{
    auto* thickness = panel.findChild<QDoubleSpinBox*>(QStringLiteral("rst_thick"));
    auto* corner = panel.findChild<QCheckBox*>(QStringLiteral("rck_corner"));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kChanges; ++i) {
        if (i % 2)
            corner->setChecked(!corner->isChecked());
        else
            thickness->setValue(thickness->value() >= 4.9 ? 0.1 : thickness->value() + 0.1);
    }
    return msSince(clock, kChanges);
}

double fillMs(SettingsPanel& panel, TFlashAdapter& adapter, int pages)
{
    TProject project;
    Tchapter* chapter = project.book->AddChapter();
    for (int i = 0; i < pages; ++i)
        chapter->AddPage();
    constexpr int rounds = 500;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i) {
        adapter.SetLocked(true);
        panel.showProject(project);
        adapter.SetLocked(false);
    }
    return msSince(clock, rounds);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QTemporaryDir folder;
    qputenv("TMPDIR", folder.path().toUtf8());
    qputenv("LEAFLINE_USER_DIR", (folder.path() + QStringLiteral("/user")).toUtf8());
    QApplication app(argc, argv);
    paths::initialize(QStringLiteral(LEAFLINE_BIN_DIR));

    // A real book in the working folder: the sample, published by the program.
    const QString work = paths::WorkDir();
    QProcess publish;
    publish.start(QStringLiteral(LEAFLINE_BIN_DIR "/leafline-cli"),
                  {QStringLiteral("publish"), QStringLiteral(LEAFLINE_SOURCE_DIR "/appdata/data/samples/sample.pdf"),
                   QStringLiteral("-o"), work});
    if (!publish.waitForFinished(300000) || publish.exitCode() != 0) {
        std::fprintf(stderr, "the sample could not be published\n");
        return 1;
    }
    const QString movie = paths::workPath(paths::WorkPath::BookSwf, true);
    QFile::remove(movie);
    QFile::copy(paths::AppDir() + QStringLiteral("preloader/bar.swf"), movie);

    WebMovieHost host;
    host.resize(1000, 700);
    host.show();
    TFlashAdapter adapter;
    CompletionHost design;
    adapter.SetFlash(&host);
    adapter.SetDesignHost(&design);
    host.SetMovie(movie);
    QDeadlineTimer deadline(90000);
    while (!design.completed && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!design.completed) {
        std::fprintf(stderr, "the book did not start\n");
        return 1;
    }

    DesignContext context{adapter, [] {}, [] {}};
    SettingsPanel panel(context, [] {});
    TProject project;
    project.book->AddChapter()->AddPage();
    adapter.SetLocked(true);
    panel.showProject(project);
    adapter.SetLocked(false);

    double bare = 0;
    double change = 0;
    try {
        bareCallMs(host); // warm up
        panelChangeMs(panel);
        bare = bareCallMs(host);
        change = panelChangeMs(panel);
    } catch (const LeaflineError& e) {
        std::fprintf(stderr, "a call failed: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("%d setting changes  bare call %7.3f ms (baseline)  panel change %7.3f ms  ratio %.2f\n", kChanges,
                bare, change, change / bare);

    fillMs(panel, adapter, 10); // warm up
    const double shortBook = fillMs(panel, adapter, 10);
    const double longBook = fillMs(panel, adapter, 500);
    std::printf("filling the panel  10 pages %7.3f ms (baseline)  500 pages %7.3f ms  ratio %.2f\n", shortBook,
                longBook, longBook / shortBook);
    return 0;
}
