// Preparing the preview's HTML5 edition in the working folder: pages from the page pictures
// of the folder itself, texts for the search, the items, the reader unpacked once, and a second
// preview without changes that prepares nothing again.
#include "workspace/PreviewThread.h"
#include "../publish/PublishTestSupport.h"
#include "foundation/PathGetter.h"
#include "model/MainProject.h"
#include "model/MobileProj.h"
#include "support/TestEnv.h"
#include "support/WorkerSpies.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Builds a three-page project in the shared working folder, runs TPreviewThread over it and reads
// back the files it writes under mobile/. Pages without a picture to show drop out of pages.xml,
// while the remaining ones keep their numbers from the book. Further runs over the same folder
// show when an earlier result is reused and when it is prepared again, each with a worker of its
// own. The folder outlives the workers, so it is cleared after each test.
class PreviewThreadTest : public test::TempFolderTest {
protected:
    void TearDown() override { paths::ClearWorkDir(); }

    // Three pages as the imports leave them: an SWF page with its rendering and text (after a
    // sharp SWF without rendering), an SWF page with nothing usable, and a picture page with a
    // text element.
    void makeProject(TProject& project)
    {
        const QString work = paths::WorkDir();
        const QString low = work + "files/pages/en/low/";
        test::writeText(work + "files/pages/en/high/a.swf", "FWS");
        test::writeText(low + "a.swf", "FWS");
        test::writePicture(low + "a.png", {300, 400}, Qt::red);
        test::writeText(low + "a.txt", "first <page> text");
        test::writePicture(work + "files/images/en/low/a.jpg", {150, 200});
        // There is no picture, text or thumbnail beside b.swf. A later test adds b.png, which is
        // enough to make this page usable.
        test::writeText(low + "b.swf", "FWS");
        test::writePicture(low + "c.jpg", {300, 400}, Qt::blue);

        TBook& book = *project.book;
        book.pagewidth = 300;
        book.pageheight = 400;
        Tchapter* chapter = book.AddChapter();
        // Adds a page whose first element is an image with the given sources, in the given order,
        // all for the language "en".
        auto page = [&](std::initializer_list<std::pair<const char*, double>> sources) {
            auto* img = new Timg;
            for (const auto& [file, scale] : sources) {
                Tsrc* src = img->AddSrc();
                src->lang = QStringLiteral("en");
                src->scale = scale;
                src->nodevalue = QString::fromLatin1(file);
            }
            Tpage* p = chapter->AddPage();
            p->AddElement(img);
            return p;
        };
        // The stored paths use backslashes; the references in pages.xml are expected with forward
        // slashes.
        page({{"files\\pages\\en\\high\\a.swf", 1.1}, {"files\\pages\\en\\low\\a.swf", 0}});
        page({{"files\\pages\\en\\low\\b.swf", 0}});
        Tpage* third = page({{"files\\pages\\en\\low\\c.jpg", 0}});
        auto* text = new Ttxt;
        text->content = QStringLiteral("Hello");
        third->AddElement(text);
        // Bookmark pages count from 0 here, so 2 is the third page and comes out as page="3" in
        // bookmarks.xml.
        project.Bookmarks->AddBookmark()->page = 2;
    }

    static QDateTime modified(const QString& file) { return QFileInfo(file).lastModified(); }
};

} // namespace

