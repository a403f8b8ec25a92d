// Video publications: the format list (Format.dat), the length and size rules, and the whole
// way from a book to a video file made by swftovideo and checked with ffprobe.
#include "PublishTestSupport.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "publish/PublishThread.h"
#include "publish/VideoFormats.h"
#include "publish/VideoOutput.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

using namespace leafline;

namespace {

// One format element with every required element; replace marks one part to change.
QString formatElement(int id, int group, const QString& skip = QStringLiteral("false"), const QString& body = QString())
{
    // The id goes into both the name and the description, because arg() replaces each occurrence
    // of %1. Format 1004 is therefore called "Format 1004", which the lookup checks below compare
    // with.
    const QString standard =
        QStringLiteral(
            "<Name>Format %1</Name><description>about %1</description>"
            "<VideoEncoderList>libx264</VideoEncoderList><ResolutionList>640x480, 320x240</ResolutionList>"
            "<FrameRateList>25</FrameRateList><VideoBitRateList>0</VideoBitRateList>"
            "<AudioEncoderlist/><SampleRateList/><ChannelList/><AudioBitRateList/>"
            "<EncParam><Interpolation>1</Interpolation><ResizeStyle>0</ResizeStyle><VideoEncoder>libx264</VideoEncoder>"
            "<Resolution>640x480</Resolution><VideoBitrate>0</VideoBitrate><FrameRate>25</FrameRate>"
            "<AudioEncoder/><Channel>0</Channel><SampleRate>0</SampleRate><AudioBitrate>0</AudioBitrate><Norm>0</Norm>"
            "</EncParam>")
            .arg(id);
    // Skip and body are filled in by one two-argument arg() call, so a percent sign with a digit
    // inside either text is not taken for a further placeholder. An empty body means the standard
    // one.
    return QStringLiteral("<F ID=\"%1\" GroupID=\"%2\" Skip=\"%3\" FormatType=\"1\" Format=\"mp4\" ICON=\"mp4\" "
                          "Enabled=\"true\">%4</F>")
        .arg(id)
        .arg(group)
        .arg(skip, body.isEmpty() ? standard : body);
}

// Removes a text-only or self-closed element by its exact name. The closing bracket must follow
// the name, so removing VideoEncoder leaves VideoEncoderList alone, and [^<]* keeps a match from
// running over nested elements.
QString without(const QString& element, const QString& name)
{
    QString e = element;
    const QRegularExpression re(QStringLiteral("<%1>[^<]*</%1>|<%1/>").arg(name));
    e.remove(re);
    return e;
}

// Waits up to a minute and returns standard output alone. If ffprobe cannot start, the text is
// empty; the callers then parse an empty object, and their comparisons fail instead of the test
// crashing.
QString ffprobeJson(const QString& file, const QStringList& what)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), QStringList{"-v", "error", "-of", "json"} + what + QStringList{file});
    probe.waitForFinished(60000);
    return QString::fromUtf8(probe.readAllStandardOutput());
}

// The frame of a video at a moment, as a small picture.
QImage frameAt(const QString& video, double seconds, const QString& folder)
{
    // The name carries the moment in milliseconds, 0.5 s giving frame_500.png, so two moments of
    // one video do not share a file.
    const QString png = folder + QStringLiteral("/frame_%1.png").arg(int(seconds * 1000));
    QProcess ffmpeg;
    // The -y matters: the second format of a test asks for the same moments in the same folder,
    // and ffmpeg must overwrite the first format's pictures. Placed before -i, -ss seeks in the
    // input.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-ss", QString::number(seconds), "-i", video, "-frames:v", "1", png});
    ffmpeg.waitForFinished(60000);
    // Without a written picture this is a null image, which the caller has to check.
    return QImage(png);
}

// Mean over the sampled pixels of the summed red, green and blue differences, so the scale runs
// from 0 to 765. Pure red against pure blue gives 255 + 0 + 255 = 510. Null pictures or unequal
// sizes give 0, which fails a test that asks for a large difference.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Every second row and column is sampled, so the divisor is a quarter of the pixels: 160 * 120
    // = 19200 for 320x240. The count is exact for even sizes, which encoded videos here have.
    return sum / (double(a.width() / 2) * double(a.height() / 2));
}

} // namespace

