// Saves a project of 200 imported pages into a project file and opens it again in a fresh
// working folder; then zips the same files with libzip directly (deflate level 9, as the
// project file) and unzips them. Prints the times and the ratios (project / bare libzip);
// each figure is the best of a few rounds.
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/ZipArchive.h"
#include "model/MainProject.h"
#include "storage/LoadProjectThread.h"
#include "storage/SaveProjectThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace leafline;

namespace {

constexpr int Pages = 200;
// The best() helper below runs a measurement this many times and keeps the shortest.
constexpr int Rounds = 3;

// Page files are compressed already (JPEG inside SWF, PNG): random bytes stand for them.
void writeRandom(const QString& path, int size)
{
    // QFile creates the file but not its parent folders, so they must exist before the open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray data(size, Qt::Uninitialized);
    // The range is filled in 32-bit words, so size has to be a multiple of 4; otherwise the last
    // bytes stay uninitialized. 150 * 1024 bytes, for example, are 38400 words.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

// Fills the book model and the folder work side by side. Only the two .swf files of a page are
// entered as sources; the picture, thumbnail-sized .jpg and text are just written to disk. The
// random files come to 458 KiB a page, about 89 MiB for 200 pages.
void buildProject(TProject& project, const QString& work)
{
    project.Langs = QStringLiteral("en");
    TBookEx& book = *project.book;
    for (int c = 0; c < 3; ++c)
        book.AddChapter();
    // 50 characters times 40 give 2000 bytes a page. Unlike the random files, this text deflates
    // well.
    const QString text = QStringLiteral("Words of the page, repeated for the search index. ").repeated(40);
    for (int p = 0; p < Pages; ++p) {
        // Pages 0 and 1 go to the first chapter, 198 and 199 to the last, and the 196 between them
        // to the middle one.
        Tpage* page = book.Chapter(p < 2 ? 0 : p < Pages - 2 ? 1 : 2)->AddPage();
        auto* image = page->AddNew<Timg>();
        image->filetype = 1;
        // arg() replaces only %1, so {id} stays in the file name as written: doc_1_{id}_en for the
        // first page.
        const QString stem = QStringLiteral("doc_%1_{id}_en").arg(p + 1);
        // The order matters: the high source becomes Src(0) and the low one Src(1), and the sizes
        // written below rely on that.
        for (const char* q : {"high", "low"}) {
            Tsrc* source = image->AddSrc();
            source->lang = QStringLiteral("en");
            source->nodevalue =
                work + QStringLiteral("files/pages/en/%1/").arg(QLatin1String(q)) + stem + QStringLiteral(".swf");
        }
        writeRandom(image->Src(0)->nodevalue(), 150 * 1024);
        writeRandom(image->Src(1)->nodevalue(), 50 * 1024);
        writeRandom(work + QStringLiteral("files/pages/en/low/") + stem + QStringLiteral(".png"), 250 * 1024);
        writeRandom(work + QStringLiteral("files/images/en/low/") + stem + QStringLiteral(".jpg"), 8 * 1024);
        // The folder exists by now, because writeRandom made it for the .png.
        QFile t(work + QStringLiteral("files/pages/en/low/") + stem + QStringLiteral(".txt"));
        t.open(QIODevice::WriteOnly);
        t.write(text.toUtf8());
    }
    QDir().mkpath(work + QStringLiteral("files/data"));
    QDir().mkpath(work + QStringLiteral("files/other"));
}

double best(const std::function<double()>& run)
{
    double result = 1e9;
    for (int r = 0; r < Rounds; ++r)
        result = std::min(result, run());
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    // Set after root is created, so root itself lies in the ordinary temporary folder, and before
    // paths::initialize runs.
    qputenv("TMPDIR", (root.path() + QStringLiteral("/tmp")).toUtf8());
    qputenv("LEAFLINE_USER_DIR", (root.path() + QStringLiteral("/user")).toUtf8());
    QDir().mkpath(root.path() + QStringLiteral("/tmp"));
    paths::initialize(QCoreApplication::applicationDirPath());

    const QString work = paths::WorkDir();
    TProject project;
    buildProject(project, work);
    const QString file = root.path() + QStringLiteral("/Bench/Bench.ll");

    const double save = best([&] {
        QElapsedTimer timer;
        timer.start();
        // Each round saves its own clone, and the cloning counts towards the save time.
        TSaveProjectThread worker(CloneProject(project), file);
        worker.start();
        worker.wait();
        if (!worker.succeeded())
            std::fprintf(stderr, "save failed: %s\n", qPrintable(worker.errorString()));
        return timer.elapsed() / 1000.0;
    });
    const qint64 projectSize = QFileInfo(file).size();

    const QString bare = root.path() + QStringLiteral("/bare.zip");
    // Has to run before the open rounds, which empty the work folder that is zipped here.
    const double zip = best([&] {
        QElapsedTimer timer;
        timer.start();
        WriteZip(bare, FolderEntries(work, true), ZipCompression::Deflate9);
        return timer.elapsed() / 1000.0;
    });

    const double open = best([&] {
        // Emptied before the timer starts, so each round opens into an empty folder and the
        // clean-up is not timed.
        paths::ClearWorkDir();
        QElapsedTimer timer;
        timer.start();
        TLoadProjectThread worker(file, false, nullptr);
        worker.start();
        worker.wait();
        if (!worker.succeeded())
            std::fprintf(stderr, "open failed: %s\n", qPrintable(worker.errorString()));
        return timer.elapsed() / 1000.0;
    });

    const QString unpacked = root.path() + QStringLiteral("/unpacked/");
    const double unzip = best([&] {
        // Removes the previous round's files outside the timed part.
        DeleteFolder(unpacked);
        QElapsedTimer timer;
        timer.start();
        ExtractZip(bare, unpacked);
        return timer.elapsed() / 1000.0;
    });

    std::printf("project of %d pages, %.1f MiB packed\n", Pages, projectSize / 1048576.0);
    std::printf("save  %.3f s   libzip zip   %.3f s   ratio %.2f\n", save, zip, save / zip);
    std::printf("open  %.3f s   libzip unzip %.3f s   ratio %.2f\n", open, unzip, open / unzip);
    // The ratio is taken from the sums, so the longer operation weighs more: 2.0 + 1.0 s against
    // 1.8 + 0.7 s gives 1.20.
    std::printf("both  %.3f s   libzip       %.3f s   ratio %.2f (goal: within 1.3)\n", save + open, zip + unzip,
                (save + open) / (zip + unzip));
    paths::ClearWorkDir();
    return 0;
}
