// The project lifecycle without windows: new, complete, ready, save, open, close.
#include "workspace/ProjectLifecycle.h"

#include "storage/StorageTestSupport.h"
#include "support/TestEnv.h"

#include "formats/swf/SWFStreamReader.h"
#include "formats/swf/SwfWriter.h"
#include "foundation/PathGetter.h"
#include "foundation/ZipArchive.h"
#include "model/CatalogXml.h"
#include "model/MainProject.h"
#include "model/RecentList.h"
#include "storage/LoadProjectThread.h"
#include "storage/SaveProjectThread.h"

namespace leafline {
namespace {

// An installation folder of its own, so that every file the lifecycle copies is known.
class ProjectLifecycleTest : public test::TempFolderTest {
protected:
    // The base SetUp runs first because root() is used right after it to lay out the installation
    // folder.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        const QString app = root() + QStringLiteral("app/");
        for (const char* file : {"preloader/bookcase.swf", "preloader/fancy.swf", "other/framework.swf",
                                 "langs/en/toc.xml", "snd/turn.mp3", "flags/en.png", "js/reader.js", "assets/a.png"})
            test::writeFile(app + QString::fromLatin1(file), file);
        test::writeFile(app + QStringLiteral("other/buttoncfg.xml"), "<Tbuttoncfgs/>");
        // This one has to be a real movie, because the tests read frame sizes from its resized
        // copies. Its 100 x 100 differs from each size they expect, so an unchanged copy can't
        // pass.
        test::writeFile(app + QStringLiteral("PageEditor.swf"),
                        MakeMovieSwf(100, 100, QStringLiteral("page editor"), false));
        // Each archive carries a single text file named after itself: go.dll holds go.txt with the
        // content "go". Finding that file in a working folder shows which archive was unpacked
        // there.
        for (const char* archive : {"go", "po", "mo"}) {
            const QString content = app + QStringLiteral("%1/").arg(QLatin1String(archive));
            test::writeFile(content + QStringLiteral("%1.txt").arg(QLatin1String(archive)), archive);
            WriteZip(app + QStringLiteral("%1.dll").arg(QLatin1String(archive)), FolderEntries(content, false),
                     ZipCompression::Stored);
        }
        // The variable is set before the paths are initialized, so the folder built above is
        // already in place and known by then.
        qputenv("LEAFLINE_APPDIR", app.toUtf8());
        paths::initialize(QStringLiteral(LEAFLINE_TEST_BINDIR));
    }

    // A project of three picture pages with their texts and thumbnails, as an import leaves it.
    void importPictures(TProject& project)
    {
        project.Langs = QStringLiteral("en");
        project.PageWidth = 300;
        project.PageHeight = 400;
        // The cover is 20 wider than a page, which lets the tests tell movies sized for the cover
        // from those sized for the pages.
        project.CoverWidth = 320;
        project.CoverHeight = 400;
        project.IsHardCover = true;
        // Two chapters, the first with two pages and the second with one. File names join the
        // chapter's page count and the index, so book order is p20, p21, p10. That is neither
        // ascending nor alphabetical, and a result sorted by name would show up.
        for (int c : {2, 1}) {
            Tchapter* chapter = project.book->AddChapter();
            for (int i = 0; i < c; ++i) {
                const QString picture = paths::WorkDir() + QStringLiteral("files/pages/en/low/p%1%2.jpg").arg(c).arg(i);
                test::writePicture(picture, 30, 40);
                test::writePicture(paths::WorkDir() + QStringLiteral("files/images/en/low/p%1%2.jpg").arg(c).arg(i), 15,
                                   20);
                // Dropping the four characters of ".jpg" puts the text beside its picture under
                // the same base name: p20.jpg gets p20.txt with "words 20".
                test::writeFile(picture.chopped(4) + QStringLiteral(".txt"),
                                QStringLiteral("words %1%2").arg(c).arg(i).toUtf8());
                auto* image = new Timg(chapter);
                Tsrc* src = image->AddSrc();
                src->lang = QStringLiteral("en");
                src->nodevalue = picture;
                chapter->AddPage()->AddElement(image);
            }
        }
    }

