// The files behind added elements: address checks, gallery documents and playlists, and the
// conversion of media a browser cannot play (with small files made by ffmpeg here).
#include "pageeditor/MediaFiles.h"
#include "foundation/Errors.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace leafline;

namespace {

// Every address is held against the pattern list of its own kind. The extension is compared
// without regard to case, so photo.GIF passes. A missing extension is refused, and a dot in the
// host does not stand in for one: in example.com.au/photo the last dot is followed by "au/photo".
TEST(MediaFiles, AddressesAreCheckedByTheirExtension)
{
    const struct {
        const char* address;
        const QStringList& patterns;
        bool accepted;
    } cases[] = {
        {"https://example.com/a/photo.GIF", PicturePatterns(), true},
        {"https://example.com/a/photo.bmp", PicturePatterns(), false},
        {"https://example.com/a/drawing.emf", PicturePatterns(), false},
        {"https://example.com/photo", PicturePatterns(), false},
        {"https://example.com.au/photo", PicturePatterns(), false},
        {"https://example.com/clip.webm", OnlineVideoPatterns(), true},
        {"https://example.com/clip.f4v", OnlineVideoPatterns(), true},
        {"https://example.com/clip.gif", OnlineVideoPatterns(), false},
        {"https://example.com/song.ogg", MusicPatterns(), true},
        {"https://example.com/song.txt", MusicPatterns(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressMatches(QString::fromLatin1(c.address), c.patterns), c.accepted) << c.address;
}

// The test creates none of these files, so the answer comes from the path alone, again in either
// case (.WMA, .F4V). A picture such as p.png is simply left as it is.
TEST(MediaFiles, FormatsABrowserCannotPlayAreConverted)
{
    const struct {
        const char* path;
        bool converted;
    } cases[] = {
        {"/m/a.WMA", true}, {"/m/a.ra", true},   {"/m/a.ape", true},  {"/m/a.aiff", true}, {"/m/v.flv", true},
        {"/m/v.F4V", true}, {"/m/a.mp3", false}, {"/m/a.ogg", false}, {"/m/v.mp4", false}, {"/m/p.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NeedsBrowserConversion(QString::fromLatin1(c.path)), c.converted) << c.path;
}

// Adds real media to the temporary folder: make() has ffmpeg write a source file, and codecOf()
// asks ffprobe what a result holds. Both programs are started by bare name, so they must be found
// on the PATH.
class MediaFilesFolder : public test::TempFolderTest {
protected:
    // A short test tone or picture sequence made by ffmpeg in the given format.
    QString make(const QString& name, const QStringList& codec, bool video = false, int seconds = 0)
    {
        // The name is appended without a separator, so tempDir() has to end in a slash.
        QString path = tempDir() + name;
        // The lavfi input is generated inside ffmpeg and needs no source file. Its description
        // must stay the last entry of this list, because the length is changed through
        // arguments.last() below.
        QStringList arguments = {QStringLiteral("-hide_banner"),
                                 QStringLiteral("-loglevel"),
                                 QStringLiteral("error"),
                                 QStringLiteral("-f"),
                                 QStringLiteral("lavfi"),
                                 QStringLiteral("-i"),
                                 video ? QStringLiteral("testsrc=size=64x48:rate=10:duration=0.5")
                                       : QStringLiteral("sine=frequency=440:sample_rate=8000:duration=0.5")};
        // With 0 the half second stays; 600 turns the entry into "duration=600".
        if (seconds > 0)
            arguments.last().replace(QStringLiteral("duration=0.5"), QStringLiteral("duration=%1").arg(seconds));
        // Options placed after the input apply to the output file, which must come last. With -y
        // an existing file is overwritten; otherwise ffmpeg would not write over it without an
        // answer.
        arguments << codec << QStringLiteral("-y") << path;
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
        // EXPECT and not ASSERT, since ASSERT macros only compile in functions returning void.
        // After a failure the path is still returned and the caller's own checks go on.
        EXPECT_TRUE(ffmpeg.waitForFinished(60000));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        return path;
    }
    // Returns the codec of the first stream. ffprobe prints one name per line, and value(0) gives
    // an empty string when it printed nothing, so an unreadable file fails the comparison and does
    // not crash the test.
    static QString codecOf(const QString& file)
    {
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                     QStringLiteral("stream=codec_name"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
        probe.waitForFinished(30000);
        return QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).value(0).trimmed();
    }
};

// The order of the cases matters: clip.flv has to take clip.mp4 before clip.F4V is converted and
// moves on to clip(1).mp4. All sources are made while the table is being filled, before the first
// conversion.
TEST_F(MediaFilesFolder, ConvertedFilesPlayInABrowserAndFailuresLeaveNothing)
{
    const QString out = tempDir() + QStringLiteral("PageEditor/");
    const struct {
        QString source;
        const char* file;
        const char* codec;
    } cases[] = {
        {make(QStringLiteral("speech.wma"), {QStringLiteral("-c:a"), QStringLiteral("wmav2")}), "speech.mp3", "mp3"},
        {make(QStringLiteral("radio.ra"), {QStringLiteral("-c:a"), QStringLiteral("real_144")}), "radio.mp3", "mp3"},
        {make(QStringLiteral("clip.flv"), {QStringLiteral("-c:v"), QStringLiteral("flv1")}, true), "clip.mp4", "h264"},
        // A second file of the same name takes the next free one.
        {make(QStringLiteral("clip.F4V"),
              {QStringLiteral("-c:v"), QStringLiteral("flv1"), QStringLiteral("-f"), QStringLiteral("flv")}, true),
         "clip(1).mp4", "h264"},
    };
    // The name alone would also be right for a file that was merely copied and renamed, so the
    // codec inside the result is checked as well.
    for (const auto& c : cases) {
        const QString converted = ConvertForBrowser(c.source, out);
        EXPECT_EQ(converted, out + QString::fromLatin1(c.file));
        EXPECT_EQ(codecOf(converted), QString::fromLatin1(c.codec)) << c.file;
    }
    // A file that is not what its extension says is refused, with its name in the reason.
    QFile fake(tempDir() + QStringLiteral("album.ape"));
    // Stops the test if the file cannot be written; otherwise the refusal below could come from a
    // missing file and not from its content.
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write(QByteArray(4096, 'x'));
    // QFile buffers its writes; closing puts the bytes on disk before the converter reads them.
    fake.close();
    // A try block and not EXPECT_THROW, because the message of the error is examined too.
    // Returning normally is recorded as a failure.
    try {
        ConvertForBrowser(fake.fileName(), out);
        ADD_FAILURE() << "a damaged file was converted";
    } catch (const LeaflineError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("album.ape: "))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("album.mp3")));
}

// The same source is converted twice into one folder: first to the end, to examine the reports,
// then stopped, to see that only the first result remains.
TEST_F(MediaFilesFolder, AConversionReportsHowFarItIsAndAStopLeavesNothingBehind)
{
    const QString out = tempDir() + QStringLiteral("PageEditor/");
    // Ten minutes of sound: long enough to be stopped halfway.
    const QString source =
        make(QStringLiteral("lecture.wma"), {QStringLiteral("-c:a"), QStringLiteral("wmav2")}, false, 600);
    // Filled by the callback as pairs of done and total, and read only after the conversion has
    // returned.
    std::vector<std::pair<qint64, qint64>> seen;
    const QString converted = ConvertForBrowser(source, out, StopToken(),
                                                [&seen](qint64 done, qint64 total) { seen.emplace_back(done, total); });
    EXPECT_EQ(converted, out + QStringLiteral("lecture.mp3"));
    // Must stop the test when it fails: back() on an empty vector is undefined, and the order
    // check below needs at least one pair to compare.
    ASSERT_GE(seen.size(), 2U);
    // The reports count milliseconds: 600 seconds give 600000, with one second allowed for the
    // encoded length.
    EXPECT_NEAR(double(seen.back().second), 600000.0, 1000.0) << "the total is the media's length";
    EXPECT_EQ(seen.back().first, seen.back().second) << "a finished conversion ends at its total";
    // Equal neighbours are allowed; progress may pause but must not go back.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(seen[i - 1].first, seen[i].first) << i;

    // Stopped at its first report before the end: ffmpeg is ended and its partial file removed.
    StopToken stop;
    try {
        // The token is captured by reference, so the callback stops the very conversion that is
        // calling it. The report at the end is passed over, as a stop there would no longer
        // interrupt anything.
        ConvertForBrowser(source, out, stop, [&stop](qint64 done, qint64 total) {
            if (done < total)
                stop.stop();
        });
        ADD_FAILURE() << "a stopped conversion gave a file";
    } catch (const LeaflineError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("lecture.wma: stopped"));
    }
    EXPECT_TRUE(stop.stopRequested());
    // Comparing the whole listing, and not just one name, also catches a partial file left under a
    // different name.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("lecture.mp3")});
}

TEST_F(MediaFilesFolder, MetafilePicturesAreDrawnIntoTheDataFolder)
{
    const QString out = tempDir() + QStringLiteral("PageEditor/");
    // QFile does not create missing folders, and the placeholder below is written before any
    // conversion runs.
    QDir().mkpath(out);
    // Returns void so that ASSERT can be used inside. A failed ASSERT leaves only the lambda, not
    // the test. The file is flushed and closed when it goes out of scope.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Occupies the name the picture would get, which forces the result to chart(1).png.
    write(out + QStringLiteral("chart.png"), "taken");
    const QString source = tempDir() + QStringLiteral("chart.wmf");
    // The copy is called chart.wmf because the picture takes its base name from the source.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LEAFLINE_SOURCE_DIR "/tests/formats/fixtures/drawing.wmf"), source));
    const QString picture = MetafileForBrowser(source, out);
    EXPECT_EQ(picture, out + QStringLiteral("chart(1).png"));
    // QImage is null when a file cannot be decoded, so this proves a real picture was written.
    EXPECT_FALSE(QImage(picture).isNull());

    // A file that only says it is a metafile is refused and leaves no picture.
    write(tempDir() + QStringLiteral("note.emf"), "not a drawing");
    EXPECT_THROW(MetafileForBrowser(tempDir() + QStringLiteral("note.emf"), out), LeaflineError);
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("note.png")));
}

