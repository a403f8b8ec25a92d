// Publishes a 100-page book as the HTML edition with the HTML5 edition and prints the time
// as a ratio to only resampling the book's page pictures to the three sizes of the HTML5
// edition with QImage (one pass, each page picture read, resampled and written as JPEG),
// measured in the same run on the same pages.
//
// The book is made the way the PDF import leaves it: per page a sharp SWF (1600 pixels), a
// reduced one (1000 pixels), the page picture (PNG), a thumbnail and the page text.
#include "converters/PdfPageConverter.h"
#include "converters/SwfRenderer.h"
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/Worker.h"
#include "model/MainProject.h"
#include "publish/MobileRendition.h"
#include "publish/PublishThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThread>
#include <poppler-qt6.h>

#include <cstdio>
#include <memory>

using namespace leafline;

namespace {

// Writes a PDF of text and pictures, converts each page into the files a book refers to, and then
// times two jobs on those files in turn: plain resampling and a full publish. The jobs share the
// page pictures under the files folder, which resampleOnly finds by name and publish reaches
// through the project. The PDF must be finished before makeBook loads it, and the book before
// either clock starts. Both jobs run three times and the shortest time of each goes into the
// ratio.
constexpr int kPages = 100;

void writePdf(const QString& path)
{
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    // At 72 dots per inch one painter unit is one point, so the rectangles below are in points on
    // a Letter page of 612 x 792.
    pdf.setResolution(72);
    QPainter painter(&pdf);
    QImage photo(300, 200, QImage::Format_RGB32);
    // Red grows with x, green with y, and blue wraps at 256, so the photo has varied content
    // instead of a flat fill. Pixel (150, 100) gets red 127, green 127 and blue 15000 % 256 = 152.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 255) / 300, (y * 255) / 200, (x * y) % 256));
    for (int p = 0; p < kPages; ++p) {
        // The painter has already opened the first page; calling newPage for p = 0 as well would
        // leave a blank page in front and shift every page index.
        if (p > 0)
            pdf.newPage();
        painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 22));
        painter.drawText(QRect(50, 40, 500, 40), Qt::AlignLeft, QStringLiteral("Chapter %1").arg(p + 1));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        QString body;
        for (int line = 0; line < 30; ++line)
            body += QStringLiteral("Line %1 of page %2: the quick brown fox jumps over the lazy dog.\n")
                        .arg(line + 1)
                        .arg(p + 1);
        painter.drawText(QRect(50, 100, 510, 380), Qt::AlignLeft | Qt::TextWordWrap, body);
        painter.drawImage(QRect(150, 500, 300, 200), photo);
    }
}

