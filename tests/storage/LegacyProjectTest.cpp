// Opening project files of the older format: containers built by the tests.
#include "storage/LegacyContainerBuilder.h"
#include "storage/LoadProjectThread.h"
#include "storage/StorageTestSupport.h"
#include "support/TestEnv.h"

#include "foundation/PathGetter.h"
#include "model/BookCheck.h"
#include "model/MainProject.h"
#include "model/Playlist.h"
#include "model/SettingsCommit.h"

#include <QBuffer>
#include <QDirIterator>

namespace leafline {
namespace {

using test::LegacyContainerBuilder;

// Older project containers are built in memory, written to disk and opened through
// TLoadProjectThread, after which the tests compare the resulting model, the unpacked files, the
// log and the emitted messages with what went in. One fixture method writes a rich five-page
// project and another runs the loader with spies attached, so most tests only vary the input. The
// remaining tests cover the version limit for upgrading, containers that cannot be split, and blob
// references that disagree with the container. The small picture made here supplies thumbnails
// that can really be decoded.
QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return data;
}

class LegacyProjectTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        log = std::make_unique<test::TestLog>(root() + QStringLiteral("log/"));
        // The working folder's path is remembered for the checks; a test that clears the folder
        // and still needs the path fetches it again.
        work = paths::WorkDir();
    }

    // Holds what is left of a run once the loader is gone. The project is owned here because the
    // loader only receives a raw pointer to it. The unique_ptr members make the type movable but
    // not copyable.
    struct Opened {
        bool succeeded = false;
        QString error;
        std::unique_ptr<TProject> project = std::make_unique<TProject>();
        std::unique_ptr<test::BookWorkerSpies> spies;
    };

    // Runs one load to its end and asserts nothing, so the same call serves files that must open
    // and files that must be refused.
    Opened open(const QString& file)
    {
        Opened result;
        TLoadProjectThread loader(file, false, result.project.get());
        // The spies have to be attached before the loader runs, or messages sent during the run
        // would be missed. They are returned after the loader has been destroyed, so callers may
        // read only what was recorded.
        result.spies = std::make_unique<test::BookWorkerSpies>(loader);
        runToEnd(loader);
        result.succeeded = loader.succeeded();
        result.error = loader.errorString();
        return result;
    }

    // An older project of five pages whose blobs carry pictures, texts, a video with its
    // preview, contents, a background, music and a search index.
    QString writeFivePageProject(const QString& version = QStringLiteral("3.4.2"))
    {
        // All blobs go in before the XML that refers to them is composed, because each reference
        // holds the position and size that add() returned.
        LegacyContainerBuilder b;
        const BlobRef bg = b.add("background picture");
        const BlobRef buttons = b.add("[buttons]\r\ndownload=1\r\n");
        const BlobRef logo = b.add("logo picture");
        const BlobRef toc =
            b.add("<toc><item value=\"Intro\" page=\"1\"><item value=\"Part\" page=\"2\"></item></item></toc>");
        const BlobRef search = b.add("all the words");
        const BlobRef music = b.add("music bytes");
        QString pages;
        for (int k = 0; k < 5; ++k) {
            const BlobRef picture = b.add(QByteArray("page picture ") + QByteArray::number(k));
            // The thumbnail is a real JPEG because it is decoded and scaled later. The page
            // picture is plain text, which is enough for comparing the unpacked bytes.
            const BlobRef thumbnail = b.add(jpeg(60, 80));
            const BlobRef text = b.add(QByteArray("text of page ") + QByteArray::number(k));
            const BlobRef download = b.add("%PDF page");
            // Each arg() call fills the lowest place marker left, so the order of the calls
            // matters: for page 1 the name becomes C:\old\p1.swf, followed by the picture's
            // pos_/size_ pair and the thumbnail's pos_thumb_/size_thumb_ pair.
            QString elements =
                QStringLiteral("<img src=\"C:\\old\\p%1.%2\" width=\"600\" height=\"800\" thumb=\"t.jpg\"%3%4/>")
                    .arg(k)
                    .arg(k == 1 ? QStringLiteral("swf") : QStringLiteral("jpg"))
                    .arg(LegacyContainerBuilder::attributes(picture))
                    .arg(LegacyContainerBuilder::attributes(thumbnail, QStringLiteral("thumb_")));
            // Page 0 ends up with six elements: the picture plus text, GIF, shape, video and
            // sound. Only the video brings blobs of its own; the GIF and the sound have just a
            // name, which lets the test see how elements without data are treated.
            if (k == 0) {
                const BlobRef clip = b.add("clip bytes");
                const BlobRef preview = b.add("preview bytes");
                elements +=
                    QStringLiteral("<txt content=\"Visit\" bold=\"true\" color=\"255\" left=\"10\" top=\"20\" "
                                   "width=\"100\" height=\"30\" "
                                   "rotation=\"15\" linktype=\"url\" url=\"http://example.com\"/>"
                                   "<gif src=\"C:\\old\\a.gif\"/>"
                                   "<area bgcolor=\"65280\" alpha=\"0.5\" linktype=\"email\" email=\"a@example.com\"/>"
                                   "<vid src=\"C:\\old\\clip.flv\" preview=\"C:\\old\\clip.jpg\" autoplay=\"false\" "
                                   "delay=\"3\"%1%2/>"
                                   "<snd src=\"C:\\old\\loop.mp3\" rotation=\"5\"/>")
                        .arg(LegacyContainerBuilder::attributes(clip))
                        .arg(LegacyContainerBuilder::attributes(preview, QStringLiteral("pre_")));
            }
            if (k == 2)
                elements += QStringLiteral("<txt content=\"Next\" linktype=\"page\" page=\"4\"/>");
            // The marker %1 occurs twice and one arg() call fills both. The finished elements are
            // inserted last, so their text is not searched for markers again.
            pages +=
                QStringLiteral(
                    "<page searchtxt=\"C:\\old\\p%1.txt\" download=\"C:\\old\\p%1.pdf\"%2%3><elem>%4</elem></page>")
                    .arg(k)
                    .arg(LegacyContainerBuilder::attributes(text, QStringLiteral("search_")))
                    .arg(LegacyContainerBuilder::attributes(download, QStringLiteral("download_")))
                    .arg(elements);
        }
        // Here one arg() call takes all four strings and replaces them in a single pass. The
        // search_ suffix also occurs on the pages, but there it belongs to the page's own text,
        // while on the book it points to the search index.
        const QString book =
            QStringLiteral(
                "<book version=\"%1\" title=\"Old book\" lang=\"en,fr\" pagewidth=\"600\" pageheight=\"800\" "
                "foldfx=\"0.3\" "
                "ltr=\"false\" pagesounds=\"false\" reflection=\"true\" reflectionalpha=\"0.4\" startpage=\"2\" "
                "slidestart=\"true\" slidedelay=\"4.5\" sliderepeat=\"true\" dragspeed=\"0.5\" plugins=\"links\" "
                "searchindex=\"C:\\old\\search.txt\"%2>"
                "<bookmarks><bookmark title=\"Start\" page=\"1\" color=\"255\"/><bookmark title=\"End\" page=\"5\" "
                "color=\"0\"/></bookmarks>"
                "<Chapters><chapter bgsound=\"C:\\old\\music.mp3\"%3><Pages>%4</Pages></chapter></Chapters></book>")
                .arg(version, LegacyContainerBuilder::attributes(search, QStringLiteral("search_")),
                     LegacyContainerBuilder::attributes(music, QStringLiteral("bgsound_")), pages);
        // Four elements use the pair without a suffix. They do not collide, because each pair is
        // read with the element that carries it.
        const QString project =
            QStringLiteral("<project bgsound=\"true\" usepassword=\"true\" password=\"pw\" pwstart=\"3\" "
                           "minimode=\"true\" miniwidth=\"500\" "
                           "miniheight=\"350\"><title>Old</title>"
                           "<navbtn download=\"true\"%1/>"
                           "<background usefile=\"true\" usegradient=\"false\" gradienttype=\"linear\" color=\"255\" "
                           "color2=\"65280\" "
                           "filename=\"C:\\old\\bg.jpg\" filltype=\"center\" alpha=\"0.5\"%2/>"
                           "<logo filename=\"C:\\old\\logo.jpg\"%3/><toc filename=\"C:\\old\\toc.xml\"%4/></project>")
                .arg(LegacyContainerBuilder::attributes(buttons), LegacyContainerBuilder::attributes(bg),
                     LegacyContainerBuilder::attributes(logo), LegacyContainerBuilder::attributes(toc));
        // The file name matters: the converted project is expected to take its default name, Old
        // Book, from it.
        const QString file = root() + QStringLiteral("Old Book.ll");
        b.write(file, book.toUtf8(), project.toUtf8());
        return file;
    }

    std::unique_ptr<test::TestLog> log;
    QString work;
};

