// Publishes a 20-page book as a video (MP4, H.264, 1280x720, 3 seconds a page: one minute)
// and prints the wall time against the video's own length and against the encoding floor:
// ffmpeg encoding the same number of frames of one still picture with the same encoder
// settings, the frames piped in the same way, measured in the same run.
#include "foundation/PathGetter.h"
#include "foundation/Worker.h"
#include "model/MainProject.h"
#include "publish/PublishThread.h"
#include "publish/VideoFormats.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace leafline;

namespace {

constexpr int kPages = 20;
// Used both as the project's play duration and for the expected video length in main, so the two
// stay in step.
constexpr double kSlideDelay = 3.0;
constexpr int kFormat = DefaultVideoFormatId;
// Sets the size of the floor's frames as well as the resolution requested from the publisher; the
// comparison needs both to be equal.
const QSize kSize(1280, 720);

// Draws each page as a JPEG in the work folder and adds a chapter page whose image source points
// to it.
void makeBook(TProject& project, const QString& work)
{
    TBook& book = *project.book;
    book.pagewidth = 600;
    book.pageheight = 800;
    Tchapter* chapter = book.AddChapter();
    for (int i = 1; i <= kPages; ++i) {
        const QString low = work + QStringLiteral("files/pages/en/low/pic_%1.jpg").arg(i);
        QDir().mkpath(QFileInfo(low).absolutePath());
        QImage page(600, 800, QImage::Format_RGB32);
        // 37 shares no factor with 360, so all 20 hues differ: page 1 gets 37, page 10 gets 10
        // (370 - 360).
        page.fill(QColor::fromHsv((i * 37) % 360, 90, 235));
        QPainter p(&page);
        p.setFont(QFont(QStringLiteral("DejaVu Serif"), 40, QFont::Bold));
        p.drawText(QRect(0, 60, 600, 80), Qt::AlignCenter, QStringLiteral("Page %1").arg(i));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        p.drawText(QRect(50, 180, 500, 560), Qt::TextWordWrap,
                   QStringLiteral("Ordinary body text of a page-flip book, set in lines. ").repeated(40));
        // Painting has to be finished before the picture is saved.
        p.end();
        page.save(low, "JPG", 85);
        auto* img = new Timg;
        Tsrc* src = img->AddSrc();
        src->lang = QStringLiteral("en");
        src->nodevalue = low;
        chapter->AddPage()->AddElement(img);
    }
    project.Langs = QStringLiteral("en");
    project.BookLangs = QStringLiteral("en");
    project.PageWidth = 600;
    project.PageHeight = 800;
    project.DurationPlay = kSlideDelay;
}

// Returns the wall time in seconds, including the construction of the worker, and reports success
// through ok, which must not be null.
double publishVideo(const TProject& project, const QString& out, bool* ok)
{
    PublishRequest r;
    r.outputFolder = out;
    r.outputName = QStringLiteral("Book");
    r.format = PublishFormat::Video;
    r.videoFormatId = kFormat;
    r.videoResolution = QStringLiteral("%1x%2").arg(kSize.width()).arg(kSize.height());
    QElapsedTimer clock;
    clock.start();
    TPublishThread worker(r, project);
    worker.start();
    worker.wait();
    const double seconds = double(clock.elapsed()) / 1000.0;
    *ok = worker.succeeded();
    if (!*ok)
        std::fprintf(stderr, "video failed: %s\n", qPrintable(worker.errorString()));
    return seconds;
}

// ffmpeg encoding frames copies of one page picture, piped in as swftovideo pipes its frames.
double encodingFloor(const TVideoFormat& format, qint64 frames, const QString& output)
{
    // Four bytes a pixel leave no padding between rows, so the image memory is one raw frame: 1280
    // * 720 * 4 = 3686400 bytes.
    QImage still(kSize, QImage::Format_ARGB32);
    still.fill(QColor(230, 230, 235));
    QPainter p(&still);
    // The two rectangles meet at x = 640, the middle of the frame, like the pages of an open book.
    p.fillRect(QRect(340, 40, 300, 400), QColor::fromHsv(40, 90, 235));
    p.fillRect(QRect(640, 40, 300, 400), QColor::fromHsv(80, 90, 235));
    p.end();
    QProcess ffmpeg;
    QElapsedTimer clock;
    // Started before the process, so the launch of ffmpeg is part of the floor.
    clock.start();
    ffmpeg.start(QStringLiteral("ffmpeg"), FfmpegEncodeArguments(format, kSize, VideoFrameRate(format), output));
    ffmpeg.waitForStarted();
    const QByteArray frame(reinterpret_cast<const char*>(still.constBits()), qsizetype(still.sizeInBytes()));
    for (qint64 i = 0; i < frames; ++i) {
        ffmpeg.write(frame);
        // QProcess buffers writes without a limit, and 1000 frames would take about 3.7 GB.
        // Writing therefore pauses above 16 MiB, which the fifth waiting frame exceeds, until the
        // pipe drains.
        while (ffmpeg.bytesToWrite() > 16 * 1024 * 1024)
            ffmpeg.waitForBytesWritten(30000);
    }
    // The end of input tells ffmpeg to complete the file. Without it, the unlimited wait below
    // would not return.
    ffmpeg.closeWriteChannel();
    ffmpeg.waitForFinished(-1);
    return double(clock.elapsed()) / 1000.0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt chooses its platform plugin when QGuiApplication is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("LEAFLINE_APPDIR", LEAFLINE_BENCH_APPDIR);
    qputenv("LEAFLINE_USER_DIR", (root.path() + QStringLiteral("/user")).toUtf8());
    qputenv("TMPDIR", (root.path() + QStringLiteral("/tmp")).toUtf8());
    QDir().mkpath(root.path() + QStringLiteral("/tmp"));
    QGuiApplication app(argc, argv);
    paths::initialize(QCoreApplication::applicationDirPath());

    TVideoFormatList formats;
    QString error;
    // Both conditions are checked here because the result of Find is dereferenced below. When the
    // list loads but lacks the format, the printed error may be empty.
    if (!formats.Load(paths::AppDir() + QStringLiteral("Format.dat"), QString(), &error) || !formats.Find(kFormat)) {
        std::fprintf(stderr, "no format list: %s\n", qPrintable(error));
        return 1;
    }
    const TVideoFormat& format = *formats.Find(kFormat);
    TProject project;
    makeBook(project, paths::WorkDir());
    // The length is rounded to whole seconds before the frames are counted: 20 * 3.0 gives 60,
    // which at 25 frames a second would be 1500 frames.
    const double length = std::nearbyint(kPages * kSlideDelay);
    const auto frames = qint64(std::llround(length * VideoFrameRate(format)));
    std::printf("Video of a %d-page book: %s, %dx%d, %.0f s, %lld frames\n", kPages, qPrintable(format.Name),
                kSize.width(), kSize.height(), length, static_cast<long long>(frames));

    double best = 1e9;
    double floor = 1e9;
    // Floor and publication alternate, so a change in machine load tends to touch both. Each run
    // writes to its own output names, and a failed publication ends the program before any ratio
    // is printed.
    for (int run = 0; run < 2; ++run) {
        floor = std::min(floor, encodingFloor(format, frames, root.path() + QStringLiteral("/floor%1.mp4").arg(run)));
        bool ok = false;
        best = std::min(best, publishVideo(project, root.path() + QStringLiteral("/out%1").arg(run), &ok));
        if (!ok)
            return 1;
    }
    std::printf("encoding floor (ffmpeg, one still, same frames): %.2f s\n", floor);
    std::printf("video publication (build, play, capture, encode): %.2f s\n", best);
    // Below 1.0, publishing is faster than playing: 45 s for the 60 s video would give 0.75.
    std::printf("ratio to the video's length: %.2f (goal: at most 1.0)\n", best / length);
    std::printf("ratio to the encoding floor: %.2f (goal: at most 3.0)\n", best / floor);
    return 0;
}