    // Runs a whole save: start the worker, wait for its end, then let the lifecycle finish it
    // under the "Family" catalog. The result goes out through finished, because the return value
    // hands the worker to the caller.
    std::unique_ptr<TSaveProjectThread> saveAs(ProjectLifecycle& lifecycle, const SaveTarget& target, bool overwrite,
                                               TCatalogXml& catalogue, bool* finished)
    {
        // Declared outside the callback so that the spies outlive it and can still be read once
        // the worker has ended.
        std::unique_ptr<test::WorkerSpies> spies;
        auto worker = lifecycle.StartSave(target.file, [&spies](TSaveProjectThread& saver) {
            spies = std::make_unique<test::WorkerSpies>(saver); // connected before it starts
        });
        // FinishSaveAs works on what the worker has done, so the run must be over before it is
        // called.
        runToEnd(*worker);
        EXPECT_EQ(spies->finished.size(), 1);
        *finished = lifecycle.FinishSaveAs(*worker, target, overwrite, QStringLiteral("Family"), &catalogue);
        return worker;
    }
};

TEST_F(ProjectLifecycleTest, ANewProjectGetsAFreshWorkingFolderAndClosingRemovesIt)
{
    ProjectLifecycle lifecycle;
    lifecycle.StartNewProject();
    // The path is kept in a variable because WorkDir() gives a different folder once the next
    // project starts.
    const QString work = paths::WorkDir();
    ASSERT_NE(lifecycle.project(), nullptr);
    EXPECT_EQ(lifecycle.project()->Preloader(), QStringLiteral("bookcase"));
    EXPECT_FALSE(lifecycle.project()->Modified());
    EXPECT_FALSE(lifecycle.ShouldAskToSave());
    for (const char* path :
         {"pages", "files/images", "files/other", "files/data", "files/search_index", "files/elements"})
        EXPECT_TRUE(QFileInfo(work + QString::fromLatin1(path)).isDir()) << path;
    EXPECT_EQ(test::readFile(work + QStringLiteral("files/gui/go.txt")), QByteArray("go"));
    EXPECT_EQ(test::readFile(work + QStringLiteral("files/plugins/po.txt")), QByteArray("po"));
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("files/data/toc.xml")).isFile());

    // No CloseProject in between: starting a new project must itself remove the folder of the one
    // it replaces.
    lifecycle.StartNewProject();
    EXPECT_NE(paths::WorkDir(), work) << "another project, another folder";
    EXPECT_FALSE(QFileInfo::exists(work));
    const QString second = paths::WorkDir();
    lifecycle.CloseProject();
    EXPECT_EQ(lifecycle.project(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(second));
}

TEST_F(ProjectLifecycleTest, CompletingTheWorkingFolderBringsThePlayerFilesOnce)
{
    ProjectLifecycle lifecycle;
    lifecycle.StartNewProject();
    TProject& project = *lifecycle.project();
    importPictures(project);
    project.Preloader = QStringLiteral("fancy");
    const QString work = paths::WorkDir();
    // Put there beforehand with content unlike the installed file's, to show that completing the
    // folder does not overwrite a framework.swf that already exists.
    test::writeFile(work + QStringLiteral("framework.swf"), "kept");

    lifecycle.CompleteWorkingFolder();
    EXPECT_EQ(test::readFile(work + QStringLiteral("book.swf")), QByteArray("preloader/fancy.swf"));
    EXPECT_EQ(test::readFile(work + QStringLiteral("framework.swf")), QByteArray("kept"));
    EXPECT_EQ(test::readFile(work + QStringLiteral("files/data/buttoncfg.xml")), QByteArray("<Tbuttoncfgs/>"));
    for (const char* path : {"files/assets/a.png", "files/langs/en/toc.xml", "files/snd/turn.mp3", "files/flags/en.png",
                             "js/reader.js", "mobile/mo.txt"})
        EXPECT_TRUE(QFileInfo(work + QString::fromLatin1(path)).isFile()) << path;
    struct Movie {
        const char* file;
        int width;
        int height;
    };
    // The single-page movies take the page or cover size as it is, and the LS ones double the
    // width: 2 x 300 = 600 for pages and 2 x 320 = 640 for covers. The height stays 400.
    for (const Movie& m : {Movie{"PageEditor.swf", 300, 400}, Movie{"LSPageEditor.swf", 600, 400},
                           Movie{"PageEditorCover.swf", 320, 400}, Movie{"LSPageEditorCover.swf", 640, 400}}) {
        int width = 0;
        int height = 0;
        GetSwfSize(work + QString::fromLatin1(m.file), width, height);
        EXPECT_EQ(QSize(width, height), QSize(m.width, m.height)) << m.file;
    }
    EXPECT_TRUE(QFileInfo(work + QStringLiteral("files/data/sounds.xml")).isFile());
    // The book stores this path with backslashes, relative to the working folder, although the
    // file itself was just found through forward slashes.
    EXPECT_EQ(project.book->Chapter(0)->bgsound(), QStringLiteral("files\\data\\sounds.xml"));

    // An unknown preloader falls back to the bookcase movie.
    QFile::remove(work + QStringLiteral("book.swf"));
    // The installation has no preloader/missing.swf. The earlier book.swf had to go first, or its
    // presence could hide whether the fallback copied anything.
    project.Preloader = QStringLiteral("missing");
    lifecycle.CompleteWorkingFolder();
    EXPECT_EQ(test::readFile(work + QStringLiteral("book.swf")), QByteArray("preloader/bookcase.swf"));
}