TEST(VideoFormats, LoaderTable)
{
    // A complete format that the failing cases damage in one place, so that a refusal can be
    // traced to that place.
    const QString good = formatElement(1004, 1);
    struct Case {
        const char* name;
        QString document;
        bool ok;
        // Zero for the refused documents: a failed load must leave no entries behind.
        qsizetype count;
    };
    const QList<Case> cases = {
        {"two formats", "<Formats>" + good + formatElement(7, 2, "true") + "</Formats>", true, 2},
        {"no formats", "<Formats/>", true, 0},
        {"not XML", "this is not a format list", false, 0},
        {"cut short", "<Formats>" + good.left(good.size() / 2), false, 0},
        {"format without Name", "<Formats>" + without(good, "Name") + "</Formats>", false, 0},
        {"format without description", "<Formats>" + without(good, "description") + "</Formats>", false, 0},
        {"format without EncParam/Norm", "<Formats>" + without(good, "Norm") + "</Formats>", false, 0},
        {"format without EncParam/AudioEncoder", "<Formats>" + without(good, "AudioEncoder") + "</Formats>", false, 0},
        {"VideoBitrate not a number",
         "<Formats>" + QString(good).replace("<VideoBitrate>0<", "<VideoBitrate>fast<") + "</Formats>", false, 0},
        {"ID not a number", "<Formats>" + QString(good).replace("ID=\"1004\"", "ID=\"x\"") + "</Formats>", false, 0},
        {"optional EncParam elements missing",
         "<Formats>" + without(without(without(good, "Resolution"), "VideoEncoder"), "FrameRate") + "</Formats>", true,
         1},
        {"no VideoEncoderList: the next three lists are empty",
         "<Formats>" +
             without(without(without(without(good, "VideoEncoderList"), "ResolutionList"), "FrameRateList"),
                     "VideoBitRateList") +
             "</Formats>",
         true, 1},
    };
    for (const Case& c : cases) {
        TVideoFormatList list;
        // A lookup in a list that is still empty; it must not disturb the load that follows.
        list.FindFormat(0);
        QString error;
        EXPECT_EQ(list.LoadFromData(c.document.toUtf8(), QString(), &error), c.ok) << c.name;
        EXPECT_EQ(list.Items().size(), c.count) << c.name;
        // The error text is tied to the result in both directions: a refusal has to give a reason,
        // and a successful load must not leave one.
        EXPECT_EQ(error.isEmpty(), c.ok) << c.name << ": " << error.toStdString();
    }

    TVideoFormatList list;
    QString error;
    ASSERT_TRUE(list.LoadFromData(("<Formats>" + good + formatElement(7, 2, "true") + "</Formats>").toUtf8(), QString(),
                                  &error));
    const TVideoFormat& first = list.Items().at(0);
    // The blank after the comma in "640x480, 320x240" is not part of the second entry.
    EXPECT_EQ(first.ResolutionList, QStringList({"640x480", "320x240"}));
    EXPECT_EQ(first.EncParam.Resolution, "640x480");
    EXPECT_EQ(list.Items().at(1).Skip, true);
    EXPECT_EQ(list.Items().at(1).GroupID, 2);
    // A missing entry leaves the current format as it was.
    EXPECT_EQ(list.Current().ID, 0);
    // Id 1004 exists and becomes current; 55 does not, so the current format must still be 1004
    // afterwards.
    list.FindFormat(1004);
    list.FindFormat(55);
    EXPECT_EQ(list.Current().Name, "Format 1004");
    // The chooser shows the current group without skipped entries, even a skipped current one.
    EXPECT_EQ(list.ChooserItems().size(), 1);
    // Format 7 is the sole member of group 2 and is marked Skip, so making it current leaves the
    // chooser nothing to show.
    list.FindFormat(7);
    EXPECT_TRUE(list.ChooserItems().isEmpty());

    // A missing file: an empty list, no error.
    EXPECT_TRUE(list.Load(QStringLiteral("/nonexistent/Format.dat"), QString(), &error));
    EXPECT_TRUE(list.Items().isEmpty());
}