TEST_F(PreviewThreadTest, PagesWithoutAUsableSourceAreLeftOutAndTheRestIsServedInPlace)
{
    TProject project;
    makeProject(project);
    const QString mobile = paths::WorkDir() + "mobile/";
    TPreviewThread worker(project, paths::WorkDir());
    test::WorkerSpies spies(worker);
    runToEnd(worker);
    ASSERT_TRUE(worker.succeeded()) << worker.errorString().toStdString();
    EXPECT_TRUE(worker.unpackedReader());
    EXPECT_TRUE(QFileInfo::exists(mobile + "index.html"));

    TMpages pages;
    pages.LoadFromFile(mobile + "data/pages.xml");
    // The page with b.swf is left out, so index 1 below is the third page of the book.
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages.Page(0)->id(), 1);
    EXPECT_TRUE(pages.Page(0)->shadow());
    // The first source, high/a.swf, has no rendering beside it, so the picture comes from the
    // second one. The path is relative to mobile/, hence the "../".
    EXPECT_EQ(pages.Page(0)->source(), QStringLiteral("../files/pages/en/low/a.png"));
    EXPECT_EQ(pages.Page(0)->medium(), QStringLiteral("../files/pages/en/low/a.png"));
    EXPECT_EQ(pages.Page(0)->thumb(), QStringLiteral("../files/images/en/low/a.jpg"));
    EXPECT_EQ(pages.Page(1)->source(), QStringLiteral("../files/pages/en/low/c.jpg"));
    EXPECT_FALSE(pages.ab().isEmpty()) << "the check token is set";
    // Every reference stays inside the working folder.
    for (int i = 0; i < pages.Count(); ++i)
        EXPECT_TRUE(QFileInfo::exists(mobile + pages.Page(i)->source()));
    EXPECT_FALSE(QFileInfo::exists(mobile + "content/pages")) << "no renditions are drawn";

    TMeBook search;
    search.LoadFromFile(mobile + "data/search.xml");
    // Only a.txt exists, so only page 1 can be searched.
    ASSERT_EQ(search.Count(), 1);
    EXPECT_EQ(search.SearchPage(0)->pageNumber(), 1);
    // The angle brackets must survive being written to XML and read back.
    EXPECT_EQ(search.SearchPage(0)->text->nodevalue(), QStringLiteral("first <page> text"));

    TMtext texts;
    texts.LoadFromFile(mobile + "data/texts.xml");
    ASSERT_EQ(texts.Count(), 1);
    EXPECT_EQ(texts.Text(0)->page(), 3) << "the page's number in the book";
    for (const char* file : {"bookinfo.xml", "bookmarks.xml", "buttons.xml", "videos.xml"})
        EXPECT_TRUE(QFileInfo::exists(mobile + "data/" + file)) << file;
    EXPECT_TRUE(test::readText(mobile + "data/bookmarks.xml").contains("page=\"3\""));
    // Fatal, because last() must not be called on an empty list.
    ASSERT_FALSE(spies.steps().isEmpty());
    EXPECT_EQ(spies.steps().last().first, 100);
}

TEST_F(PreviewThreadTest, ASecondPreviewPreparesNothingTwiceAndNeverUnpacksTheReaderAgain)
{
    TProject project;
    makeProject(project);
    const QString mobile = paths::WorkDir() + "mobile/";
    {
        // The block ends the first worker before the second one starts, so only what lies in the
        // folder can carry over.
        TPreviewThread first(project, paths::WorkDir());
        runToEnd(first);
        ASSERT_TRUE(first.succeeded());
    }
    // Taken before the second run; an unchanged time afterwards shows that the file was not
    // written again.
    const QDateTime pagesWritten = modified(mobile + "data/pages.xml");
    test::writeText(mobile + "index.html", "kept"); // a reader that must not be unpacked again

    TPreviewThread second(project, paths::WorkDir());
    runToEnd(second);
    ASSERT_TRUE(second.succeeded());
    EXPECT_TRUE(second.reusedPrevious());
    EXPECT_FALSE(second.unpackedReader());
    EXPECT_EQ(modified(mobile + "data/pages.xml"), pagesWritten);

    // The missing rendering appears: the pages are prepared again, the reader stays.
    test::writePicture(paths::WorkDir() + "files/pages/en/low/b.png", {300, 400});
    TPreviewThread third(project, paths::WorkDir());
    runToEnd(third);
    ASSERT_TRUE(third.succeeded());
    EXPECT_FALSE(third.reusedPrevious());
    EXPECT_FALSE(third.unpackedReader());
    EXPECT_EQ(test::readText(mobile + "index.html"), QStringLiteral("kept"));
    TMpages pages;
    pages.LoadFromFile(mobile + "data/pages.xml");
    // With b.png in place all three pages have a picture.
    EXPECT_EQ(pages.Count(), 3);

    // A change of the project's settings counts too.
    project.book->title = QStringLiteral("Another title");
    TPreviewThread fourth(project, paths::WorkDir());
    runToEnd(fourth);
    EXPECT_FALSE(fourth.reusedPrevious());
    EXPECT_TRUE(test::readText(mobile + "data/bookinfo.xml").contains("Another title"));
}

TEST_F(PreviewThreadTest, AStoppedPreparationLeavesNoStampBehind)
{
    TProject project;
    makeProject(project);
    TPreviewThread worker(project, paths::WorkDir());
    // The stop comes before the run starts, so the request has to last until the worker begins.
    worker.stop();
    runToEnd(worker);
    EXPECT_FALSE(worker.succeeded());
    TPreviewThread again(project, paths::WorkDir());
    runToEnd(again);
    EXPECT_TRUE(again.succeeded());
    // A stamp left by the stopped run would make this one report reuse of a preview that was never
    // finished.
    EXPECT_FALSE(again.reusedPrevious());
}