TEST_F(ProjectLifecycleTest, AReadyProjectHasItsBookTheStiffnessAndTheSearchIndex)
{
    ProjectLifecycle lifecycle;
    lifecycle.StartNewProject();
    TProject& project = *lifecycle.project();
    importPictures(project);
    // Pages are soft while importPictures made the cover hard, so a stiff first page can only come
    // from the cover setting.
    project.IsHardPage = false;
    lifecycle.ProjectReady(false);

    const QString work = paths::WorkDir();
    // Read back into a separate book, so the checks cover what was written to book.xml and not the
    // project in memory.
    TBook written;
    written.LoadFromFile(work + QStringLiteral("book.xml"));
    EXPECT_EQ(written.PageCount(), 3);
    EXPECT_TRUE(written.PageAt(0)->stiff()) << "covers follow the hard cover";
    // The page texts are joined in book order with a form feed between them and none after the
    // last.
    EXPECT_EQ(test::readFile(work + QStringLiteral("files/search_index/en.txt")),
              QByteArray("words 20\fwords 21\fwords 10"));
    EXPECT_TRUE(project.Modified());
    EXPECT_TRUE(lifecycle.ShouldAskToSave());
}

TEST_F(ProjectLifecycleTest, SavingToTheProjectManagerCataloguesItAndOpeningItAgainListsItFirst)
{
    TCatalogXml catalogue;
    catalogue.Open(paths::userPath(paths::UserPath::ProjectCatalogue), paths::UserDataDir(), QStringLiteral("All"));
    ProjectLifecycle lifecycle;
    lifecycle.StartNewProject();
    importPictures(*lifecycle.project());
    lifecycle.ProjectReady(false);
    ASSERT_TRUE(lifecycle.ShouldSave(false));

    // A name with the flag set and no path of its own resolves to a folder of that name under the
    // user's project folder, here project/Manual/Manual.ll.
    const SaveTarget target = ResolveSaveTarget(SaveChoice{QStringLiteral("Manual"), true, QString()});
    ASSERT_EQ(target.outcome, SaveTarget::Outcome::Ready);
    bool saved = false;
    saveAs(lifecycle, target, false, catalogue, &saved);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(lifecycle.project()->Modified());
    EXPECT_EQ(lifecycle.project()->ProjectName(), target.file);
    EXPECT_TRUE(QFileInfo(userDir() + QStringLiteral("project/Manual/Manual.ll")).isFile());
    EXPECT_TRUE(QFileInfo(userDir() + QStringLiteral("project/Manual/Manual.jpg")).isFile());
    // A second catalogue object loads the file from disk, which proves that the entry was stored
    // and not merely added to the one in memory.
    TCatalogXml written;
    written.LoadFromFile(paths::userPath(paths::UserPath::ProjectCatalogue));
    ASSERT_EQ(written.Count(), 1);
    EXPECT_EQ(written.Entry(0)->Sort(), QStringLiteral("project"));
    EXPECT_EQ(written.Entry(0)->Catalog(), QStringLiteral("Family"));
    EXPECT_EQ(written.Entry(0)->Text(), QStringLiteral("Manual"));
    EXPECT_EQ(written.Entry(0)->Path(), userDir() + QStringLiteral("project/Manual/"));
    EXPECT_EQ(written.Entry(0)->ImagePath(), userDir() + QStringLiteral("project/Manual/Manual.jpg"));

    // Saved over itself: no second catalogue entry.
    const SaveTarget again = ResolveSaveTarget(SaveChoice{QStringLiteral("Manual"), true, QString()});
    // The same choice was Ready before the first save. Now that Manual.ll exists it is reported as
    // Exists, and the save below passes overwrite as true.
    EXPECT_EQ(again.outcome, SaveTarget::Outcome::Exists);
    saveAs(lifecycle, again, true, catalogue, &saved);
    written.LoadFromFile(paths::userPath(paths::UserPath::ProjectCatalogue));
    EXPECT_EQ(written.Count(), 1);

    // Opened again (through its path without the extension), it heads the recent list.
    lifecycle.CloseProject();
    // A file that does not exist yields no worker at all, so callers must check for null before
    // running one.
    EXPECT_EQ(lifecycle.StartOpen(userDir() + QStringLiteral("project/Manual/Gone.ll"), false), nullptr);
    const QString file = ProjectLifecycle::ProjectFileFor(userDir() + QStringLiteral("project/Manual/Manual"));
    auto worker = lifecycle.StartOpen(file, false);
    ASSERT_NE(worker, nullptr);
    runToEnd(*worker);
    ASSERT_TRUE(lifecycle.FinishOpen(*worker, false));
    // Without a window, the lifecycle takes the worker's results: the working folder gets the
    // player files and the book its book.xml.
    const QString framework = paths::workPath(paths::WorkPath::FrameworkSwf, true);
    const QString bookXml = paths::workPath(paths::WorkPath::BookXml, true);
    // Both files are deleted after FinishOpen, so their presence further down can only be the work
    // of FinishBook.
    QFile::remove(framework);
    QFile::remove(bookXml);
    EXPECT_TRUE(lifecycle.FinishBook(*worker));
    EXPECT_TRUE(QFileInfo::exists(framework));
    EXPECT_TRUE(QFileInfo::exists(bookXml));
    EXPECT_EQ(lifecycle.project()->TotalPageCount(), 3);
    TTextXml recent;
    recent.LoadFromFile(paths::userPath(paths::UserPath::RecentProjects));
    // One entry after two saves, a refused opening and a successful one: Gone.ll was not listed
    // either.
    ASSERT_EQ(recent.Count(), 1) << "the same file once";
    EXPECT_EQ(recent.Entry(0)->Path(), target.file);
    EXPECT_EQ(recent.Entry(0)->Text(), QStringLiteral("Manual"));
}

