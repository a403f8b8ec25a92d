// Prepares the preview of a 200-page book and prints its time as a ratio to publishing the same
// book's HTML5 edition, measured in the same run (goal: at most 0.5, the preview draws no page
// renditions), and the time of a second preview without changes as a ratio to the first (goal:
// at most 0.2, nothing is prepared twice).
//
// The book is made the way a picture import leaves it: per page a page picture (JPEG, 1236 x
// 1600 pixels) and its thumbnail, and a text element on every tenth page.
#include "foundation/PathGetter.h"
#include "model/MainProject.h"
#include "publish/PublishThread.h"
#include "workspace/PreviewThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace leafline;

namespace {

// Fills one project with pages drawn on the spot, then times three runs, each a full publish
// followed by two previews of that project. The helpers start a worker and block until it ends, so
// each time covers the whole job. main keeps the shortest time of each kind and prints the ratios.
// A failed step comes back as -1 and ends the program with exit code 1.
constexpr int kPages = 200;

// Needs a QGuiApplication, because it draws text into an image, and initialised paths. Picture,
// thumbnail and book entry of a page share one stem, so a change to the name has to reach all
// three.
void makeBook(TProject& project)
{
    const QString files = paths::FilesDir(true);
    QDir().mkpath(files + QStringLiteral("pages/en/low"));
    QDir().mkpath(files + QStringLiteral("images/en/low"));
    TBook& book = *project.book;
    book.pagewidth = 1236;
    book.pageheight = 1600;
    Tchapter* chapter = book.AddChapter();
    QImage picture(1236, 1600, QImage::Format_RGB32);
    for (int p = 0; p < kPages; ++p) {
        // The hue moves on by 37 modulo 360: page 1 gets 0, page 2 gets 37, page 11 gets 370 - 360
        // = 10. As 37 and 360 share no factor, no hue comes twice in 200 pages.
        picture.fill(QColor::fromHsv((p * 37) % 360, 40, 250));
        QPainter painter(&picture);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 28));
        painter.drawText(QRect(80, 80, 1000, 60), Qt::AlignLeft, QStringLiteral("Page %1").arg(p + 1));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        for (int line = 0; line < 40; ++line)
            painter.drawText(100, 200 + line * 30,
                             QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog.").arg(line));
        // Painting must end before save and scaled read the image, which the next page then fills
        // again.
        painter.end();
        const QString stem = QStringLiteral("page_%1_{bench}").arg(p + 1);
        picture.save(files + QStringLiteral("pages/en/low/") + stem + QStringLiteral(".jpg"), "JPEG", 85);
        picture.scaled(154, 200).save(files + QStringLiteral("images/en/low/") + stem + QStringLiteral(".jpg"));
        auto* img = new Timg;
        Tsrc* src = img->AddSrc();
        src->lang = QStringLiteral("en");
        src->nodevalue = QStringLiteral("files\\pages\\en\\low\\") + stem + QStringLiteral(".jpg");
        Tpage* page = chapter->AddPage();
        page->AddElement(img);
        // p counts from 0, so the notes land on pages 1, 11, 21 up to 191, 20 in all.
        if (p % 10 == 0) {
            auto* text = new Ttxt;
            text->content = QStringLiteral("Note on page %1").arg(p + 1);
            page->AddElement(text);
        }
    }
    project.Langs = QStringLiteral("en");
}

double publishMobile(const TProject& project, const QString& output)
{
    PublishRequest request;
    request.outputFolder = output;
    request.outputName = QStringLiteral("Bench");
    request.format = PublishFormat::Mobile;
    request.mobileSupport = true;
    QElapsedTimer timer;
    timer.start();
    TPublishThread worker(request, project);
    worker.start();
    worker.wait();
    if (!worker.succeeded()) {
        std::fprintf(stderr, "publishing failed: %s\n", qPrintable(worker.errorString()));
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// Writes reused only on success, so a caller has to check the returned time for -1 before relying
// on it.
double preview(const TProject& project, bool* reused)
{
    QElapsedTimer timer;
    timer.start();
    TPreviewThread worker(project, paths::WorkDir());
    worker.start();
    worker.wait();
    if (!worker.succeeded()) {
        std::fprintf(stderr, "the preview failed: %s\n", qPrintable(worker.errorString()));
        return -1;
    }
    *reused = worker.reusedPrevious();
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    // The platform is read when the QGuiApplication is built, so it has to be set before that.
    // root is declared first and therefore deleted last, after the project and the application are
    // gone.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("LEAFLINE_APPDIR", LEAFLINE_BENCH_APPDIR);
    qputenv("LEAFLINE_USER_DIR", (root.path() + QStringLiteral("/user")).toUtf8());
    qputenv("TMPDIR", (root.path() + QStringLiteral("/tmp")).toUtf8());
    QDir().mkpath(root.path() + QStringLiteral("/tmp"));
    QGuiApplication app(argc, argv);
    paths::initialize(QCoreApplication::applicationDirPath());

    std::printf("Making a %d-page book ...\n", kPages);
    TProject project;
    makeBook(project);

    double published = 1e9;
    double first = 1e9;
    double second = 1e9;
    for (int run = 0; run < 3; ++run) {
        const double p = publishMobile(project, root.path() + QStringLiteral("/out%1").arg(run));
        // Removes the folder before the first preview, so that f does not profit from anything an
        // earlier run left in it.
        QDir(paths::WorkDir() + QStringLiteral("mobile")).removeRecursively();
        bool reused = true;
        const double f = preview(project, &reused);
        const double s = preview(project, &reused);
        // The second call has overwritten reused, so this tests the second preview alone. Without
        // reuse, s would time another full preparation and the second ratio would mean nothing.
        if (p < 0 || f < 0 || s < 0 || !reused)
            return 1;
        published = std::min(published, p);
        first = std::min(first, f);
        second = std::min(second, s);
    }
    std::printf("publish the HTML5 edition: %.3f s\n", published);
    std::printf("prepare the preview:       %.3f s\n", first);
    std::printf("second preview, unchanged: %.3f s\n", second);
    std::printf("ratio preview / publish: %.2f (goal: at most 0.5)\n", first / published);
    std::printf("ratio second / first preview: %.2f (goal: at most 0.2)\n", second / first);
    return 0;
}
