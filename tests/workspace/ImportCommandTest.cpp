// leafline-cli import: sources become a project file made by a real import, which opens
// again as the same book.
#include "workspace/ImportCommand.h"

#include "import/ImportTestSupport.h"
#include "storage/StorageTestSupport.h"
#include "support/TestEnv.h"

#include "foundation/PathGetter.h"
#include "model/Contents.h"
#include "model/MainProject.h"
#include "storage/LoadProjectThread.h"

#include <QProcess>

namespace leafline {
namespace {

// Checks the import in two ways: by starting the command line program as its own process and
// reading its exit code and streams, or by calling RunImportCommand in this process with a
// temporary file as its stream. A successful import is then judged by loading the saved project
// and looking at the book, the thumbnails and the contents file. Loading goes through the shared
// working folder and clears it first, so paths taken from WorkDir() belong to the project opened
// last. Sources and saved projects lie under root().
class ImportCommandTest : public test::TempFolderTest {
protected:
    // The two streams are kept apart because it matters where a text lands: the page count and the
    // help go to out, the progress and the error messages to err.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // The real program, as a user runs it.
    Run cli(const QStringList& arguments)
    {
        QProcess process;
        process.setProgram(binDir() + QStringLiteral("leafline-cli"));
        process.setArguments(arguments);
        process.start();
        // The limit is ten minutes, in milliseconds. The failure is only recorded, because a fatal
        // ASSERT cannot be used in a function that returns a value, so the caller still gets a Run
        // whose exit code means little. QProcess kills a program that is still running when it is
        // destroyed.
        if (!process.waitForFinished(600000))
            ADD_FAILURE() << "leafline-cli did not end";
        return Run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
    }

    // Opens a project file in a fresh working folder; thumbnails: those the opening announced.
    std::unique_ptr<TProject> open(const QString& file, QStringList* thumbnails = nullptr)
    {
        // Cleared before the loader runs, so that files found there afterwards come from this
        // opening and not from an earlier project.
        paths::ClearWorkDir();
        auto project = std::make_unique<TProject>();
        TLoadProjectThread loader(file, false, project.get());
        // Attached before the run, or thumbnails announced early would be missed.
        const test::BookWorkerSpies spies(loader);
        runToEnd(loader);
        // A failed load does not end the test here: the project is returned all the same, and the
        // caller's checks go on with whatever was loaded.
        EXPECT_TRUE(loader.succeeded()) << loader.errorString().toStdString();
        // Handed out now because the spies and the loader end with this call.
        if (thumbnails)
            *thumbnails = spies.thumbnailList();
        return project;
    }
};

TEST_F(ImportCommandTest, APdfBecomesAProjectFileThatOpensAsTheImportedBook)
{
    const QString pdf = root() + QStringLiteral("Annual Report.pdf");
    // Seven pages with an outline: Start on page 1 with Detail on page 2 below it, and Beyond on
    // page 7, which lies outside the range 1-5 asked for below.
    test::MakeTextPdf(
        pdf, 7, QSizeF(612, 792),
        {{QStringLiteral("Start"), 1, {{QStringLiteral("Detail"), 2, {}}}}, {QStringLiteral("Beyond"), 7, {}}});
    // The test does not create the out folder itself, so the run has to provide it for the project
    // file and the cover.
    const QString file = root() + QStringLiteral("out/Report.ll");
    const Run run = cli({QStringLiteral("import"), pdf, QStringLiteral("-o"), file, QStringLiteral("--range"),
                         QStringLiteral("1-5"), QStringLiteral("--quality"), QStringLiteral("60")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("5 pages"))) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("100%"))) << "progress on the terminal";
    EXPECT_TRUE(QFileInfo(root() + QStringLiteral("out/Report.jpg")).isFile()) << "the cover beside the file";

