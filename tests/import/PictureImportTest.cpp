// Pictures, animated GIFs and SWF movies imported as book pages.
#include "formats/swf/SWFStreamReader.h"
#include "formats/swf/SwfWriter.h"
#include "import/ThreadImportOther.h"
#include "support/TestEnv.h"

#include "ImportTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

using namespace leafline;
using namespace leafline::test;

namespace {

// Makes pictures, an animated GIF and a small movie in the sources folder, hands them to
// TImportOtherThread and checks what comes out. One test calls StorePicture directly, on a worker
// that is never started, and examines the stored files. The others run the worker to its end, then
// read the project's book, data/toc.xml and the signals the spies recorded. Stored names carry the
// worker's guid, so expected paths are put together from the source's base name and worker.guid().
QSize pictureSize(const QString& file) { return QImageReader(file).size(); }

// Goes by the bytes and not by the extension, so a BMP merely copied to a .jpg name would be
// reported as a BMP.
QByteArray formatOf(const QString& file)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

// A 550 x 400 movie with a red box.
void makeMovie(const QString& path)
{
    // SWF measures in twips, 20 to the pixel, and the rectangle lists both x values before both y
    // values: 550 x 400 pixels is 11000 x 8000.
    SwfWriter writer(SwfRect{0, 550 * 20, 0, 400 * 20});
    writer.addBackgroundColor(Qt::white);
    SwfShape shape;
    // The box starts at the origin for the thumbnail check: scaled from 550 to 200 wide, the 200 x
    // 100 box is still about 72 x 36 and covers the pixel tested at (5, 5).
    shape.addRect(QRect(0, 0, 200 * 20, 100 * 20), shape.addFill(SwfFillStyle::solid(Qt::red)), 0);
    writer.placeObject(writer.addShape(shape), 1);
    writer.showFrame();
    writer.save(path, true);
}

} // namespace

class PictureImportTest : public ImportWorkerTest {
protected:
    // Files and Languages run in parallel, so each name adds one entry to both. An empty list
    // gives a job without files, enough for a worker that is not started.
    ImportJob jobFor(const QStringList& names)
    {
        ImportJob job = newJob();
        for (const QString& n : names) {
            job.Files << sources + n;
            job.Languages << "en";
        }
        return job;
    }

    void runImport(TImportOtherThread& worker)
    {
        // Spies come before start(), or signals sent early in the run could be missed; wait() then
        // lets the caller read the book with the thread ended.
        spyOn(worker);
        worker.start();
        worker.wait();
    }
};

