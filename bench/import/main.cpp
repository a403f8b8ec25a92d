// Imports a PDF of text-and-picture pages into an empty book, the way the import dialog
// starts it, and compares the time with one `pdftoppm -jpeg` pass over the same pages at the
// size of the high-quality page pictures (1600 pixels on the longer side), measured in the
// same run. Then it times the work of single pages to show where the time goes.
//
//   bench_import [pages]     (default 100)
//
// It also runs the import with one page thread more than there are cores, and times the
// route a page takes when the page converter cannot make it: a converter program per file.
#include "../support/BenchSupport.h"
#include "converters/PageFileSet.h"
#include "converters/PdfPageConverter.h"
#include "converters/PdfSource.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "import/OrderedConversions.h"
#include "import/ThreadImport.h"
#include "import/pdf/QuickPDF.h"
#include "model/MainProject.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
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

    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString pdf = folder + QStringLiteral("book.pdf");
    makePdf(pdf, pages);

    // Floor: one pdftoppm process over all pages at the high-quality size.
    const auto floorPass =
        timePdftoppm({QStringLiteral("-jpeg"), QStringLiteral("-scale-to"), QStringLiteral("1600")}, pdf, folder);
    if (!floorPass)
        return 1;
    const double floor = floorPass->wall;
    const double floorCpu = floorPass->cpu;
    QElapsedTimer t;
    t.start();

    const QString filesDir = folder + QStringLiteral("files/");
    const int threads = OrderedConversions::DefaultThreads();
    const Run one = importOnce(pdf, filesDir, 1);
    const Run parallel = importOnce(pdf, filesDir, threads);
    const Run extra = importOnce(pdf, filesDir, threads + 1);
    if (one.pages != pages || parallel.pages != pages || extra.pages != pages) {
        std::fprintf(stderr, "the import made %d and %d pages of %d\n", one.pages, parallel.pages, pages);
        return 1;
    }

    // Where the time of a page goes. The page converter's work, in this process: all files of
    // a page, and of that the drawing and the text.
    const int sample = std::min(pages, 10);
    QDir().mkpath(folder + QStringLiteral("steps"));
    double whole = 0, drawing = 0, text = 0;
    {
        PdfOpenResult opened = OpenPdf(pdf, QString());
        const PageTextSettings settings = ReadPageTextSettings(paths::AppDir() + QStringLiteral("enc/pdfenc"));
        for (int p = 1; p <= sample; ++p) {
            const QString stem = folder + QStringLiteral("steps/p%1").arg(p);
            const PageFileJob job{p,
                                  85,
                                  {stem + QStringLiteral("_high.swf"), stem + QStringLiteral(".swf"),
                                   stem + QStringLiteral(".png"), stem + QStringLiteral(".txt"),
                                   stem + QStringLiteral(".jpg")}};
            t.restart();
            WritePdfPageFiles(*opened.document, job, settings, nullptr);
            whole += seconds(t);
            t.restart();
            DrawPdfPage(*opened.document, p - 1, PageRasterSize(PageRaster::Plain), true, nullptr, nullptr, nullptr);
            drawing += seconds(t);
            t.restart();
            PdfPageText(*opened.document, p - 1);
            text += seconds(t);
        }
    }

    // The same pages file by file, one converter program per file: the route a page takes
    // when the page converter cannot make it.
    TQuickPDF driver;
    double info = 0, singleFiles = 0, outline = 0, serviceStart = 0;
    t.restart();
    driver.Open(pdf);
    info = seconds(t);
    for (int p = 1; p <= sample; ++p) {
        const QString stem = folder + QStringLiteral("steps/f%1").arg(p);
        t.restart();
        driver.ConvertPageToSwf(stem + QStringLiteral("_high.swf"), p, 85, true, SwfModePlain);
        driver.ConvertPageToSwf(stem + QStringLiteral(".swf"), p, 30, true, SwfModePoly2Bitmap);
        driver.RenderSwfToPng(stem + QStringLiteral(".swf"));
        ResizeImageToFile(stem + QStringLiteral(".png"), stem + QStringLiteral(".jpg"), 200, Interpolation::Default,
                          200);
        driver.ExtractPageText(stem + QStringLiteral(".txt"), p);
        singleFiles += seconds(t);
    }
    t.restart();
    driver.ExtractOutline(folder + QStringLiteral("steps/outline.xml"));
    outline = seconds(t);
    // Starting the page converter and opening the document, once per page thread.
    const int starts = 5;
    for (int i = 0; i < starts; ++i) {
        TQuickPDF fresh;
        fresh.Open(pdf);
        const QString stem = folder + QStringLiteral("steps/s%1").arg(i);
        const PageFileJob job{1,
                              85,
                              {stem + QStringLiteral("_high.swf"), stem + QStringLiteral(".swf"),
                               stem + QStringLiteral(".png"), stem + QStringLiteral(".txt"),
                               stem + QStringLiteral(".jpg")}};
        t.restart();
        fresh.ConvertPageFiles(job, nullptr);
        serviceStart += seconds(t) - whole / sample;
        fresh.ClosePageService();
    }
    serviceStart /= starts;

    std::printf("pages: %d, page threads: %d\n", pages, threads);
    std::printf("floor: pdftoppm -jpeg -scale-to 1600, one pass: %.2f s (%.1f pages/s), CPU %.2f s\n", floor,
                pages / floor, floorCpu);
    std::printf("import, 1 page thread:  %.2f s (%.2f pages/s), converter CPU %.2f s\n", one.wall, pages / one.wall,
                one.childCpu);
    std::printf("import, %d page threads: %.2f s (%.2f pages/s), converter CPU %.2f s\n", threads, parallel.wall,
                pages / parallel.wall, parallel.childCpu);
    std::printf("ratio import / floor: %.1f (1 thread: %.1f; converter CPU / floor CPU: %.1f)\n", parallel.wall / floor,
                one.wall / floor, parallel.childCpu / floorCpu);
    std::printf("import, %d page threads: %.2f s (ratio to the floor %.1f)\n", threads + 1, extra.wall,
                extra.wall / floor);
    std::printf("speed-up of the page threads: %.2f\n", one.wall / parallel.wall);
    std::printf("per page in the page converter (%d pages): %.3f s, of which drawing %.3f s, text %.3f s, "
                "the rest (JPEG, scaling, PNG, thumbnail, files) %.3f s\n",
                sample, whole / sample, drawing / sample, text / sample, (whole - drawing - text) / sample);
    std::printf("per page file by file (a converter program per file, the fallback): %.3f s\n", singleFiles / sample);
    std::printf("once per import: page information %.3f s, outline %.3f s; "
                "once per page thread: page converter start %.3f s\n",
                info, outline, serviceStart);
    return 0;
}