TEST_F(MediaFilesFolder, GalleryDocumentsAndPlaylistsKeepTheOrderOfTheirEntries)
{
    const QString gallery = tempDir() + QStringLiteral("gal_1_0.xml");
    // Deliberately not in alphabetical order, so that sorting on writing or reading would be
    // noticed.
    const QStringList photos = {QStringLiteral("/p/b.png"), QStringLiteral("/p/a.jpg")};
    WriteGallery(gallery, photos);
    EXPECT_EQ(GalleryFiles(gallery), photos);
    // A missing gallery reads as an empty list and raises no error.
    EXPECT_TRUE(GalleryFiles(tempDir() + QStringLiteral("missing.xml")).isEmpty());

    const QString playlist = tempDir() + QStringLiteral("playlist1_0.xml");
    // One local path with a space and one address with two dots in its last part, which the title
    // checks below rely on.
    const QStringList music = {QStringLiteral("/m/First Song.mp3"),
                               QStringLiteral("https://music.example/albums/track.two.ogg")};
    WritePlaylist(playlist, music, NewPlaylistStyle(QStringLiteral("/skins/snds/Blue.swf")));
    QStringList entries;
    PlaylistStyle style;
    // Entries and style come back through pointers and are only worth comparing after a successful
    // read.
    ASSERT_TRUE(ReadPlaylist(playlist, &entries, &style));
    EXPECT_EQ(entries, music);
    EXPECT_EQ(style.skin, QStringLiteral("/skins/snds/Blue.swf"));
    // The mini skin was never passed in: it is derived from the full skin, Blue.swf giving
    // Blue_mini.swf.
    EXPECT_EQ(style.miniskin, QStringLiteral("/skins/snds/Blue_mini.swf"));
    QFile file(playlist);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Titles: the file name without extension; for an address its last part up to the last ".".
    EXPECT_TRUE(text.contains(QStringLiteral("name=\"First Song\""))) << text.toStdString();
    // Only the last extension is cut: track.two.ogg becomes "track.two", not "track".
    EXPECT_TRUE(text.contains(QStringLiteral("name=\"track.two\""))) << text.toStdString();
}

} // namespace
