// Publishing real imports: the bundled sample document (six pages with an outline) imported
// by the PDF import worker, then published in every format, and the command line's publish.
#include "PublishTestSupport.h"
#include "formats/TailContainer.h"
#include "foundation/FileUtils.h"
#include "foundation/ZipArchive.h"
#include "import/ImportJob.h"
#include "import/QuickImportFiles.h"
#include "import/ThreadImport.h"
#include "model/MobileProj.h"
#include "publish/MobileRendition.h"
#include "publish/PagePicture.h"
#include "publish/PublishThread.h"
#include "support/TestEnv.h"
#include "workspace/ImportCommand.h"

#include <QImageReader>
#include <QProcess>

using namespace leafline;

namespace {

// Runs the import and publish threads to their end inside a temporary folder, then checks the
// files they leave there. The fixture imports the sample into one project, which the first test
// publishes in one format after another. The batch and quick test starts from projects of its own,
// so the publishing thread has to do the importing. The last test runs the command line program as
// a separate process and judges it by exit code, messages and output files.
QString samplePdf() { return QStringLiteral(LEAFLINE_SOURCE_DIR "/appdata/data/samples/sample.pdf"); }

class PublishSampleTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        test::TempFolderTest::SetUp();
        ImportJob job;
        job.project = &project;
        // Files, languages and passwords are parallel lists: entry 0 of each belongs to the
        // sample.
        job.Files = {samplePdf()};
        job.Languages = {"en"};
        job.Passwords = {""};
        job.ImportId = "{11111111-2222-3333-4444-555555555555}";
        job.Notify = false;
        TImportThread import(job);
        import.start();
        import.wait();
        // The count is read only after wait(), when the import thread no longer works on the
        // project. A fatal failure here makes GoogleTest skip the test body, so no test runs on a
        // half-filled project.
        ASSERT_EQ(project.TotalPageCount(), 6);
    }

    // Publishes the fixture's project and blocks until the worker has finished. The returned path
    // is joined directly with relative names, so callers rely on it ending in a separator.
    QString publish(PublishFormat format, bool mobile, bool zip = false)
    {
        PublishRequest r;
        r.outputFolder = root() + "out";
        r.outputName = QStringLiteral("Sample");
        r.format = format;
        r.mobileSupport = mobile;
        r.compress = zip;
        TPublishThread worker(r, project);
        worker.start();
        worker.wait();
        // This has to be EXPECT: the ASSERT macros return without a value, which does not compile
        // in a function returning QString.
        EXPECT_TRUE(worker.succeeded()) << worker.errorString().toStdString();
        return worker.OutputPath();
    }

    // GoogleTest builds a new fixture for each test, so changes to the project never carry over
    // from one test to another.
    TProject project;
};

