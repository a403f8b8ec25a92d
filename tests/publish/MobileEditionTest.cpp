// The HTML5 edition: renditions and page list, search texts, items of page elements, and the
// reader's book information.
#include "publish/MobileEdition.h"
#include "PublishTestSupport.h"
#include "foundation/ZipArchive.h"
#include "model/BookCheck.h"
#include "model/MobileProj.h"
#include "publish/BookPassword.h"
#include "support/TestEnv.h"

#include <QImageReader>

using namespace leafline;

namespace {

class MobileEditionTest : public test::TempFolderTest {
protected:
    QString mobile() const { return root() + "book/mobile/"; }
};

TEST_F(MobileEditionTest, PagesGetRenditionsOneEntryAndTheirTexts)
{
    const QString work = root() + "work/";
    test::writePicture(work + "p1_high.jpg", {1000, 1414}, Qt::red);
    test::writePicture(work + "p1_low.png", {500, 707}, Qt::blue);
    test::writeText(work + "p1_low.txt", "first <page> text");
    test::writePicture(work + "p2.jpg", {600, 600});
    MobileEdition edition(mobile(), 1131, 1600, StopToken());
    // The low source is the last one: its picture decides the renditions' content.
    edition.AddPage(1, "page1.jpg", {{work + "p1_high.jpg", 1.1}, {work + "p1_low.png", 0}});
    edition.AddPage(2, "page2.jpg", {{work + "p2.jpg", 0}});
    edition.AddPage(3, "page3.jpg", {{work + "missing.jpg", 0}});
    edition.FinishPages();

    QImage page1(mobile() + "content/pages/page1.jpg");
    EXPECT_EQ(page1.size(), QSize(1131, 1599));
    EXPECT_GT(qBlue(page1.pixel(500, 500)), 200);
    EXPECT_EQ(QImageReader(mobile() + "content/thumbs/page2.jpg").size(), QSize(200, 200));
    EXPECT_FALSE(QFileInfo::exists(mobile() + "content/pages/page3.jpg"));

    TMpages pages;
    pages.LoadFromFile(mobile() + "data/pages.xml");
    ASSERT_EQ(pages.Count(), 2) << "one entry per page; a page without picture gets none";
    EXPECT_EQ(pages.Page(0)->id(), 1);
    EXPECT_TRUE(pages.Page(0)->shadow());
    EXPECT_EQ(pages.Page(0)->source(), QStringLiteral("content/pages/page1.jpg"));
    EXPECT_EQ(pages.Page(1)->medium(), QStringLiteral("content/medium/page2.jpg"));
    EXPECT_EQ(pages.Page(1)->thumb(), QStringLiteral("content/thumbs/page2.jpg"));
    EXPECT_EQ(edition.TakeLogLines(), QStringList({"add " + work + "p1_high.jpg", "add " + work + "p2.jpg"}));

    TMeBook search;
    search.LoadFromFile(mobile() + "data/search.xml");
    ASSERT_EQ(search.Count(), 1);
    EXPECT_EQ(search.SearchPage(0)->pageNumber(), 1);
    EXPECT_EQ(search.SearchPage(0)->text->nodevalue(), QStringLiteral("first <page> text"));
}

TEST_F(MobileEditionTest, ElementsBecomeItemsWithTheirFilesCopied)
{
    const QString work = root() + "work/";
    test::writePicture(work + "photo.png", {40, 30});
    Timg picture;
    picture.left = 10;
    picture.top = 20;
    picture.width = 40;
    picture.height = 30;
    picture.AddSrc()->nodevalue = work + "photo.png";
    Timg missing;
    missing.AddSrc()->nodevalue = QStringLiteral("files/elements/gone.png");
    Timg youtube;
    youtube.yt = true;
    youtube.AddSrc()->nodevalue = QStringLiteral("dQw4w9WgXcQ");
    Tbutxt bubble;
    bubble.content = QStringLiteral("Hello");
    bubble.size = 14;
    bubble.action->url = QStringLiteral("https://example.org");
    Tgal gallery;

    MobileEdition edition(mobile(), 800, 1000, StopToken());
    edition.AddElement(picture, 3, 2, 1, work);
    edition.AddElement(missing, 3, 2, 2, work);
    edition.AddElement(youtube, 4, 3, 1, work);
    edition.AddElement(bubble, 4, 3, 2, work);
    edition.AddElement(gallery, 4, 3, 3, work);
    edition.FinishElements();

    TMbutton buttons;
    buttons.LoadFromFile(mobile() + "data/buttons.xml");
    ASSERT_EQ(buttons.Count(), 2);
    const TMbutton* first = buttons.Button(0);
    EXPECT_EQ(first->image(), QStringLiteral("content/images/Image_2_1.png"));
    EXPECT_TRUE(QFileInfo::exists(mobile() + "content/images/Image_2_1.png"));
    EXPECT_EQ(QList<int>({first->page(), first->pagewidth(), first->pageheight(), first->x(), first->y(),
                          first->width(), first->height()}),
              QList<int>({3, 800, 1000, 10, 20, 40, 30}));
    EXPECT_EQ(buttons.Button(1)->image(), QStringLiteral("files/elements/gone.png"))
        << "a missing file keeps its reference";

    TMvideo videos;
    videos.LoadFromFile(mobile() + "data/videos.xml");
    ASSERT_EQ(videos.Count(), 1);
    EXPECT_EQ(videos.Video(0)->youtubeId(), QStringLiteral("dQw4w9WgXcQ"));

    TMtext texts;
    texts.LoadFromFile(mobile() + "data/texts.xml");
    ASSERT_EQ(texts.Count(), 1);
    EXPECT_EQ(texts.Text(0)->content(), QStringLiteral("Hello"));
    EXPECT_EQ(texts.Text(0)->fontSize(), 14);
    EXPECT_EQ(texts.Text(0)->destination(), QStringLiteral("https://example.org"));
    EXPECT_TRUE(QFileInfo::exists(mobile() + "data/sounds.xml"));
}

// The reader archive of the test's own installation folder.
class MobileFinishTest : public MobileEditionTest {
protected:
    void SetUp() override
    {
        MobileEditionTest::SetUp();
        const QString app = root() + "app/";
        test::writeText(root() + "reader/index.html", "<html>reader</html>");
        QDir().mkpath(app);
        WriteZip(app + "mo.dll", FolderEntries(root() + "reader/", true), ZipCompression::Deflate9);
        qputenv("LEAFLINE_APPDIR", app.toUtf8());
        paths::initialize(binDir());
    }
};

TEST_F(MobileFinishTest, BookInformationBookmarksContentsAndTokens)
{
    TProject project;
    project.book->pagewidth = 1131;
    project.book->pageheight = 1600;
    project.book->title = QStringLiteral("Sample");
    for (const int page : {0, 5}) {
        Tbookmark* mark = project.Bookmarks->AddBookmark();
        mark->title = QStringLiteral("at %1").arg(page);
        mark->page = page;
    }
    test::writeText(root() + "work/files/data/toc.xml", "<contents><content page=\"2\" title=\"Two\"/></contents>");
    TMpages().SaveToFile(mobile() + "data/pages.xml");

    FinishMobileEdition(project, mobile(), root() + "work/files/data/toc.xml");
    EXPECT_EQ(test::readText(mobile() + "index.html"), QStringLiteral("<html>reader</html>"));
    TMbookinfo info;
    info.LoadFromFile(mobile() + "data/bookinfo.xml");
    EXPECT_EQ(info.pageWidth(), 1131);
    EXPECT_EQ(info.title(), QStringLiteral("Sample"));
    EXPECT_EQ(info.ab(), MobileCheckToken(1131, 1600, "bookinfo"));
    EXPECT_EQ(info.password(), QString()) << "the password is not in use";
    EXPECT_TRUE(info.leftmenu->toc->visible());
    EXPECT_EQ(info.bottommenu->next->icon(), QStringLiteral("content/images/btnNextPage.png"));
    TMpages pages;
    pages.LoadFromFile(mobile() + "data/pages.xml");
    EXPECT_EQ(pages.ab(), MobileCheckToken(1131, 1600, "pages"));
    TMSsounds sounds;
    sounds.LoadFromFile(mobile() + "data/sounds.xml");
    EXPECT_EQ(sounds.ab(), MobileCheckToken(1131, 1600, "sounds"));
    Tbookmarks marks;
    marks.LoadFromFile(mobile() + "data/bookmarks.xml");
    ASSERT_EQ(marks.Count(), 2);
    EXPECT_EQ(marks.Bookmark(0)->page(), 1);
    EXPECT_EQ(marks.Bookmark(1)->page(), 6);
    EXPECT_TRUE(test::readText(mobile() + "data/contents.xml").contains("Two"));
    EXPECT_TRUE(test::readText(mobile() + "data/bookdata.js").contains("data/bookinfo.xml"));

    project.UsePSW = true;
    project.PSW = QStringLiteral("open sesame");
    FinishMobileEdition(project, mobile(), root() + "work/files/data/toc.xml");
    info.LoadFromFile(mobile() + "data/bookinfo.xml");
    EXPECT_TRUE(IsProtectedBookPassword(info.password()));
    EXPECT_TRUE(BookPasswordMatches(info.password(), QStringLiteral("open sesame")));
    EXPECT_FALSE(test::readText(mobile() + "data/bookinfo.xml").contains("sesame"));
}

} // namespace
