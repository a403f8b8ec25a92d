// Converts every page of a 50-page PDF with the single converter programs (high and low SWF
// page, PNG of the low one, the page text; one converter process per step — the route of a page
// the import's page converter cannot make) and compares the time with one
// `pdftoppm -r 150 -jpeg` pass over the same pages, measured in the same run.
//
//   bench_converters [pages [folder]]   (a folder keeps the PDF and the converted files)
#include "../support/BenchSupport.h"
#include "foundation/PathGetter.h"
#include "import/pdf/QuickPDF.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace leafline;
using namespace leafline::bench;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    qputenv("LEAFLINE_APPDIR", LEAFLINE_BENCH_APPDIR);
    paths::initialize(QCoreApplication::applicationDirPath());

    QTemporaryDir dir;
    const QString folder = (argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path()) + u'/';
    QDir().mkpath(folder);
    const QString pdf = folder + QStringLiteral("book.pdf");
    makePdf(pdf, pages);

    // Baseline: one pdftoppm process over all pages.
    const auto baselinePass =
        timePdftoppm({QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-jpeg")}, pdf, folder);
    if (!baselinePass)
        return 1;
    const double baseline = baselinePass->wall;
    const double baselineCpu = baselinePass->cpu;
    QElapsedTimer t;
    t.start();

    // The import's conversions, page by page, each step timed.
    TQuickPDF driver;
    if (!driver.Open(pdf) || driver.PageCount() != pages) {
        std::fprintf(stderr, "the converters cannot read the test PDF\n");
        return 1;
    }
    QDir().mkpath(folder + QStringLiteral("high"));
    QDir().mkpath(folder + QStringLiteral("low"));
    double high = 0, low = 0, png = 0, text = 0;
    const double cpu = childCpuSeconds();
    QElapsedTimer all;
    all.start();
    for (int p = 1; p <= pages; ++p) {
        const QString stem = QStringLiteral("book_%1").arg(p);
        const QString lowSwf = folder + QStringLiteral("low/") + stem + QStringLiteral(".swf");
        t.restart();
        driver.ConvertPageToSwf(folder + QStringLiteral("high/") + stem + QStringLiteral(".swf"), p, 85, true,
                                SwfModePlain);
        high += seconds(t);
        t.restart();
        driver.ConvertPageToSwf(lowSwf, p, 30, true, SwfModePoly2Bitmap);
        low += seconds(t);
        t.restart();
        driver.RenderSwfToPng(lowSwf);
        png += seconds(t);
        t.restart();
        driver.ExtractPageText(folder + QStringLiteral("low/") + stem + QStringLiteral(".txt"), p);
        text += seconds(t);
    }
    const double import = seconds(all);
    const double importCpu = childCpuSeconds() - cpu;

    // Process start-up alone: the information run on the same file.
    t.restart();
    for (int i = 0; i < 20; ++i)
        driver.ReadInfo(QString());
    const double startup = seconds(t) / 20;

    std::printf("pages: %d\n", pages);
    std::printf("baseline pdftoppm -r 150 -jpeg, one pass: %.2f s (%.1f pages/s), CPU %.2f s\n", baseline,
                pages / baseline, baselineCpu);
    std::printf("import conversions: %.2f s (%.2f pages/s), CPU %.2f s\n", import, pages / import, importCpu);
    std::printf("  per page: high SWF %.3f s, low SWF %.3f s, PNG %.3f s, text %.3f s\n", high / pages, low / pages,
                png / pages, text / pages);
    std::printf("  one pdfinfo run (start-up and open): %.3f s\n", startup);
    std::printf("ratio import / baseline: %.1f (CPU time: %.1f)\n", import / baseline, importCpu / baselineCpu);
    return 0;
}