TEST(VideoFormats, ShippedListIsEncodedByThisFfmpeg)
{
    // This test reads the real Format.dat, so the installation folder is set explicitly; other
    // tests point the same variable at folders of their own.
    qputenv("LEAFLINE_APPDIR", LEAFLINE_TEST_APPDIR);
    paths::initialize(QStringLiteral(LEAFLINE_TEST_BINDIR));
    TVideoFormatList list;
    QString error;
    ASSERT_TRUE(list.Load(paths::AppDir() + "Format.dat", paths::AppDir() + "skin/format/", &error))
        << error.toStdString();
    // Stops the test here when the default format is missing, because the next line dereferences
    // the pointer.
    ASSERT_NE(list.Find(DefaultVideoFormatId), nullptr);
    EXPECT_EQ(list.Find(DefaultVideoFormatId)->Format, "mp4");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-hide_banner", "-encoders"});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    const QString encoders = QString::fromUtf8(ffmpeg.readAllStandardOutput());
    QStringList containers;
    for (const TVideoFormat& f : list.Items()) {
        containers << f.Format;
        // The blanks around the name make it match as a whole word: libx264 must not be found
        // merely inside libx264rgb. Escaping keeps special characters in an encoder name literal.
        EXPECT_TRUE(
            encoders.contains(QRegularExpression("\\s" + QRegularExpression::escape(f.EncParam.VideoEncoder) + "\\s")))
            << f.EncParam.VideoEncoder.toStdString();
        EXPECT_FALSE(f.Icon.isNull()) << f.ICON.toStdString();
        // The preset resolution has to be one the format offers, and the loop below requires that
        // each offered text can be parsed.
        EXPECT_TRUE(f.ResolutionList.contains(f.EncParam.Resolution)) << f.Name.toStdString();
        for (const QString& r : f.ResolutionList)
            EXPECT_TRUE(ParseVideoResolution(r).has_value()) << r.toStdString();
    }
    for (const char* c : {"mp4", "webm", "mov", "mkv", "avi", "gif"})
        EXPECT_TRUE(containers.contains(c)) << c;
}

TEST(VideoFormats, LengthSizeAndHintRules)
{
    // Pages times seconds per page, rounded to whole seconds before the change to microseconds: 20
    // * 3 = 60 s gives 60000000.
    EXPECT_EQ(VideoDurationMicroseconds(20, 3), 60000000);
    EXPECT_EQ(VideoDurationMicroseconds(5, 2.5), 12000000); // round(12.5): halves to even
    EXPECT_EQ(VideoDurationMicroseconds(3, 2.5), 8000000);  // round(7.5)

    struct Resolution {
        const char* text;
        bool ok;
    };
    // Blanks around the numbers and a capital X are accepted. A side of 16 passes and 15 does not;
    // 8000 is too large, and a sign or another separator is refused.
    for (const Resolution& r : {Resolution{"640x480", true},
                                {" 1920 X 1080 ", true},
                                {"16x16", true},
                                {"15x480", false},
                                {"8000x480", false},
                                {"640*480", false},
                                {"", false},
                                {"-640x480", false}})
        EXPECT_EQ(ParseVideoResolution(r.text).has_value(), r.ok) << r.text;
    // Odd sides are rounded down, 641 to 640 and 481 to 480.
    EXPECT_EQ(EvenVideoSize({641, 481}), QSize(640, 480));

    TProject project;
    project.PageWidth = 600;
    project.PageHeight = 800;
    // The original size is that of the open spread, so the page width counts twice: 2 * 600 = 1200
    // by 800. A size out of range gives an empty text instead of a corrected one.
    EXPECT_EQ(VideoResolutionText(project, "Keep original"), "1200x800");
    EXPECT_EQ(VideoResolutionText(project, "320x240"), "320x240");
    EXPECT_EQ(VideoResolutionText(project, "99999x2"), "");
    project.PageWidth = 4000;
    project.PageHeight = 3001;
    // An empty choice also means the original size, here 8000x3001. It is scaled to a width of
    // 3840, a factor of 0.48; the height becomes 1440.48 and ends as 1440.
    EXPECT_EQ(VideoResolutionText(project, ""), "3840x1440");

    // The break goes after a blank once the line is long enough. The blanks here follow 60, 2 and
    // 51 characters of their line: the first and third break, the one after "bb" does not. The
    // last case breaks after 50. A text without blanks stays whole.
    const QString blanks = QString(60, u'a') + " bb " + QString(48, u'c') + " dd";
    EXPECT_EQ(WrapFormatHint(blanks), QString(60, u'a') + " \rbb " + QString(48, u'c') + " \rdd");
    const QString noBlank = QString(120, u'x');
    EXPECT_EQ(WrapFormatHint(noBlank), noBlank);
    EXPECT_EQ(WrapFormatHint(QString(50, u'y') + " z"), QString(50, u'y') + " \rz");
}