// Follows one conversion from the chapters down to single elements, then through the unpacked
// files, the settings, the messages and the documents left in the working folder. The expected
// values belong to the XML in writeFivePageProject(), so the two have to be changed together.
TEST_F(LegacyProjectTest, ConvertsAnOlderProjectIntoTheCurrentProjectAndBook)
{
    const Opened opened = open(writeFivePageProject());
    ASSERT_TRUE(opened.succeeded);
    const TProject& project = *opened.project;
    const TBookEx& book = *project.book;
    const QString pictures = work + QStringLiteral("files/pages/en/low/");

    // Chapters of 2, 2 and 1 pages, sized to 1600 on the longer side.
    ASSERT_EQ(book.Count(), 3);
    EXPECT_EQ(book.Chapter(0)->Count(), 2);
    EXPECT_EQ(book.Chapter(1)->Count(), 2);
    EXPECT_EQ(book.Chapter(2)->Count(), 1);
    // The older page is 600 by 800. Bringing the longer side to 1600 means a factor of 2, hence
    // 1200 by 1600.
    EXPECT_EQ(book.pagewidth(), 1200);
    EXPECT_EQ(book.pageheight(), 1600);
    EXPECT_EQ(book.abc(), BookCheckValue(1200, 1600));
    EXPECT_EQ(project.CoverWidth(), 1200);
    EXPECT_EQ(book.Chapter(1)->pagewidth(), 1200);

    // Page 0: the picture from its blob, the text with its link, the shape, the video, the
    // music; the GIF is dropped.
    const Tpage* first = book.PageAt(0);
    // Five of the six elements remain, and those after the dropped GIF move up by one: the shape
    // is item 2, the video 3 and the sound 4. ItemAs below relies on these positions.
    ASSERT_EQ(first->Count(), 5);
    const Timg* image = first->ItemAs<Timg>(0);
    EXPECT_EQ(image->filetype(), 0);
    EXPECT_EQ(image->Src(0)->lang(), QStringLiteral("en"));
    // Of C:\old\p0.jpg only the last part is used, below a folder named after en, the first of the
    // book's languages en,fr.
    EXPECT_EQ(image->Src(0)->nodevalue(), pictures + QStringLiteral("p0.jpg"));
    EXPECT_EQ(test::readFile(pictures + QStringLiteral("p0.jpg")), QByteArray("page picture 0"));
    EXPECT_EQ(image->width(), 1200) << "fitted to its chapter";
    EXPECT_EQ(image->height(), 1600);
    const Ttxt* text = first->ItemAs<Ttxt>(1);
    EXPECT_EQ(text->content(), QStringLiteral("Visit"));
    EXPECT_TRUE(text->bold());
    EXPECT_EQ(text->color(), 255);
    // Unlike the picture, which is fitted to the doubled page, the text keeps the left position
    // written in the older file.
    EXPECT_EQ(text->left(), 10);
    EXPECT_EQ(text->rotation(), 15);
    // The link types turn into numbers: page becomes 1, url 2 and email 3, as the checks on this
    // text, the shape and page 2 show.
    EXPECT_EQ(text->action->actionid(), 2);
    EXPECT_EQ(text->action->url(), QStringLiteral("http://example.com"));
    const Tarea* area = first->ItemAs<Tarea>(2);
    // The older shape names no file, so it receives a stock shape from the application folder. Its
    // one background colour serves as both fill and border colour, and its alpha of 0.5 becomes
    // the border's.
    EXPECT_EQ(area->src(), paths::AppDir() + QStringLiteral("elements/Shape/Action Button/DZAN12.swf"));
    EXPECT_EQ(area->color(), 65280u);
    EXPECT_EQ(area->bordercolor(), 65280u);
    EXPECT_DOUBLE_EQ(area->borderalpha(), 0.5);
    EXPECT_EQ(area->action->actionid(), 3);
    EXPECT_EQ(area->action->email(), QStringLiteral("a@example.com"));
    const Tvid* video = first->ItemAs<Tvid>(3);
    EXPECT_EQ(video->src(), pictures + QStringLiteral("clip.flv"));
    EXPECT_EQ(test::readFile(video->preview()), QByteArray("preview bytes"));
    EXPECT_FALSE(video->autoplay());
    EXPECT_EQ(video->delay(), 3);
    // Without a blob there is nothing to unpack, and the name stays exactly as the older file
    // wrote it.
    EXPECT_EQ(first->ItemAs<Tsnds>(4)->src(), QStringLiteral("C:\\old\\loop.mp3"));
    EXPECT_EQ(first->ItemAs<Tsnds>(4)->rotation(), 5);
    EXPECT_EQ(book.PageAt(1)->ItemAs<Timg>(0)->filetype(), 1) << "an SWF page";
    // PageAt counts through the whole book from zero, so index 2 is the first page of the second
    // chapter, the one built with the additional "Next" text.
    EXPECT_EQ(book.PageAt(2)->ItemAs<Ttxt>(1)->action->actionid(), 1);
    EXPECT_EQ(book.PageAt(2)->ItemAs<Ttxt>(1)->action->page(), 4);

    // Page texts, downloads, search index, contents, background, music.
    EXPECT_EQ(test::readFile(pictures + QStringLiteral("p3.txt")), QByteArray("text of page 3"));
    // The page text keeps its own name, p3.txt, but the download is renamed from p3.pdf to the
    // four-digit page number.
    EXPECT_EQ(test::readFile(pictures + QStringLiteral("page_0003.pdf")), QByteArray("%PDF page"));
    EXPECT_EQ(test::readFile(work + QStringLiteral("files/search_index/search.txt")), QByteArray("all the words"));
    // The nesting is preserved while the names change: toc becomes contents, item becomes content
    // and the value attribute becomes title.
    EXPECT_EQ(test::readFile(work + QStringLiteral("files/data/toc.xml")),
              QByteArray("<contents><content title=\"Intro\" page=\"1\"><content title=\"Part\" "
                         "page=\"2\"></content></content></contents>"));
    EXPECT_EQ(test::readFile(work + QStringLiteral("pages/btn_info.ini")), QByteArray("[buttons]\r\ndownload=1\r\n"));
    EXPECT_EQ(test::readFile(work + QStringLiteral("files/elements/logo.jpg")), QByteArray("logo picture"));
    EXPECT_EQ(project.Backgd->ImagePath(), work + QStringLiteral("files/elements/bg.jpg"));
    EXPECT_EQ(test::readFile(project.Backgd->ImagePath()), QByteArray("background picture"));
    EXPECT_TRUE(project.Backgd->UseBackImg());
    EXPECT_EQ(project.Backgd->AType(), 0);
    EXPECT_EQ(project.Backgd->ImageStyle(), QStringLiteral("center"));
    // Fractions turn into percentages: the background's alpha of 0.5 is 50 here, and the
    // reflection's 0.4 is 40 further down.
    EXPECT_EQ(project.Backgd->TransParent(), 50);
    ASSERT_EQ(project.Playlist->Count(), 1);
    // The music is stored under a fixed name and not as music.mp3. The chapter no longer points to
    // the sound itself but to the list in sounds.xml.
    EXPECT_EQ(project.Playlist->Music(0)->src(), work + QStringLiteral("files/elements/bg.mp3"));
    EXPECT_EQ(project.Playlist->Music(0)->name(), QStringLiteral("bg"));
    EXPECT_EQ(test::readFile(work + QStringLiteral("files/elements/bg.mp3")), QByteArray("music bytes"));
    EXPECT_EQ(book.Chapter(0)->bgsound(), QStringLiteral("files\\data\\sounds.xml"));
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("files/data/sounds.xml")).isFile());

    // Settings of both older documents.
    EXPECT_TRUE(project.UseBackSound());
    EXPECT_TRUE(project.UsePSW());
    EXPECT_EQ(project.PSW(), QStringLiteral("pw"));
    // This 3 comes from pwstart in the project document. The book's startpage of 2 ends up in
    // IsOpenBook() below, so the two are easily confused.
    EXPECT_EQ(project.StartPage(), 3);
    EXPECT_TRUE(project.UseMiniMode());
    EXPECT_EQ(project.MiniWidth(), 500);
    EXPECT_DOUBLE_EQ(project.FoldLine(), 0.3);
    // The sense is reversed: ltr is false in the older book, therefore right-to-left is true.
    EXPECT_TRUE(project.IsRight2Left());
    EXPECT_FALSE(project.UseFlipSound());
    EXPECT_TRUE(project.UseReflection());
    EXPECT_EQ(project.RefTransparent(), 40);
    EXPECT_EQ(project.IsOpenBook(), 2);
    EXPECT_TRUE(project.IsAutoPlay());
    EXPECT_DOUBLE_EQ(project.DurationPlay(), 4.5);
    EXPECT_DOUBLE_EQ(project.FlipSpeed(), 0.5);
    // Both documents carry a title; the text shown is the book's "Old book", not the project's
    // "Old".
    EXPECT_EQ(project.MyFont->Text(), QStringLiteral("Old book"));
    // The project's own language is just the first one, while the book keeps the whole list.
    EXPECT_EQ(project.Langs(), QStringLiteral("en"));
    EXPECT_EQ(project.BookLangs(), QStringLiteral("en,fr"));
    EXPECT_EQ(project.DefaultName(), QStringLiteral("Old Book"));
    EXPECT_TRUE(project.ProjectName().isEmpty()) << "the next save asks where to go";
    EXPECT_EQ(project.TemplateGroup(), QStringLiteral("float"));
    EXPECT_EQ(project.TemplateName(), QStringLiteral("normal"));
    EXPECT_FALSE(book.ltr());
    EXPECT_EQ(book.password(), QStringLiteral("pw"));
    ASSERT_EQ(project.Bookmarks->Count(), 2);
    EXPECT_EQ(project.Bookmarks->Bookmark(1)->title(), QStringLiteral("End"));
    EXPECT_EQ(book.bookmarks->Bookmark(0)->color(), 255u);

    // Messages: one thumbnail per page, made from the old book's page pictures; format 0.
    const QString thumbnails = work + QStringLiteral("files/images/en/low/");
    QStringList expectedThumbnails;
    for (int k = 0; k < 5; ++k)
        expectedThumbnails << thumbnails + QStringLiteral("page_000%1.jpg").arg(k);
    EXPECT_EQ(opened.spies->thumbnailList(), expectedThumbnails);
    // The thumbnail of 60 by 80 has been scaled by 2.5 to 150 by 200, with its proportions
    // unchanged.
    EXPECT_EQ(QImage(expectedThumbnails[0]).size(), QSize(150, 200));
    ASSERT_EQ(opened.spies->rebuilt.size(), 1);
    EXPECT_FALSE(opened.spies->rebuilt.first().first().toBool()); // an older file takes the template's layout
    EXPECT_TRUE(opened.succeeded);
    EXPECT_EQ(opened.spies->finished.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("pages/page_0000.jpg"))) << "the temporary picture is gone";

    // The documents written on the way and the log.
    TBook written;
    // Reading book.xml back shows that the written document is complete and can be loaded by
    // itself, apart from the project in memory.
    written.LoadFromFile(work + QStringLiteral("book.xml"));
    EXPECT_EQ(written.PageCount(), 5);
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("files/other/project.xml")).isFile());
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("files/other/bookcase.xml")).isFile());
    // The 6 in the last entry counts the elements as they stood in the older file, including the
    // GIF that was dropped.
    for (const char* line : {"Page Count: 5", "Finish SplitToc", "Finish SplitPages", "Finish Split Page[0].Elem4/6"})
        EXPECT_TRUE(log->contains(QString::fromLatin1(line))) << line;
}