TEST_F(PublishSampleTest, EveryFormatOfARealImport)
{
    // HTML edition: page files under their published names, the output-name picture.
    QString out = publish(PublishFormat::Html, false);
    EXPECT_TRUE(QFileInfo::exists(out + "files/pages/en/high/page0001.swf"));
    EXPECT_TRUE(QFileInfo::exists(out + "files/pages/en/low/page0006.swf"));
    EXPECT_TRUE(QFileInfo::exists(out + "Sample.jpg"));
    EXPECT_FALSE(test::readText(out + "files/data/toc.xml").isEmpty());
    // The next run uses the same output name, so files left here could satisfy its checks.
    DeleteFolder(out);

    // With the HTML5 edition: "page1" names, renditions by the two-stage rule.
    out = publish(PublishFormat::Html, true, true);
    EXPECT_TRUE(QFileInfo::exists(out + "files/pages/en/low/page1.swf"));
    // The expected size takes two steps: the source is first fitted to kSwfPictureSide, then each
    // rendition is computed from that result and not from the source. Rounding twice can differ by
    // a pixel from scaling once.
    const QSize drawn = FitLongerSide(LoadSourcePicture(out + "files/pages/en/low/page1.swf").size(), kSwfPictureSide);
    for (const RenditionKind& kind : kRenditions)
        EXPECT_EQ(QImageReader(out + "mobile/content/" + kind.folder + "/page1.jpg").size(),
                  RenditionSize(drawn, kind.longerSide))
            << kind.folder;
    TMpages pages;
    pages.LoadFromFile(out + "mobile/data/pages.xml");
    EXPECT_EQ(pages.Count(), 6);
    EXPECT_TRUE(test::readText(out + "mobile/data/contents.xml").contains("content"));
    EXPECT_TRUE(QFileInfo::exists(out + "Sample.zip"));
    // Merged channels let the single readAll() below show the script's error output too.
    QProcess browser;
    browser.setProcessChannelMode(QProcess::MergedChannels);
    browser.start("node", {sourceDir() + "tests/publish/browser/open_publication.mjs", out});
    // Also false when node could not be started, so the exit code is read only from a process that
    // ran.
    ASSERT_TRUE(browser.waitForFinished(180000));
    EXPECT_EQ(browser.exitCode(), 0) << browser.readAll().toStdString();
    DeleteFolder(out);

    // One-file formats carry the same book folder.
    const struct {
        PublishFormat format;
        const char* file;
    } packaged[] = {{PublishFormat::Swf, "Sample.swf"},
                    {PublishFormat::Exe, "Sample.exe"},
                    {PublishFormat::Saver, "Sample.scr"},
                    {PublishFormat::App, "Sample.app/Contents/Resource/movie.swf"}};
    for (const auto& p : packaged) {
        out = publish(p.format, false);
        QByteArray swf = test::readBytes(out + p.file);
        // The projector formats wrap the movie, so it is taken out first; the other two are read
        // as they are. A missing payload is replaced by a default one instead of being
        // dereferenced.
        if (p.format == PublishFormat::Exe || p.format == PublishFormat::Saver)
            swf = ReadProjectorPayload(swf).value_or(ProjectorPayload{}).swf;
        const auto zip = TakeTail(swf, true);
        ASSERT_TRUE(zip.has_value()) << p.file;
        const QString folder = root() + "unpacked/";
        // All four formats unpack into this folder, so it is emptied before each one.
        DeleteFolder(folder);
        ExtractZipData(*zip, folder);
        EXPECT_TRUE(QFileInfo::exists(folder + "files/pages/en/high/page0001.swf")) << p.file;
        EXPECT_TRUE(QFileInfo::exists(folder + "book.xml")) << p.file;
        DeleteFolder(out);
    }
}