class VideoPublishTest : public test::TempFolderTest {
protected:
    // Prepares a book whose length and pictures are known in advance. The base SetUp must run
    // first, since the log goes below root(), and the language is loaded because tests compare
    // worker messages with GetConstText.
    void SetUp() override
    {
        test::TempFolderTest::SetUp();
        OpenLog(root() + "log");
        LoadUILanguage();
        work = paths::WorkDir();
        // Four pages of clearly different colours, one second each.
        TBook& book = *project.book;
        book.pagewidth = 300;
        book.pageheight = 400;
        test::addChapters(book, {4});
        const QColor colors[] = {Qt::red, Qt::blue, Qt::green, Qt::yellow};
        for (int i = 1; i <= 4; ++i) {
            const QString low = work + QStringLiteral("files/pages/en/low/pic_%1.jpg").arg(i);
            test::writePicture(low, {300, 400}, colors[i - 1]);
            // The cast holds because addChapters gives each page a Timg as its first element.
            // Files are numbered from 1, but PageAt counts from 0.
            auto* img = static_cast<Timg*>(book.PageAt(i - 1)->Items(0));
            Tsrc* src = img->AddSrc();
            src->lang = QStringLiteral("en");
            src->nodevalue = low;
        }
        // The same language as the sources added above, and the same page size as the book's.
        project.Langs = QStringLiteral("en");
        project.BookLangs = QStringLiteral("en");
        project.PageWidth = 300;
        project.PageHeight = 400;
        // Four pages at one second make the 4 s that the format test measures.
        project.DurationPlay = 1.0;
    }
    // Undoes the language and log settings, which are made through free functions and would
    // otherwise outlast the fixture.
    void TearDown() override
    {
        SetUILanguage(nullptr);
        CloseLog();
    }

    // The video is then expected at out/Book1/Book1 plus the extension of the chosen format, below
    // root().
    PublishRequest request(int formatId, const QString& resolution)
    {
        PublishRequest r;
        r.outputFolder = root() + "out";
        r.outputName = QStringLiteral("Book1");
        r.format = PublishFormat::Video;
        r.videoFormatId = formatId;
        r.videoResolution = resolution;
        return r;
    }

