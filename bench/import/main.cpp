// Imports a PDF of text-and-picture pages into an empty book, the way the import dialog
// starts it, and compares the time with one `pdftoppm -jpeg` pass over the same pages at the
// size of the high-quality page pictures (1600 pixels on the longer side), measured in the
// same run. Then it times the steps of single pages to show where the time goes.
//
//   bench_import [pages]     (default 100)
//
// It also runs the import with one page thread more than there are cores, and measures what
// merely starting a converter costs: every page needs four converter runs.
#include "../support/BenchSupport.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "import/ThreadImport.h"
#include "import/OrderedConversions.h"
#include "import/pdf/QuickPDF.h"
#include "model/MainProject.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace leafline;
using namespace leafline::bench;

namespace {

struct Run {
    double wall = 0;
    double childCpu = 0;
    int pages = 0;
};

Run importOnce(const QString& pdf, const QString& filesDir, int threads)
{
    QDir(filesDir).removeRecursively();
    TProject project;
    ImportJob job;
    job.project = &project;
    job.Files = {pdf};
    job.Languages = {QStringLiteral("en")};
    job.ImportId = QStringLiteral("{BENCH}");
    TImportThread worker(job, filesDir);
    worker.setPageThreads(threads);
    const double cpu = childCpuSeconds();
    QElapsedTimer t;
    t.start();
    worker.start();
    worker.wait();
    return {seconds(t), childCpuSeconds() - cpu, project.book->PageCount()};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    qputenv("LEAFLINE_APPDIR", LEAFLINE_BENCH_APPDIR);
    paths::initialize(QCoreApplication::applicationDirPath());

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        std::fprintf(stderr, "pdftoppm (poppler-utils) is needed for the baseline\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString pdf = folder + QStringLiteral("book.pdf");
    makePdf(pdf, pages);

    // Floor: one pdftoppm process over all pages at the high-quality size.
    QDir().mkpath(folder + QStringLiteral("ppm"));
    double cpu = childCpuSeconds();
    QElapsedTimer t;
    t.start();
    QProcess::execute(pdftoppm, {QStringLiteral("-jpeg"), QStringLiteral("-scale-to"), QStringLiteral("1600"), pdf,
                                 folder + QStringLiteral("ppm/p")});
    const double floor = seconds(t);
    const double floorCpu = childCpuSeconds() - cpu;

    const QString filesDir = folder + QStringLiteral("files/");
    const int threads = OrderedConversions::DefaultThreads();
    const Run one = importOnce(pdf, filesDir, 1);
    const Run parallel = importOnce(pdf, filesDir, threads);
    const Run extra = importOnce(pdf, filesDir, threads + 1);
    if (one.pages != pages || parallel.pages != pages || extra.pages != pages) {
        std::fprintf(stderr, "the import made %d and %d pages of %d\n", one.pages, parallel.pages, pages);
        return 1;
    }

    // Where the time of a page goes: the steps of a few pages one after the other.
    const int sample = std::min(pages, 10);
    TQuickPDF driver;
    driver.Open(pdf);
    QDir().mkpath(folder + QStringLiteral("steps"));
    double info = 0, high = 0, low = 0, png = 0, thumb = 0, text = 0, outline = 0;
    t.restart();
    driver.ReadInfo(QString());
    info = seconds(t);
    for (int p = 1; p <= sample; ++p) {
        const QString stem = folder + QStringLiteral("steps/p%1").arg(p);
        t.restart();
        driver.ConvertPageToSwf(stem + QStringLiteral("_high.swf"), p, 85, true, SwfModePlain);
        high += seconds(t);
        t.restart();
        driver.ConvertPageToSwf(stem + QStringLiteral(".swf"), p, 30, true, SwfModePoly2Bitmap);
        low += seconds(t);
        t.restart();
        driver.RenderSwfToPng(stem + QStringLiteral(".swf"));
        png += seconds(t);
        t.restart();
        ResizeImageToFile(stem + QStringLiteral(".png"), stem + QStringLiteral(".jpg"), 200, Interpolation::Default, 200);
        thumb += seconds(t);
        t.restart();
        driver.ExtractPageText(stem + QStringLiteral(".txt"), p);
        text += seconds(t);
    }
    t.restart();
    driver.ExtractOutline(folder + QStringLiteral("steps/outline.xml"));
    outline = seconds(t);

    // The cost of starting a converter at all: a page needs four of them (two SWF pages, the
    // picture, the text), whatever they do once started.
    const int starts = 20;
    t.restart();
    for (int i = 0; i < starts; ++i) {
        QProcess idle; // started without work: it prints its usage and ends
        idle.setStandardOutputFile(QProcess::nullDevice());
        idle.setStandardErrorFile(QProcess::nullDevice());
        idle.start(paths::AppDir() + QStringLiteral("qelswf"), {});
        idle.waitForFinished();
    }
    const double startUp = seconds(t) / starts;
    const double startFloor = 4 * startUp * pages / threads;

    std::printf("pages: %d, page threads: %d\n", pages, threads);
    std::printf("floor: pdftoppm -jpeg -scale-to 1600, one pass: %.2f s (%.1f pages/s), CPU %.2f s\n", floor,
                pages / floor, floorCpu);
    std::printf("import, 1 page thread:  %.2f s (%.2f pages/s), converter CPU %.2f s\n", one.wall, pages / one.wall,
                one.childCpu);
    std::printf("import, %d page threads: %.2f s (%.2f pages/s), converter CPU %.2f s\n", threads, parallel.wall,
                pages / parallel.wall, parallel.childCpu);
    std::printf("ratio import / floor: %.1f (1 thread: %.1f; converter CPU / floor CPU: %.1f)\n",
                parallel.wall / floor, one.wall / floor, parallel.childCpu / floorCpu);
    std::printf("import, %d page threads: %.2f s (ratio to the floor %.1f)\n", threads + 1, extra.wall, extra.wall / floor);
    std::printf("speed-up of the page threads: %.2f\n", one.wall / parallel.wall);
    std::printf("start-up of one converter: %.3f s; four a page on %d cores alone take %.2f s (%.1f x the floor)\n",
                startUp, threads, startFloor, startFloor / floor);
    std::printf("per page, one after the other (%d pages): high SWF %.3f s, low SWF %.3f s, PNG %.3f s, "
                "thumbnail %.3f s, text %.3f s\n",
                sample, high / sample, low / sample, png / sample, thumb / sample, text / sample);
    std::printf("once per import: page information %.3f s, outline %.3f s\n", info, outline);
    return 0;
}