TEST_F(PublishSampleTest, BatchAndQuickProjectsImportBeforePublishing)
{
    // A batch: the sample's first two pages and a picture, into an empty book.
    test::writePicture(root() + "photo.png", {640, 480});
    TProject empty;
    PublishRequest batch;
    batch.outputFolder = root() + "out";
    batch.outputName = QStringLiteral("Batch");
    batch.batch = true;
    // The third name is never created on disk, yet the batch must still succeed.
    batch.batchFiles = {samplePdf(), root() + "photo.png", root() + "no-extension"};
    batch.batchRanges = {"1-2", "all", "all"};
    batch.batchPasswords = {"", "", ""};
    TPublishThread batchWorker(batch, empty);
    batchWorker.start();
    batchWorker.wait();
    ASSERT_TRUE(batchWorker.succeeded()) << batchWorker.errorString().toStdString();
    TBook book;
    book.LoadFromFile(root() + "out/Batch/book.xml");
    // Two pages from range "1-2", one from the picture and none from the absent file make 3.
    EXPECT_EQ(book.PageCount(), 3);
    // The picture comes after the two PDF pages, so it is page 3; either image type is accepted.
    EXPECT_TRUE(QFileInfo::exists(root() + "out/Batch/files/pages/en/low/page0003.png") ||
                QFileInfo::exists(root() + "out/Batch/files/pages/en/low/page0003.jpg"));

    // A quick project: its documents are imported from the lists it left.
    TProject quick;
    quick.IsQuick = true;
    // The lists must be in place before the worker starts, since it imports from them.
    WriteQuickImportFiles(paths::FilesDir(true) + "other/", {{samplePdf()}, {"en"}, {""}});
    PublishRequest request;
    request.outputFolder = root() + "out";
    request.outputName = QStringLiteral("Quick");
    TPublishThread quickWorker(request, quick);
    // Connected before start(), or early signals would be missed.
    const test::WorkerSpies quickSpies(quickWorker);
    quickWorker.start();
    quickWorker.wait();
    ASSERT_TRUE(quickWorker.succeeded()) << quickWorker.errorString().toStdString();
    EXPECT_GE(quickSpies.progress.size(), 6); // the import's pages count on the publication's bar
    // The same book object is loaded again: 6 pages, not 9, means loading replaces the earlier
    // content.
    book.LoadFromFile(root() + "out/Quick/book.xml");
    EXPECT_EQ(book.PageCount(), 6);
    EXPECT_FALSE(QFileInfo::exists(root() + "out/Quick/files/other/name.dat"));

    // Without its lists a quick project cannot be completed: nothing is published.
    QFile::remove(paths::FilesDir(true) + "other/name.dat");
    request.outputName = QStringLiteral("Broken");
    TPublishThread broken(request, quick);
    broken.start();
    broken.wait();
    EXPECT_FALSE(broken.succeeded());
    EXPECT_FALSE(QFileInfo::exists(root() + "out/Broken/book.xml"));
}

TEST_F(PublishSampleTest, CommandLinePublishesTheSample)
{
    const struct {
        QStringList args;
        int code;
        const char* expect; // a file of the book, or a text of the message
    } cases[] = {
        {{"publish", samplePdf(), "-o", root() + "cli/book", "--mobile"}, 0, "cli/book/mobile/data/pages.xml"},
        {{"publish", root() + "missing.pdf", "-o", root() + "cli/x"}, 2, "cannot read the source"},
        {{"publish", samplePdf(), "-o", root() + "plain/sub"}, 1, "Cannot write into the output folder"},
        {{"publish", root() + "Sample.ll", "-o", root() + "cli/again"}, 0, "cli/again/book.xml"},
    };
    // No folder can be created beneath a regular file, which is what makes the "plain/sub" case
    // end with code 1.
    test::writeText(root() + "plain", "a file, not a folder");
    // A project file made by the command line's import is published as it was saved.
    ImportCommandOptions project;
    // This local hides the fixture's project, which the test does not use.
    project.sources = {samplePdf()};
    project.output = root() + "Sample.ll";
    // Both ends count, so 2-5 gives the 4 pages expected at the end.
    project.range = "2-5";
    // Takes the command's output away from the test log; the temporary file vanishes when closed.
    FILE* sink = std::tmpfile();
    ASSERT_TRUE(RunImportCommand(project, sink).ok);
    std::fclose(sink);
    for (const auto& c : cases) {
        QProcess cli;
        cli.start(binDir() + "leafline-cli", c.args);
        ASSERT_TRUE(cli.waitForFinished(300000));
        // Both streams are joined, so a case does not depend on which one carries the message.
        const QString messages = QString::fromUtf8(cli.readAllStandardError() + cli.readAllStandardOutput());
        EXPECT_EQ(cli.exitCode(), c.code) << messages.toStdString();
        if (c.code == 0)
            EXPECT_TRUE(QFileInfo::exists(root() + c.expect)) << c.expect;
        else
            EXPECT_TRUE(messages.contains(QLatin1String(c.expect))) << messages.toStdString();
    }
    TBook again;
    again.LoadFromFile(root() + "cli/again/book.xml");
    EXPECT_EQ(again.PageCount(), 4) << "the pages the project holds";
}

} // namespace