TEST_F(ProjectLifecycleTest, ACancelledOrFailedOpeningLeavesNoProject)
{
    ProjectLifecycle lifecycle;
    lifecycle.StartNewProject();
    importPictures(*lifecycle.project());
    const QString file = root() + QStringLiteral("p.ll");
    auto saver = lifecycle.StartSave(file);
    runToEnd(*saver);
    ASSERT_TRUE(lifecycle.FinishSave(*saver));

    lifecycle.CloseProject();
    auto worker = lifecycle.StartOpen(file, false);
    ASSERT_NE(worker, nullptr);
    // Taken after StartOpen, since CloseProject has already removed the previous project's folder
    // and this check is about the one used for opening.
    const QString work = paths::WorkDir();
    // The worker is not run to its end here. The true flag reports a cancel, and FinishOpen must
    // then drop the project and its folder whatever the worker has reached.
    EXPECT_FALSE(lifecycle.FinishOpen(*worker, true));
    EXPECT_EQ(lifecycle.project(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(work));

    // The content begins with the signature of a ZIP entry but has no valid archive behind it, so
    // it fails while being read and not for lack of a file.
    test::writeFile(root() + QStringLiteral("broken.ll"), "PK\x03\x04 broken");
    worker = lifecycle.StartOpen(root() + QStringLiteral("broken.ll"), false);
    runToEnd(*worker);
    EXPECT_FALSE(lifecycle.FinishBook(*worker)); // nothing to take from a failed opening
    EXPECT_FALSE(lifecycle.FinishOpen(*worker, false));
    EXPECT_EQ(lifecycle.project(), nullptr);
}

TEST_F(ProjectLifecycleTest, ANewProjectFromAnotherKeepsItsSettingsButNeitherPagesNorName)
{
    ProjectLifecycle lifecycle;
    lifecycle.StartNewProject();
    importPictures(*lifecycle.project());
    lifecycle.project()->MyFont->Text = QStringLiteral("My title");
    const QString file = root() + QStringLiteral("template.ll");
    auto saver = lifecycle.StartSave(file);
    runToEnd(*saver);
    ASSERT_TRUE(lifecycle.FinishSave(*saver));

    lifecycle.CloseProject();
    // The true flag opens the file as a template: its settings are taken over, but the three saved
    // pages and the file name are not.
    auto worker = lifecycle.StartOpen(file, true);
    runToEnd(*worker);
    ASSERT_TRUE(lifecycle.FinishOpen(*worker, false));
    EXPECT_EQ(lifecycle.project()->TotalPageCount(), 0);
    EXPECT_EQ(lifecycle.project()->MyFont->Text(), QStringLiteral("My title"));
    // With an empty name the new project is not tied to template.ll.
    EXPECT_TRUE(lifecycle.project()->ProjectName().isEmpty());
}

} // namespace
} // namespace leafline