    // Names the folders a publication left in the temporary folder; the tests expect none after
    // success, stop or failure. Plain files are not listed.
    QStringList leftInTemp() const
    {
        QStringList left = QDir(tempDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The working folder, and the runtime folder Qt makes for the converter, are not staging.
        left.removeIf([](const QString& name) {
            return name.startsWith(QStringLiteral("leafline_")) || name.startsWith(QStringLiteral("runtime-"));
        });
        return left;
    }

    QString work;
    TProject project;
};

TEST_F(VideoPublishTest, FourPagesInTwoFormats)
{
    struct Expected {
        int id;
        const char* resolution;
        const char* extension;
        const char* formatName; // ffprobe's format_name contains it
        const char* codec;
    };
    // The second case asks for 321x241, which must come out as 320x240; this is why both formats
    // share the size checks below.
    for (const Expected& e :
         {Expected{1004, "320x240", "mp4", "mp4", "h264"}, Expected{1010, "321x241", "webm", "webm", "vp9"}}) {
        SCOPED_TRACE(e.extension);
        TPublishThread worker(request(e.id, e.resolution), project);
        // Attached before start(), so that messages sent early in the run are recorded too.
        test::WorkerSpies spies(worker);
        worker.start();
        worker.wait();
        ASSERT_TRUE(worker.succeeded()) << worker.errorString().toStdString();
        const QString folder = root() + "out/Book1/";
        // The publication folder holds the converter's file alone.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Book1.") + e.extension});
        EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();
        EXPECT_TRUE(spies.texts().contains(GetConstText("LANG_VIDEO_CONVERT")));
        EXPECT_TRUE(spies.texts().contains(GetConstText("LANG_VIDEO_CAPTURE")));
        EXPECT_FALSE(project.IsAutoPlay()); // the worker's copy played; the project is as it was

        const QString video = folder + "Book1." + e.extension;
        const QJsonObject probe =
            QJsonDocument::fromJson(ffprobeJson(video, {"-show_format", "-show_streams"}).toUtf8()).object();
        // Missing members give empty values in Qt's JSON classes, so a failed probe shows up as
        // failed comparisons here.
        const QJsonObject stream = probe["streams"].toArray().at(0).toObject();
        EXPECT_TRUE(probe["format"].toObject()["format_name"].toString().contains(e.formatName));
        EXPECT_EQ(stream["codec_name"].toString(), e.codec);
        EXPECT_EQ(stream["pix_fmt"].toString(), "yuv420p");
        // Odd sizes are encoded even.
        EXPECT_EQ(stream["width"].toInt(), 320);
        EXPECT_EQ(stream["height"].toInt(), 240);
        EXPECT_NEAR(probe["format"].toObject()["duration"].toString().toDouble(), 4.0, 0.15);

        // The cover first, after the first turn the open spread: different pictures.
        const QImage cover = frameAt(video, 0.5, root());
        // At 0.5 s the first page is still showing; 1.9 s is late in the second page's time, after
        // the turn.
        const QImage spread = frameAt(video, 1.9, root());
        ASSERT_FALSE(cover.isNull());
        EXPECT_GT(meanDifference(cover, spread), 30.0);
        // Both formats publish into the same Book1 folder, so it is removed; otherwise the next
        // pass would find two files where it expects one.
        QDir(root() + "out").removeRecursively();
    }
}

TEST_F(VideoPublishTest, StopWhileRecordingLeavesNoVideo)
{
    project.DurationPlay = 30.0; // two minutes of video: stopped long before its end
    TPublishThread worker(request(1004, "320x240"), project);
    test::WorkerSpies spies(worker);
    worker.start();
    // Stopped once the converter reports that it records.
    const QString capture = GetConstText("LANG_VIDEO_CAPTURE");
    // Polls for at most 1200 * 50 ms = 60 s and gives up early if the worker ends by itself, so an
    // early failure does not cost the full wait.
    for (int i = 0; i < 1200 && !spies.texts().contains(capture) && !worker.isFinished(); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(spies.texts().contains(capture));
    // The result is read after wait(), because stop() is called from this thread while the worker
    // is still running.
    worker.stop();
    worker.wait();
    EXPECT_FALSE(worker.succeeded());
    EXPECT_FALSE(QFileInfo::exists(root() + "out/Book1/Book1.mp4"));
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();
}

TEST_F(VideoPublishTest, FfmpegMissingIsAnErrorAndLeavesNoVideo)
{
    // PATH belongs to the whole process. It is saved here and put back as soon as the worker has
    // ended, before the checks, so that later tests find ffmpeg again.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray("/nonexistent"));
    TPublishThread worker(request(1004, "320x240"), project);
    worker.start();
    worker.wait();
    qputenv("PATH", path);
    EXPECT_FALSE(worker.succeeded());
    EXPECT_TRUE(worker.errorString().contains("ffmpeg")) << worker.errorString().toStdString();
    EXPECT_FALSE(QFileInfo::exists(root() + "out/Book1/Book1.mp4"));
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();
}

TEST_F(VideoPublishTest, ResolutionOutOfRangeIsAnError)
{
    // The text is well formed, but 20000 exceeds the largest width. The refusal arrives through
    // errorString() and has to quote the requested size.
    TPublishThread worker(request(1004, "20000x20"), project);
    worker.start();
    worker.wait();
    EXPECT_FALSE(worker.succeeded());
    EXPECT_TRUE(worker.errorString().contains("20000x20")) << worker.errorString().toStdString();
}

TEST_F(VideoPublishTest, CommandLineMakesAnAnimatedGif)
{
    QStringList sources;
    const QColor colors[] = {Qt::red, Qt::blue, Qt::green};
    for (int i = 0; i < 3; ++i) {
        // One picture per page: the command line builds the book from these files, and the
        // fixture's project is not used.
        sources << root() + QStringLiteral("src/page%1.png").arg(i + 1);
        test::writePicture(sources.last(), {300, 400}, colors[i]);
    }
    QProcess cli;
    cli.start(binDir() + "leafline-cli", QStringList{"publish"} + sources +
                                             QStringList{"-o", root() + "cli", "--name", "Pages", "--format", "video",
                                                         "--video-format", "1050", "--resolution", "240x160"});
    ASSERT_TRUE(cli.waitForFinished(300000));
    // Both output channels are kept, so a failing exit code is reported together with what the
    // program printed.
    const QString messages = QString::fromUtf8(cli.readAllStandardError() + cli.readAllStandardOutput());
    ASSERT_EQ(cli.exitCode(), 0) << messages.toStdString();
    // Same layout as for the worker: a folder named after the publication, with the file of that
    // name inside.
    const QString gif = root() + "cli/Pages/Pages.gif";
    const QJsonObject probe =
        QJsonDocument::fromJson(ffprobeJson(gif, {"-show_format", "-show_streams"}).toUtf8()).object();
    const QJsonObject stream = probe["streams"].toArray().at(0).toObject();
    EXPECT_EQ(stream["codec_name"].toString(), "gif");
    EXPECT_EQ(stream["width"].toInt(), 240);
    EXPECT_EQ(stream["height"].toInt(), 160);
    // Three pages at the default slide delay of 3 seconds.
    EXPECT_NEAR(probe["format"].toObject()["duration"].toString().toDouble(), 9.0, 0.3);
}