    QStringList thumbnails;
    const std::unique_ptr<TProject> project = open(file, &thumbnails);
    const TBookEx& book = *project->book;
    EXPECT_EQ(test::ChapterLayout(book), (QList<int>{2, 2, 1}));
    // The page keeps the document's proportions at a height of 1600: 612 x 1600 / 792 = 1236.4,
    // which becomes 1236.
    EXPECT_EQ(book.pagewidth(), 1236);
    EXPECT_EQ(book.pageheight(), 1600);
    // The name comes from the source, Annual Report.pdf, and not from the output file, Report.ll.
    EXPECT_EQ(project->DefaultName(), QStringLiteral("Annual Report"));
    EXPECT_EQ(project->Langs(), QStringLiteral("en"));
    const QString work = paths::WorkDir();
    for (int p = 0; p < book.PageCount(); ++p) {
        const Timg* image = book.PageAt(p)->ItemAs<Timg>(0);
        // Pages from a PDF have file type 1; the tests with pictures expect 0 for theirs.
        EXPECT_EQ(image->filetype(), 1);
        // Fatal, because the loop below reads sources 0 and 1 by index.
        ASSERT_EQ(image->Count(), 2);
        for (int s = 0; s < 2; ++s) {
            const QString source = image->Src(s)->nodevalue();
            EXPECT_TRUE(source.startsWith(work + QStringLiteral("files/pages/en/"))) << source.toStdString();
            EXPECT_TRUE(QFileInfo(source).isFile()) << source.toStdString();
        }
    }
    EXPECT_EQ(thumbnails.size(), 5);
    for (const QString& thumbnail : thumbnails)
        EXPECT_TRUE(QFileInfo(thumbnail).isFile()) << thumbnail.toStdString();
    // The outline joined the contents; the entry for a page not imported did not.
    Tcontent contents;
    contents.LoadFromFile(work + QStringLiteral("files/data/toc.xml"));
    // Count covers the top level only: Detail hangs below Start and is reached through
    // Entry(0)->Entry(0).
    ASSERT_EQ(contents.Count(), 1);
    EXPECT_EQ(contents.Entry(0)->title(), QStringLiteral("Start"));
    EXPECT_EQ(contents.Entry(0)->Entry(0)->page(), 2);
    // Every page's text came along for the search index.
    EXPECT_TRUE(test::readFile(work + QStringLiteral("files/pages/en/low/") +
                               QFileInfo(book.PageAt(2)->ItemAs<Timg>(0)->Src(1)->nodevalue()).completeBaseName() +
                               QStringLiteral(".txt"))
                    .contains("Leafline page 3"));
}

TEST_F(ImportCommandTest, PicturesBecomeAProjectThroughTheSameSteps)
{
    QStringList pictures;
    for (int i = 0; i < 3; ++i) {
        // The base names shot0, shot1 and shot2 matter, since they come back as the titles in the
        // contents.
        pictures << root() + QStringLiteral("shot%1.png").arg(i);
        test::writePicture(pictures.last(), 400 + 100 * i, 300);
    }
    ImportCommandOptions options;
    options.sources = pictures;
    options.output = root() + QStringLiteral("Shots.ll");
    // An unnamed file that vanishes when it is closed, so the import's messages do not mix with
    // the test output. It must stay open until RunImportCommand has returned.
    FILE* sink = std::tmpfile();
    const ImportCommandResult result = RunImportCommand(options, sink);
    std::fclose(sink);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.pages, 3);

    const std::unique_ptr<TProject> project = open(options.output);
    EXPECT_EQ(test::ChapterLayout(*project->book), (QList<int>{2, 1}));
    EXPECT_EQ(project->book->PageAt(2)->ItemAs<Timg>(0)->filetype(), 0);
    Tcontent contents;
    contents.LoadFromFile(paths::WorkDir() + QStringLiteral("files/data/toc.xml"));
    // Pictures bring no outline, so each gets an entry of its own, titled with its base name and
    // pointing at its page.
    ASSERT_EQ(contents.Count(), 3);
    EXPECT_EQ(contents.Entry(1)->title(), QStringLiteral("shot1"));
    EXPECT_EQ(contents.Entry(2)->page(), 3);
}