TEST_F(LegacyProjectTest, OnlyBooksBeforeVersion350AreUpgraded)
{
    struct Case {
        QString version;
        bool upgraded;
    };
    // The limit is exclusive: 3.5.0 itself is not upgraded. A book with an empty version attribute
    // counts as older.
    for (const Case& c : {Case{QStringLiteral("3.4.2"), true}, Case{QString(), true},
                          Case{QStringLiteral("3.5.0"), false}, Case{QStringLiteral("4.0.1"), false}}) {
        // Without clearing, the page picture made for the first case would still lie there and the
        // cases that expect none would fail.
        paths::ClearWorkDir();
        work = paths::WorkDir();
        const Opened opened = open(writeFivePageProject(c.version));
        ASSERT_TRUE(opened.succeeded) << c.version.toStdString();
        // An upgraded book takes its page pictures from the elements' thumbnails.
        const bool pictureMade = QFileInfo(work + QStringLiteral("files/images/en/low/page_0000.jpg")).isFile();
        EXPECT_EQ(pictureMade, c.upgraded) << c.version.toStdString();
    }
}

TEST_F(LegacyProjectTest, FilesThatAreNoContainerAreRefused)
{
    LegacyContainerBuilder b;
    const QByteArray good = b.finish("<book/>", "<project/>");
    // QByteArray shares its data until written to; the non-const data() call detaches the copy, so
    // the good container stays intact for the next variant.
    QByteArray tooLong = good;
    // The container is read from its end, so the last four bytes hold the project document's
    // length. The value written here is far larger than the 25 bytes of the file.
    qToLittleEndian<quint32>(0x7FFFFFF0u, tooLong.data() + tooLong.size() - 4);
    QByteArray badBook = good;
    // Counting back from the end: 4 bytes of project length, 10 of project document and 4 of book
    // length lead to offset 7 of 25, right behind the 7 bytes of "<book/>". The project document
    // stays readable, so the failure only shows up when the book is split off.
    qToLittleEndian<quint32>(0xFFFFFFu, badBook.data() + badBook.size() - 4 - 10 - 4); // "<project/>" is 10 bytes
    struct Case {
        const char* what;
        QByteArray data;
        const char* logLine;
    };
    // The text file needs no special preparation: its last four letters, read as a little-endian
    // length, give nearly two billion, far beyond the file's size.
    const Case cases[] = {
        {"empty file", QByteArray(), "Failed to SplitProj"},
        {"project length beyond the file", tooLong, "Failed to SplitProj"},
        {"project document that is no XML", b.finish("<book/>", "not xml <"), "Failed to SplitProj"},
        {"book length beyond the file", badBook, "Failed to SplitMagProj"},
        {"text file", QByteArray("just some text that is not a project"), "Failed to SplitProj"},
    };
    for (const Case& c : cases) {
        paths::ClearWorkDir();
        const QString file = root() + QStringLiteral("bad.ll");
        test::writeFile(file, c.data);
        const Opened opened = open(file);
        EXPECT_FALSE(opened.succeeded) << c.what;
        EXPECT_TRUE(log->contains(QString::fromLatin1(c.logLine))) << c.what;
        // A refused file must stop before the message that has the interface rebuild itself for a
        // new book.
        EXPECT_TRUE(opened.spies->rebuilt.isEmpty()) << c.what;
        EXPECT_FALSE(opened.error.isEmpty()) << c.what;
        EXPECT_TRUE(opened.project->ProjectName().isEmpty()) << "a later save never overwrites " << c.what;
    }
}