// Creates the parent folder first, since QFile does not. An existing file is replaced, and a file
// that cannot be opened is skipped without a message.
void save(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The page files of every page, as the import names them, and the book pointing at them.
void makeBook(const QString& pdfPath, TProject& project)
{
    auto document = std::unique_ptr<Poppler::Document>(Poppler::Document::load(pdfPath));
    const QString files = paths::FilesDir(true);
    TBook& book = *project.book;
    book.pagewidth = 1236;
    book.pageheight = 1600;
    Tchapter* chapters[3] = {book.AddChapter(), book.AddChapter(), book.AddChapter()};
    for (int p = 0; p < kPages; ++p) {
        // resampleOnly builds the same name again for its PNG files, so both places must change
        // together. The stem counts from 1, while the converter takes the page index from 0.
        const QString stem = QStringLiteral("bench_%1__en").arg(p + 1);
        const QString high = files + QStringLiteral("pages/en/high/") + stem + QStringLiteral(".swf");
        const QString low = files + QStringLiteral("pages/en/low/") + stem + QStringLiteral(".swf");
        QString error;
        save(high, ConvertPdfPageToSwf(*document, p, {85, PageRaster::Plain, true}, &error));
        save(low, ConvertPdfPageToSwf(*document, p, {30, PageRaster::Poly2Bitmap, true}, &error));
        SwfRenderer renderer;
        renderer.loadFile(low);
        // The page picture comes from the reduced SWF at its own frame size, so that size is also
        // what the baseline starts from.
        const QImage picture = renderer.render(renderer.frameSize());
        picture.save(files + QStringLiteral("pages/en/low/") + stem + QStringLiteral(".png"));
        // QImage::save makes no folders. The PNG above could rely on save having made
        // pages/en/low, but nothing has made the thumbnail folder yet.
        QDir().mkpath(files + QStringLiteral("images/en/low"));
        picture.scaled(200, 200, Qt::KeepAspectRatio)
            .save(files + QStringLiteral("images/en/low/") + stem + QStringLiteral(".jpg"));
        save(files + QStringLiteral("pages/en/low/") + stem + QStringLiteral(".txt"),
             PdfPageText(*document, p).toUtf8());

        // With 100 pages, p = 0 and 1 go to the first chapter, 2 to 97 to the second, and 98 and
        // 99 to the last: 2 + 96 + 2.
        Tchapter* chapter = chapters[p < 2 ? 0 : (p >= kPages - 2 ? 2 : 1)];
        auto* img = new Timg;
        img->filetype = 1;
        // Each page gets two sources in the same language: the sharp file with scale 1.1, then the
        // reduced one with its scale left as it is.
        Tsrc* zoom = img->AddSrc();
        zoom->lang = QStringLiteral("en");
        zoom->scale = 1.1;
        zoom->nodevalue = high;
        Tsrc* reading = img->AddSrc();
        reading->lang = QStringLiteral("en");
        reading->nodevalue = low;
        chapter->AddPage()->AddElement(img);
    }
    project.Langs = QStringLiteral("en");
    project.book->searchindex = QStringLiteral("files\\search_index\\en.txt");
}

// The baseline: every page picture read, resampled to the three sizes, written as JPEG.
double resampleOnly(const QString& target)
{
    const QString files = paths::FilesDir(true);
    QElapsedTimer timer;
    timer.start();
    for (int p = 0; p < kPages; ++p) {
        const QImage picture(files + QStringLiteral("pages/en/low/bench_%1__en.png").arg(p + 1));
        for (const RenditionKind& kind : kRenditions) {
            // RenditionSize has already worked out the final size, so scaled must hit it exactly
            // and not fit the picture into it again.
            const QImage scaled = picture.scaled(RenditionSize(picture.size(), kind.longerSide), Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation);
            // target is joined without a separator, so the caller has to pass it with a slash at
            // the end.
            const QString folder = target + QLatin1String(kind.folder) + u'/';
            QDir().mkpath(folder);
            QImageWriter writer(folder + QStringLiteral("page%1.jpg").arg(p + 1), "jpeg");
            writer.setQuality(85);
            writer.write(scaled);
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

// Returns the elapsed seconds even after a failure; only ok tells whether the time counts, so the
// caller must check it.
double publish(const TProject& project, const QString& output, bool* ok)
{
    PublishRequest request;
    request.outputFolder = output;
    request.outputName = QStringLiteral("Bench");
    request.format = PublishFormat::Html;
    request.mobileSupport = true;
    QElapsedTimer timer;
    timer.start();
    TPublishThread worker(request, project);
    worker.start();
    worker.wait();
    *ok = worker.succeeded();
    if (!*ok)
        std::fprintf(stderr, "publishing failed: %s\n", qPrintable(worker.errorString()));
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("LEAFLINE_APPDIR", LEAFLINE_BENCH_APPDIR);
    qputenv("LEAFLINE_USER_DIR", (root.path() + QStringLiteral("/user")).toUtf8());
    qputenv("TMPDIR", (root.path() + QStringLiteral("/tmp")).toUtf8());
    QDir().mkpath(root.path() + QStringLiteral("/tmp"));
    QGuiApplication app(argc, argv);
    paths::initialize(QCoreApplication::applicationDirPath());

    std::printf("Making a %d-page book ...\n", kPages);
    const QString pdf = root.path() + QStringLiteral("/bench.pdf");
    writePdf(pdf);
    TProject project;
    makeBook(pdf, project);

    double best = 1e9;
    double baseline = 1e9;
    for (int run = 0; run < 3; ++run) {
        // Each run writes to folders of its own, resampled0 and out0, then resampled1 and out1, so
        // no job meets files of an earlier run.
        baseline = std::min(baseline, resampleOnly(root.path() + QStringLiteral("/resampled%1/").arg(run)));
        bool ok = false;
        best = std::min(best, publish(project, root.path() + QStringLiteral("/out%1").arg(run), &ok));
        if (!ok)
            return 1;
    }
    std::printf("resample page pictures only: %.2f s\n", baseline);
    std::printf("publish (HTML + HTML5 edition): %.2f s\n", best);
    // The two minimums are kept apart and may come from different runs. A baseline of 10 s and a
    // publish of 14 s would print 1.40.
    std::printf("ratio publish / resample: %.2f (goal: at most 1.5)\n", best / baseline);
    return 0;
}