TEST_F(ImportCommandTest, DocumentsAndRunsOfPicturesAreImportedInTurnIntoOneBook)
{
    const QString first = root() + QStringLiteral("first.pdf");
    const QString second = root() + QStringLiteral("second.pdf");
    // Outline pages count within their own document: Opening is on page 2 of the first, Closing on
    // page 1 of the second.
    test::MakeTextPdf(first, 3, QSizeF(612, 792), {{QStringLiteral("Opening"), 2, {}}});
    test::MakeTextPdf(second, 2, QSizeF(612, 792), {{QStringLiteral("Closing"), 1, {}}});
    const QString photo = root() + QStringLiteral("photo.jpg");
    const QString chart = root() + QStringLiteral("chart.png");
    test::writePicture(photo, 300, 200);
    test::writePicture(chart, 300, 200);
    ImportCommandOptions options;
    // The two pictures stand next to each other and form one run between the documents. The book
    // should have 3 + 1 + 1 + 2 = 7 pages in this order.
    options.sources = {first, photo, chart, second};
    options.output = root() + QStringLiteral("Mixed.ll");
    FILE* sink = std::tmpfile();
    const ImportCommandResult result = RunImportCommand(options, sink);
    std::fclose(sink);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.pages, 7);

    const std::unique_ptr<TProject> project = open(options.output);
    const TBookEx& book = *project->book;
    // Each import appended its pages and rebalanced the chapters.
    EXPECT_EQ(test::ChapterLayout(book), (QList<int>{2, 4, 1}));
    const QList<int> kinds = {1, 1, 1, 0, 0, 1, 1};
    for (int p = 0; p < kinds.size(); ++p)
        EXPECT_EQ(book.PageAt(p)->ItemAs<Timg>(0)->filetype(), kinds[p]) << "page " << p + 1;
    // Index 5 is page 6, the first one after the three pages of first.pdf and the two pictures.
    EXPECT_TRUE(book.PageAt(5)->ItemAs<Timg>(0)->Src(0)->nodevalue().contains(QStringLiteral("second_1_")));
    Tcontent contents;
    contents.LoadFromFile(paths::WorkDir() + QStringLiteral("files/data/toc.xml"));
    QStringList entries;
    for (int i = 0; i < contents.Count(); ++i)
        entries << contents.Entry(i)->title() + u'@' + QString::number(contents.Entry(i)->page());
    // Entries are shifted by the pages already in the book: Closing, page 1 of its document, lands
    // on 5 + 1 = 6, while Opening stays on 2.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Opening@2"), QStringLiteral("photo@4"), QStringLiteral("chart@5"),
                                    QStringLiteral("Closing@6")}));
}

TEST_F(ImportCommandTest, AStopEndsTheImportAndSavesNothing)
{
    const QString pdf = root() + QStringLiteral("long.pdf");
    test::MakeTextPdf(pdf, 8);
    ImportCommandOptions options;
    options.sources = {pdf};
    options.output = root() + QStringLiteral("Stopped.ll");
    FILE* sink = std::tmpfile();
    // The callback answers true from the first time it is asked, so the import gets no chance to
    // finish.
    const ImportCommandResult result = RunImportCommand(options, sink, [] { return true; });
    std::fclose(sink);
    EXPECT_FALSE(result.ok);
    // A stop is not a success either, but this flag tells it apart from an error.
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(QFileInfo::exists(options.output));
    EXPECT_FALSE(QFileInfo::exists(paths::WorkDir())) << "the working folder went with the project";
}