TEST_F(PictureImportTest, EachKindOfFileIsStoredAsItsPageNeeds)
{
    ASSERT_TRUE(MakePicture(sources + "Big photo.jpg", 1200, 900));
    ASSERT_TRUE(MakePicture(sources + "tall.jpeg", 700, 1000));
    ASSERT_TRUE(MakePicture(sources + "chart.png", 640, 480));
    ASSERT_TRUE(MakePicture(sources + "scan.bmp", 300, 200));
    MakeGif(sources + "anim.gif", 120, 80);
    makeMovie(sources + "movie.swf");

    struct Case {
        QString name;
        int filetype;
        QString storedExtension;
        QByteArray storedFormat;
        QSize size;
        QSize lowSize;
        bool high;
    };
    // The low copy shrinks in proportion until its longer side is 800: 1200 x 900 becomes 800 x
    // 600 and 700 x 1000 becomes 560 x 800. Those two also get a full-size high copy; the smaller
    // pictures have none.
    const Case cases[] = {
        {"Big photo.jpg", 0, "jpg", "jpeg", {1200, 900}, {800, 600}, true},
        {"tall.jpeg", 0, "jpg", "jpeg", {700, 1000}, {560, 800}, true},
        {"chart.png", 0, "png", "png", {640, 480}, {640, 480}, false},
        {"scan.bmp", 0, "jpg", "jpeg", {300, 200}, {300, 200}, false},
        {"anim.gif", 4, "gif", "gif", {120, 80}, {120, 80}, false},
        {"movie.swf", 1, "swf", "", {550, 400}, {}, false},
    };
    TImportOtherThread worker(jobFor({}));
    const PageFolders folders(files);
    ASSERT_TRUE(folders.makeFolders("en"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ImportedPicture p = worker.StorePicture(sources + c.name, "en");
        EXPECT_EQ(p.filetype, c.filetype);
        EXPECT_EQ(p.size, c.size);
        EXPECT_EQ(QFileInfo(p.low).path() + u'/', folders.lowFolder("en"));
        EXPECT_EQ(QFileInfo(p.low).fileName(),
                  QFileInfo(c.name).completeBaseName() + u'_' + worker.guid() + u'.' + c.storedExtension);
        if (!c.storedFormat.isEmpty()) {
            EXPECT_EQ(formatOf(p.low), c.storedFormat);
            EXPECT_EQ(pictureSize(p.low), c.lowSize);
        }
        EXPECT_EQ(p.high.isEmpty(), !c.high);
        if (c.high) {
            EXPECT_EQ(QFileInfo(p.high).path() + u'/', folders.highFolder("en"));
            EXPECT_EQ(pictureSize(p.high), c.size);
        }
        const QSize thumb = pictureSize(p.thumbnail);
        // The longer side is 200 whichever way the scaling goes: 700 x 1000 shrinks to 140 x 200,
        // while the 120 x 80 GIF is enlarged.
        EXPECT_EQ(std::max(thumb.width(), thumb.height()), 200);
        EXPECT_EQ(QFileInfo(p.thumbnail).path() + u'/', folders.thumbnailFolder("en"));
        EXPECT_EQ(formatOf(p.thumbnail), "jpeg");
    }
    // The GIF is kept as it was, frames and all.
    QImageReader gif(folders.lowFolder("en") + "anim_" + worker.guid() + ".gif");
    EXPECT_EQ(gif.imageCount(), 2);
    // The movie's thumbnail comes from its rendering: the red box at the top left.
    const QImage thumb(folders.thumbnailFolder("en") + "movie_" + worker.guid() + ".jpg");
    const QRgb corner = thumb.pixel(5, 5);
    // JPEG is lossy, so limits are tested instead of pure red. The white background has a high red
    // value too; it is the low green value that tells the box from it.
    EXPECT_GT(qRed(corner), 200);
    EXPECT_LT(qGreen(corner), 80);
}

TEST_F(PictureImportTest, PicturesBecomePagesWithContentsEntries)
{
    ASSERT_TRUE(MakePicture(sources + "a.jpg", 1200, 900));
    ASSERT_TRUE(MakePicture(sources + "b.png", 640, 480));
    test::WriteFile(sources + "shortcut.lnk", "not a picture");
    MakeGif(sources + "c.gif", 120, 80);

    TImportOtherThread worker(jobFor({"a.jpg", "shortcut.lnk", "b.png", "c.gif"}));
    runImport(worker);

    TBook& book = *project.book;
    // Three pages from four files: the shortcut makes no page and does not count in the progress
    // total checked below either.
    EXPECT_EQ(ChapterLayout(book), QList<int>({2, 1}));
    EXPECT_EQ(project.Langs(), "en");
    EXPECT_EQ(book.searchindex(), "files\\search_index\\en.txt");
    EXPECT_EQ(project.DefaultName(), "a");
    EXPECT_EQ(QSize(book.pagewidth(), book.pageheight()), QSize(1600, 1200));

    const Timg* first = book.PageAt(0)->ItemAs<Timg>(0);
    EXPECT_EQ(first->position(), "center middle");
    ASSERT_EQ(first->Count(), 2);
    EXPECT_EQ(first->Src(0)->lang(), "en");
    EXPECT_EQ(first->Src(0)->scale(), 0.0);
    EXPECT_TRUE(first->Src(0)->nodevalue().endsWith("/pages/en/low/a_" + worker.guid() + ".jpg"));
    // The second source is the high copy, marked by scale 1.1; b.png has no high copy and
    // therefore one source.
    EXPECT_EQ(first->Src(1)->scale(), 1.1);
    EXPECT_TRUE(first->Src(1)->nodevalue().endsWith("/pages/en/high/a_" + worker.guid() + ".jpg"));
    EXPECT_EQ(book.PageAt(1)->ItemAs<Timg>(0)->Count(), 1);
    EXPECT_EQ(book.PageAt(2)->ItemAs<Timg>(0)->filetype(), 4);

    // Elements fitted to their chapter: every chapter is cover-sized in a two-chapter book.
    EXPECT_EQ(book.Chapter(1)->pagewidth(), 1600);
    EXPECT_EQ(first->width(), 1600);
    EXPECT_EQ(first->height(), 1200);

    Tcontent toc;
    toc.LoadFromFile(files + "data/toc.xml");
    ASSERT_EQ(toc.Count(), 3);
    EXPECT_EQ(toc.Entry(0)->title(), "a");
    EXPECT_EQ(toc.Entry(2)->title(), "c");
    EXPECT_EQ(toc.Entry(2)->page(), 3);

    EXPECT_EQ(spies->begun.size(), 1);
    EXPECT_EQ(spies->finished.size(), 1);
    EXPECT_TRUE(worker.succeeded());
    EXPECT_EQ(spies->steps(), (QList<std::pair<qint64, qint64>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(spies->texts().size(), 3);
    const QStringList thumbs = spies->thumbnailList();
    ASSERT_EQ(thumbs.size(), 3);
    EXPECT_TRUE(thumbs[1].endsWith("/images/en/low/b_" + worker.guid() + ".jpg"));
    EXPECT_EQ(spies->designFiles.size(), 1);
    ASSERT_EQ(spies->rebuilt.size(), 1);
    EXPECT_FALSE(spies->rebuilt.first().first().toBool()); // the book takes the template's layout

    // A second import continues the numbering of pages and contents entries.
    TImportOtherThread more(jobFor({"b.png"}));
    runImport(more);
    // The new page joins the last chapter instead of opening a third.
    EXPECT_EQ(ChapterLayout(book), QList<int>({2, 2}));
    toc.LoadFromFile(files + "data/toc.xml");
    EXPECT_EQ(toc.Entry(3)->page(), 4);
}

TEST_F(PictureImportTest, PicturesOfTheSameNameKeepEachTheirOwnPage)
{
    // Two folders with a "photo.jpg" each, and a "Photo.bmp" that is stored as a JPEG too.
    QDir().mkpath(sources + "one");
    QDir().mkpath(sources + "two");
    ASSERT_TRUE(MakePicture(sources + "one/photo.jpg", 400, 300));
    ASSERT_TRUE(MakePicture(sources + "two/photo.jpg", 300, 400));
    ASSERT_TRUE(MakePicture(sources + "Photo.bmp", 200, 200));

    TImportOtherThread worker(jobFor({"one/photo.jpg", "two/photo.jpg", "Photo.bmp"}));
    runImport(worker);
    ASSERT_TRUE(worker.succeeded()) << worker.errorString().toStdString();

    TBook& book = *project.book;
    ASSERT_EQ(book.PageCount(), 3);
    QSet<QString> stored;
    const QList<QSize> sizes{{400, 300}, {300, 400}, {200, 200}};
    for (int p = 0; p < 3; ++p) {
        const QString low = book.PageAt(p)->ItemAs<Timg>(0)->Src(0)->nodevalue();
        // Compared in lower case, since "photo" and "Photo" would be one file where the file
        // system ignores case.
        stored.insert(low.toLower());
        // Each source has its own size, so an overwritten file shows: had the second photo
        // replaced the first, page 1 would read 300 x 400.
        EXPECT_EQ(pictureSize(low), sizes[p]) << "page " << p + 1 << " shows its own picture";
    }
    EXPECT_EQ(stored.size(), 3);

    Tcontent toc;
    toc.LoadFromFile(files + "data/toc.xml");
    ASSERT_EQ(toc.Count(), 3);
    EXPECT_EQ(toc.Entry(1)->title(), "photo");
    EXPECT_EQ(toc.Entry(2)->title(), "Photo");
}

TEST_F(PictureImportTest, APictureThatCannotBeDecodedStopsTheImportKeepingEarlierPages)
{
    ASSERT_TRUE(MakePicture(sources + "good.png", 400, 300));
    test::WriteFile(sources + "broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really a JPEG"));
    // A good picture after the broken one tells stopping from skipping: if the import went on,
    // there would be two pages.
    ASSERT_TRUE(MakePicture(sources + "later.png", 400, 300));

    TImportOtherThread worker(jobFor({"good.png", "broken.jpg", "later.png"}));
    runImport(worker);

    EXPECT_EQ(project.book->PageCount(), 1);
    EXPECT_EQ(project.book->Chapter(0)->pagewidth(), 1600); // finished as far as it got
    EXPECT_FALSE(worker.succeeded());
    EXPECT_FALSE(worker.errorString().isEmpty());
    // The finished signal comes after a failure too, so the outcome has to be taken from
    // succeeded().
    EXPECT_EQ(spies->finished.size(), 1);
    EXPECT_EQ(spies->thumbnails.size(), 1);
    EXPECT_EQ(spies->designFiles.size(), 1); // the working folder is completed for the pages made
    EXPECT_TRUE(spies->rebuilt.isEmpty());
    Tcontent toc;
    toc.LoadFromFile(files + "data/toc.xml");
    EXPECT_EQ(toc.Count(), 1);
    EXPECT_TRUE(QFileInfo(sources + "broken.jpg").exists()); // sources are never touched
}