TEST_F(LegacyProjectTest, HostileReferencesAreSkippedAndNothingIsWrittenOutsideTheWorkingFolder)
{
    LegacyContainerBuilder b;
    const BlobRef real = b.add("real picture");
    QByteArray flagsZip;
    {
        // The archive is only needed as bytes for a blob, so the file is removed again once it has
        // been read.
        const QString zip = root() + QStringLiteral("flags.zip");
        test::writeRawZip(zip, {{"../escaped.png", "x"}, {"en.png", "flag"}});
        flagsZip = test::readFile(zip);
        QFile::remove(zip);
    }
    const BlobRef flags = b.add(flagsZip);
    // This blob is referenced by forty pages below.
    const BlobRef many = b.add(QByteArray(64 * 1024, 'm'));
    // The position is right but the size belongs to "real picture": 12 bytes plus 4 gives 16,
    // while the length stored in front of the flags archive is a different one.
    const BlobRef wrongLength{flags.pos, real.size}; // the length stored before pos is another one
    // The first blob's position is 16, so this one points to 100016, while the whole container
    // stays well below that size.
    const BlobRef pastBody{real.pos + 100000, 10};
    QString pages;
    const auto page = [&](const QString& src, const BlobRef& blob) {
        pages += QStringLiteral("<page><elem><img src=\"%1\"%2/></elem></page>")
                     .arg(src, LegacyContainerBuilder::attributes(blob));
    };
    page(QStringLiteral("..\\..\\..\\escaped.jpg"), real); // a name that climbs: only its last part is used
    page(QStringLiteral("C:\\old\\wrong.jpg"), wrongLength);
    page(QStringLiteral("C:\\old\\past.jpg"), pastBody);
    // Taking the last part of this name does not help, since that part is itself the parent
    // folder.
    page(QStringLiteral(".."), real);
    // Forty references to 64 KiB ask for 2.5 MiB in total, out of a container that holds little
    // more than a single copy.
    for (int k = 0; k < 40; ++k) // the same 64 KiB over and over
        page(QStringLiteral("C:\\old\\m%1.jpg").arg(k), many);
    const QString book =
        QStringLiteral("<book version=\"4.0.0\" pagewidth=\"100\" "
                       "pageheight=\"100\"%1><Chapters><chapter><Pages>%2</Pages></chapter></Chapters></book>")
            .arg(LegacyContainerBuilder::attributes(flags, QStringLiteral("flag_")), pages);
    const QString file = root() + QStringLiteral("hostile.ll");
    b.write(file, book.toUtf8(), "<project/>");

    // Taken after the container has been written and the log folder created, so that whatever is
    // new after loading must come from the loader.
    const QStringList before = QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const Opened opened = open(file);
    // Unusable references are skipped one by one; the book around them still opens.
    ASSERT_TRUE(opened.succeeded);
    const QString pictures = work + QStringLiteral("files/pages/en/low/");
    EXPECT_EQ(test::readFile(pictures + QStringLiteral("escaped.jpg")), QByteArray("real picture"));
    // Where the blob was skipped, the element keeps its old name instead of pointing to a file
    // that was never unpacked.
    EXPECT_EQ(opened.project->book->PageAt(1)->ItemAs<Timg>(0)->Src(0)->nodevalue(),
              QStringLiteral("C:\\old\\wrong.jpg"));
    EXPECT_EQ(opened.project->book->PageAt(2)->ItemAs<Timg>(0)->Src(0)->nodevalue(),
              QStringLiteral("C:\\old\\past.jpg"));
    EXPECT_EQ(test::readFile(work + QStringLiteral("pages/en.png")), QByteArray("flag"));
    // The flags are unpacked into pages/, so this is where an entry named ../escaped.png would
    // have ended up.
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("escaped.png")));
    EXPECT_TRUE(log->contains(QStringLiteral("Skipped a blob whose stored length disagrees")));
    EXPECT_TRUE(log->contains(QStringLiteral("Skipped a blob outside the container")));
    EXPECT_TRUE(log->contains(QStringLiteral("add up to more than it holds")));
    EXPECT_TRUE(log->contains(QStringLiteral("Refused archive entry ../escaped.png")));
    int written = 0;
    for (int k = 0; k < 40; ++k)
        written += QFileInfo::exists(pictures + QStringLiteral("m%1.jpg").arg(k)) ? 1 : 0;
    // Some copies are written before the limit on the total takes effect and the rest are not. The
    // exact number is left open, so the limit can be adjusted without touching the test.
    EXPECT_GT(written, 0);
    EXPECT_LT(written, 40);

    // Nothing appeared outside the working folder (the log folder was there before).
    EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The listing above looks only at the top level of root(). This second pass goes through the
    // temporary folder with all its subfolders and accepts files only below the working folder.
    QDirIterator it(tempDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        EXPECT_TRUE(path.startsWith(work)) << path.toStdString();
    }
}

} // namespace
} // namespace leafline