TEST_F(ImportCommandTest, APageTheDocumentCannotDrawBecomesAWhitePageAndTheUserIsTold)
{
    const QString pdf = root() + QStringLiteral("holed.pdf");
    test::WriteFile(pdf, test::PdfWithUnreadablePage());
    const QString file = root() + QStringLiteral("Holed.ll");
    const Run run = cli({QStringLiteral("import"), pdf, QStringLiteral("-o"), file});
    // A page that cannot be drawn is only reported; the import still counts as successful.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("1 pages of the document could not be drawn")))
        << run.err.toStdString();

    QStringList thumbnails;
    const std::unique_ptr<TProject> project = open(file, &thumbnails);
    ASSERT_EQ(project->book->PageCount(), 3);
    ASSERT_EQ(thumbnails.size(), 3);
    // Counts pixels with red above 200 and green below 80. White has full red too, but its green
    // of 255 keeps it out.
    const auto redPixels = [](const QString& picture) {
        const QImage image(picture);
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80 ? 1 : 0;
        return red;
    };
    EXPECT_GT(redPixels(thumbnails[0]), 0);
    EXPECT_GT(redPixels(thumbnails[1]), 0);
    EXPECT_EQ(redPixels(thumbnails[2]), 0) << "the page that cannot be read is white";
    // Also guards the check above: a picture that failed to load has no pixels and would count
    // zero red ones, but its size could not match.
    EXPECT_EQ(QImage(thumbnails[2]).size(), QImage(thumbnails[0]).size()) << "at the document's page size";
}

TEST_F(ImportCommandTest, UnusableRequestsEndWithAMessageAndAnErrorCode)
{
    const QString pdf = root() + QStringLiteral("doc.pdf");
    test::MakeTextPdf(pdf, 2);
    const QString locked = root() + QStringLiteral("locked.pdf");
    ASSERT_TRUE(test::EncryptPdf(pdf, locked, QStringLiteral("secret"), QStringLiteral("owner")));
    test::WriteFile(root() + QStringLiteral("notes.txt"), "plain words");
    const QString damaged = root() + QStringLiteral("damaged.pdf");
    // It has the PDF header and nothing usable after it, so it must be reported as damaged,
    // whereas notes.txt is reported as not being a PDF.
    test::WriteFile(damaged, "%PDF-1.4\nnothing of a document follows\n");
    // One output path serves all the cases, which works because each failing run must leave it
    // absent.
    const QString file = root() + QStringLiteral("x.ll");
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    // Exit code 2 goes with a missing project file, a source that does not exist and a quality of
    // 0. Code 1 goes with the rest, including the malformed range, although that is an option
    // value like the quality.
    const Case cases[] = {
        {{QStringLiteral("import"), pdf}, 2, "no project file given"},
        {{QStringLiteral("import"), root() + QStringLiteral("missing.pdf"), QStringLiteral("-o"), file},
         2,
         "does not exist"},
        {{QStringLiteral("import"), pdf, QStringLiteral("-o"), file, QStringLiteral("--quality"), QStringLiteral("0")},
         2,
         "--quality"},
        {{QStringLiteral("import"), pdf, QStringLiteral("-o"), file, QStringLiteral("--range"), QStringLiteral("a,5")},
         1,
         "not a page range"},
        {{QStringLiteral("import"), pdf, root() + QStringLiteral("notes.txt"), QStringLiteral("-o"), file},
         1,
         "is not a PDF"},
        {{QStringLiteral("import"), locked, QStringLiteral("-o"), file}, 1, "needs a password"},
        {{QStringLiteral("import"), damaged, QStringLiteral("-o"), file}, 1, "is damaged"},
        {{QStringLiteral("import"), locked, QStringLiteral("-o"), file, QStringLiteral("--password"),
          QStringLiteral("wrong")},
         1,
         "password does not open"},
    };
    for (const Case& c : cases) {
        const Run run = cli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file)) << c.message;
    }

    // Has to come after the loop: this run creates the very file that the loop expects not to
    // exist.
    const Run unlocked = cli({QStringLiteral("import"), locked, QStringLiteral("-o"), file,
                              QStringLiteral("--password"), QStringLiteral("secret")});
    EXPECT_EQ(unlocked.exitCode, 0) << unlocked.err.toStdString();
    EXPECT_TRUE(QFileInfo(file).isFile());
    const Run help = cli({QStringLiteral("import"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("-o FILE")));
}

} // namespace
} // namespace leafline
