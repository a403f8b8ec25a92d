// Converts every page of a 50-page PDF the way the import does (high and low SWF page, PNG of
// the low one, the page text; one converter process per step) and compares the time with one
// `pdftoppm -r 150 -jpeg` pass over the same pages, measured in the same run.
//
//   bench_converters [pages [folder]]   (a folder keeps the PDF and the converted files)
#include "foundation/PathGetter.h"
#include "import/pdf/QuickPDF.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

using namespace leafline;

namespace {

// A4 pages with a heading, a photo-like picture and a column of body text.
void makePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setResolution(150);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    const QRect page = p.viewport();
    QImage picture(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 255) / 600, (y * 255) / 400, ((x ^ y) & 0xFF)));
    const QString body = QStringLiteral(
        "Leafline pages carry ordinary text: paragraphs of body copy, figures and captions. ");
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        p.setFont(QFont(QStringLiteral("DejaVu Serif"), 22, QFont::Bold));
        p.drawText(QRect(90, 80, page.width() - 180, 80), Qt::AlignLeft, QStringLiteral("Chapter %1").arg(i + 1));
        p.drawImage(QRect(90, 180, page.width() - 180, 500), picture);
        QLinearGradient g(0, 0, page.width(), 0);
        g.setColorAt(0, Qt::darkBlue);
        g.setColorAt(1, Qt::cyan);
        p.fillRect(QRect(90, 700, page.width() - 180, 20), g);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        p.drawText(QRect(90, 750, page.width() - 180, page.height() - 850), Qt::TextWordWrap, body.repeated(30));
    }
}

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// CPU time (user + system) of all finished child processes so far.
double childCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    qputenv("LEAFLINE_APPDIR", LEAFLINE_BENCH_APPDIR);
    paths::initialize(QCoreApplication::applicationDirPath());

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        std::fprintf(stderr, "pdftoppm (poppler-utils) is needed for the baseline\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString folder = (argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path()) + u'/';
    QDir().mkpath(folder);
    const QString pdf = folder + QStringLiteral("book.pdf");
    makePdf(pdf, pages);

    // Baseline: one pdftoppm process over all pages.
    QDir().mkpath(folder + QStringLiteral("ppm"));
    double cpu = childCpuSeconds();
    QElapsedTimer t;
    t.start();
    QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-jpeg"), pdf,
                                 folder + QStringLiteral("ppm/p")});
    const double baseline = seconds(t);
    const double baselineCpu = childCpuSeconds() - cpu;

    // The import's conversions, page by page, each step timed.
    TQuickPDF driver;
    if (!driver.Open(pdf) || driver.PageCount() != pages) {
        std::fprintf(stderr, "the converters cannot read the test PDF\n");
        return 1;
    }
    QDir().mkpath(folder + QStringLiteral("high"));
    QDir().mkpath(folder + QStringLiteral("low"));
    double high = 0, low = 0, png = 0, text = 0;
    cpu = childCpuSeconds();
    QElapsedTimer all;
    all.start();
    for (int p = 1; p <= pages; ++p) {
        const QString stem = QStringLiteral("book_%1").arg(p);
        const QString lowSwf = folder + QStringLiteral("low/") + stem + QStringLiteral(".swf");
        t.restart();
        driver.ConvertPageToSwf(folder + QStringLiteral("high/") + stem + QStringLiteral(".swf"), p, 85, true, SwfModePlain);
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
    std::printf("  per page: high SWF %.3f s, low SWF %.3f s, PNG %.3f s, text %.3f s\n", high / pages,
                low / pages, png / pages, text / pages);
    std::printf("  one pdfinfo run (start-up and open): %.3f s\n", startup);
    std::printf("ratio import / baseline: %.1f (CPU time: %.1f)\n", import / baseline, importCpu / baselineCpu);
    return 0;
}
