// PDF imports with the real converter programs on PDFs made here.
#include "foundation/QelLog.h"
#include "import/QuickImportFiles.h"
#include "import/SearchIndex.h"
#include "import/ThreadImport.h"
#include "model/BookCheck.h"
#include "support/TestEnv.h"

#include "ImportTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

using namespace leafline;
using namespace leafline::test;

namespace {

// Converter programs that are still running as children of this process.
QStringList runningConverters()
{
    // Reads the process table in /proc, so it works on Linux only.
    QStringList found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString stat = QString::fromUtf8(ReadFile("/proc/" + pid + "/stat"));
        // The program name stands in parentheses and may itself contain one, so the last closing
        // parenthesis marks its end.
        const qsizetype close = stat.lastIndexOf(u')');
        if (close < 0)
            continue;
        const QString name = stat.mid(stat.indexOf(u'(') + 1, close - stat.indexOf(u'(') - 1);
        // Skips the parenthesis and the blank after it, which leaves the state first and the
        // parent's process id second. From "812 (pdfinfo) S 700 ..." come the name pdfinfo, state
        // S and parent 700. State Z is a process that has ended but has not been collected yet, so
        // it does not count as running.
        const QStringList rest = stat.mid(close + 2).split(u' ');
        if (rest.size() > 1 && rest[1] == self && rest[0] != "Z" &&
            QStringList({"qelswf", "swfrender", "pdftotext", "pdfinfo", "pdftohtml", "pdfpages"}).contains(name))
            found << name;
    }
    return found;
}

} // namespace

// Helpers for whole imports: pdf() writes a source, jobFor() describes the import and runImport()
// carries it out. The tests then look at the project, the files folder and the spies, which
// outlive the worker.
class PdfImportTest : public ImportWorkerTest {
protected:
    ImportJob jobFor(const QStringList& pdfs, const QStringList& langs = {"en"}, const QString& range = "all")
    {
        ImportJob job = newJob();
        job.Files = pdfs;
        job.Languages = langs;
        job.PageRange = range;
        // The id becomes part of the page file names, so a fresh one for each job keeps the files
        // of two imports apart.
        job.ImportId = NewId();
        return job;
    }
    static QString NewId()
    {
        // The counter is static, so ids do not repeat between the tests of one process.
        static int n = 0;
        return QStringLiteral("{TEST-%1}").arg(++n);
    }
    // Runs the import to its end; false when it did not succeed.
    bool runImport(const ImportJob& job)
    {
        TImportThread worker(job);
        // The spies must be attached before the start, or early signals would be missed. Each call
        // replaces the previous spies, so they show the last run only.
        spyOn(worker);
        worker.start();
        worker.wait();
        return worker.succeeded();
    }
    QString pdf(const QString& name, int pages, const QList<OutlineEntry>& outline = {})
    {
        const QString path = sources + name;
        MakeTextPdf(path, pages, QSizeF(612, 792), outline);
        return path;
    }
    QString indexText(const QString& lang) const
    {
        return QString::fromUtf8(ReadFile(files + "search_index/" + lang + ".txt"));
    }
};

TEST_F(PdfImportTest, FirstImportsFormFrontCoverInnerPagesAndBackCover)
{
    // The first two pages form the front cover. The back cover takes one page of an odd total and
    // two of an even one, and the rest go in between: 5 is 2 + 2 + 1, 6 is 2 + 2 + 2.
    const struct {
        int pages;
        QList<int> chapters;
    } cases[] = {{5, {2, 2, 1}}, {6, {2, 2, 2}}};
    for (const auto& c : cases) {
        // A new project for each case, since an import into a filled book is appended to it.
        TProject fresh;
        ImportJob job = jobFor({pdf(QStringLiteral("doc%1.pdf").arg(c.pages), c.pages)});
        job.project = &fresh;
        runImport(job);
        EXPECT_EQ(ChapterLayout(*fresh.book), c.chapters) << c.pages << " pages";
    }
}

TEST_F(PdfImportTest, SevenPagesThenThreeMoreMakeABookWithFilesContentsAndIndex)
{
    const QString first = pdf("Annual report.pdf", 7, {{"Intro", 1, {{"Scope", 2}}}, {"Results", 5}});
    const ImportJob job = jobFor({first});
    EXPECT_TRUE(runImport(job));

    TBook& book = *project.book;
    EXPECT_EQ(ChapterLayout(book), QList<int>({2, 4, 1}));
    EXPECT_EQ(project.DefaultName(), "Annual report");
    // The page is scaled to a height of 1600: 1600 * 612 / 792 = 1236.4, cut to 1236.
    EXPECT_EQ(QSize(book.pagewidth(), book.pageheight()), QSize(1236, 1600));
    EXPECT_EQ(book.abc(), BookCheckValue(1236, 1600));
    EXPECT_EQ(QSize(project.CoverWidth(), project.CoverHeight()), QSize(1236, 1600));
    EXPECT_EQ(project.Langs(), "en");
    EXPECT_EQ(book.searchindex(), "files\\search_index\\en.txt");

    // Page 3: its element and files.
    const PdfPageFiles page3 = PageFolders(files).pdfPage(first, 3, job.ImportId, "en");
    EXPECT_EQ(QFileInfo(page3.high).fileName(), "Annual report_3_" + job.ImportId + "_en.swf");
    // PageAt counts from 0 while the file names count from 1, so page 3 is PageAt(2).
    const Timg* img = book.PageAt(2)->ItemAs<Timg>(0);
    EXPECT_EQ(img->filetype(), 1);
    EXPECT_EQ(img->position(), "center middle");
    EXPECT_EQ(QSize(img->width(), img->height()), QSize(1236, 1600)); // 612 x 792 fitted to the chapter
    // One language gives two sources, the high quality file first and the low one second. Other
    // tests rely on this order.
    ASSERT_EQ(img->Count(), 2);
    EXPECT_EQ(img->Src(0)->nodevalue(), page3.high);
    EXPECT_EQ(img->Src(0)->scale(), 1.1);
    EXPECT_EQ(img->Src(1)->nodevalue(), page3.low);
    EXPECT_EQ(img->Src(1)->scale(), 0.0);
    for (const QString& f : {page3.high, page3.low, page3.picture, page3.text, page3.thumbnail})
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    const QSize thumb = QImageReader(page3.thumbnail).size();
    EXPECT_EQ(thumb.height(), 200);
    EXPECT_TRUE(QString::fromUtf8(ReadFile(page3.text)).contains("Leafline page 3"));
    EXPECT_FALSE(QFileInfo::exists(files + "data/temptoc.xml"));

    // Signals: begun, seven progress steps, finished; a thumbnail per page in page order, then
    // the working folder and the rebuilt book.
    EXPECT_EQ(spies->begun.size(), 1);
    // The position counts from 0, so the last step is 6 of 7 and the end is told by the finished
    // signal alone.
    QList<std::pair<qint64, qint64>> steps;
    for (int k = 0; k < 7; ++k)
        steps << std::pair<qint64, qint64>{k, 7};
    EXPECT_EQ(spies->steps(), steps);
    EXPECT_EQ(spies->finished.size(), 1);
    QStringList thumbs;
    for (int k = 0; k < 7; ++k)
        thumbs << PageFolders(files).pdfPage(first, k + 1, job.ImportId, "en").thumbnail;
    EXPECT_EQ(spies->thumbnailList(), thumbs);
    EXPECT_EQ(spies->designFiles.size(), 1);
    ASSERT_EQ(spies->rebuilt.size(), 1);
    EXPECT_FALSE(spies->rebuilt.first().first().toBool());

    // A second import is appended and the chapters regroup around the new back cover.
    const QString second = pdf("appendix.pdf", 3, {{"Appendix", 1}, {"Beyond", 3}});
    runImport(jobFor({second}, {"en"}, "1-2,3"));
    // Ten pages now. The old back cover, page 7, moves into the inner chapter, and pages 9 and 10
    // become the new one.
    EXPECT_EQ(ChapterLayout(book), QList<int>({2, 6, 2}));
    EXPECT_TRUE(book.PageAt(9)->ItemAs<Timg>(0)->Src(1)->nodevalue().contains("appendix_3_"));

    Tcontent toc;
    toc.LoadFromFile(files + "data/toc.xml");
    QStringList entries;
    for (int i = 0; i < toc.Count(); ++i)
        entries << toc.Entry(i)->title() + u':' + QString::number(toc.Entry(i)->page());
    // The new outline is shifted by the seven pages already there: 1 becomes 8 and 3 becomes 10.
    // Scope is missing from this list because it stays nested under Intro.
    EXPECT_EQ(entries, QStringList({"Intro:1", "Results:5", "Appendix:8", "Beyond:10"}));
    EXPECT_EQ(toc.Entry(0)->Entry(0)->page(), 2);

    BuildSearchIndex(project, paths::WorkDir());
    const QStringList pages = indexText("en").split(u'\f');
    ASSERT_EQ(pages.size(), 10);
    EXPECT_TRUE(pages[0].contains("Leafline page 1"));
    // The index follows the book's pages, while the text keeps the number printed in its own
    // source: book page 10 is page 3 of the appendix.
    EXPECT_TRUE(pages[9].contains("Leafline page 3"));
}

TEST_F(PdfImportTest, TwoLanguagesShareTheirPages)
{
    const QString en = pdf("guide en.pdf", 3);
    const QString fr = pdf("guide fr.pdf", 3);
    // Files and languages pair up by position, the first file with "en" and the second with "fr".
    runImport(jobFor({en, fr}, {"en", "fr"}));

    const TBook& book = *project.book;
    EXPECT_EQ(book.PageCount(), 3);
    EXPECT_EQ(project.Langs(), "en,fr");
    // The first language is written as a bare path, the second as its code with the path in
    // parentheses.
    EXPECT_EQ(book.searchindex(), "files\\search_index\\en.txt,fr(files\\search_index\\fr.txt)");
    for (int i = 0; i < 3; ++i) {
        const Timg* img = book.PageAt(i)->ItemAs<Timg>(0);
        // Two sources for each language, the first language in front, so French begins at index 2.
        ASSERT_EQ(img->Count(), 4);
        EXPECT_EQ(img->Src(2)->lang(), "fr");
        EXPECT_TRUE(img->Src(2)->nodevalue().contains("/pages/fr/high/guide fr_" + QString::number(i + 1) + "_"));
    }
    // One thumbnail for each book page, not for each language.
    EXPECT_EQ(spies->thumbnails.size(), 3);
    QList<qint64> done;
    for (const auto& [position, total] : spies->steps())
        done << position * 100 + total;
    // Each step is packed into one number, position * 100 + total. Progress counts pages times
    // languages, 3 * 2 = 6, so the third step is 2 * 100 + 6 = 206.
    EXPECT_EQ(done, QList<qint64>({6, 106, 206, 306, 406, 506}));

    BuildSearchIndex(project, paths::WorkDir());
    EXPECT_EQ(indexText("fr").split(u'\f').size(), 3);
    EXPECT_TRUE(indexText("fr").contains("Leafline page 2"));
}

TEST_F(PdfImportTest, StopInTheMiddleKeepsTheFinishedPages)
{
    const QString doc = pdf("long.pdf", 10, {{"Start", 1}});
    TImportThread worker(jobFor({doc}));
    spyOn(worker);
    // Cancel pressed while page 4 is converted, as the third thumbnail is announced.
    QObject::connect(
        &worker, &BookWorker::thumbnailAdded, &worker,
        [&worker](const QString& thumbnail) {
            // The direct connection runs this on the emitting thread. The test thread sits in
            // wait() below and could not deliver a queued call in time to stop the import.
            if (QFileInfo(thumbnail).fileName().startsWith("long_3_"))
                worker.stop();
        },
        Qt::DirectConnection);
    worker.start();
    worker.wait();
    EXPECT_EQ(runningConverters(), QStringList()); // the stop ended them

    const TBook& book = *project.book;
    // Page 4 was under way when the stop came, so it leaves no page in the book.
    EXPECT_EQ(book.PageCount(), 3);
    EXPECT_EQ(ChapterLayout(book), QList<int>({2, 1}));
    EXPECT_EQ(book.Chapter(1)->pagewidth(), 1236);           // finished as far as it got
    EXPECT_FALSE(QFileInfo::exists(files + "data/toc.xml")); // no outline merged
    EXPECT_FALSE(worker.succeeded());
    EXPECT_EQ(spies->finished.size(), 1);
    EXPECT_EQ(spies->thumbnails.size(), 3);
    // A stopped import still asks for the design files, but it does not announce a rebuilt book.
    EXPECT_EQ(spies->designFiles.size(), 1);
    EXPECT_TRUE(spies->rebuilt.isEmpty());
}

TEST_F(PdfImportTest, CancelWhileTheMainWindowOwesAnAnswerStillEnds)
{
    // A main window on this thread, as in the program: what the worker emits for it waits
    // in this thread's queue while nothing is delivered here, and Cancel comes from this same
    // thread, which then runs the worker to its end.
    QObject window;
    // The window object lives on this thread, so calls from the worker are queued here and the
    // list needs no lock.
    QStringList shown;
    bool designFiles = false;
    const QString doc = pdf("long.pdf", 12);
    ImportJob job = jobFor({doc});
    TImportThread worker(job);
    spyOn(worker);
    QObject::connect(&worker, &BookWorker::thumbnailAdded, &window, [&shown](const QString& t) { shown << t; });
    QObject::connect(&worker, &BookWorker::designFilesNeeded, &window, [&] { designFiles = true; });
    worker.start();
    // Page 1 is converted once its text is there; the worker then announces its thumbnail.
    const QString text = PageFolders(files).pdfPage(doc, 1, job.ImportId, "en").text;
    // Waits at most 3000 * 10 ms, or 30 seconds. Sleeping does not run the event loop, so the
    // queued calls stay undelivered.
    for (int i = 0; i < 3000 && !QFileInfo::exists(text); ++i)
        QThread::msleep(10);
    // Leaves the worker time to go from writing the text to announcing the thumbnail.
    QThread::msleep(100);
    EXPECT_TRUE(shown.isEmpty()); // nothing delivered on this thread yet
    worker.stop();
    runToEnd(worker);

    EXPECT_EQ(runningConverters(), QStringList());
    // How far the worker gets depends on timing, so only the limits are fixed: page 1 was
    // finished, and the stop came before page 12.
    EXPECT_GE(project.book->PageCount(), 1);
    EXPECT_LT(project.book->PageCount(), 12);
    EXPECT_EQ(shown, spies->thumbnailList()); // delivered here, all of them
    // Without this, two empty lists would pass the comparison above.
    EXPECT_GE(shown.size(), 1);
    EXPECT_TRUE(designFiles);
    EXPECT_FALSE(worker.succeeded());
}

TEST_F(PdfImportTest, SourcesThatDoNotOpenImportNothingAndWriteNothingElsewhere)
{
    const QString good = pdf("good.pdf", 2);
    WriteFile(sources + "text.pdf", "just some words, no PDF at all\n");
    TruncateCopy(good, sources + "cut.pdf", 0.4);
    ASSERT_TRUE(EncryptPdf(good, sources + "locked.pdf", "user secret", "owner"));
    // Taken before the imports and compared afterwards, to show that a failed import leaves
    // nothing beside the sources.
    const QStringList before = QDir(sources).entryList(QDir::Files, QDir::Name);
    // The log must be open before the first import, because the reason for each failure is looked
    // up in it.
    OpenLog(root() + "log/");

    for (const char* name : {"text.pdf", "cut.pdf", "locked.pdf", "missing.pdf"}) {
        TProject fresh;
        ImportJob job = jobFor({sources + name});
        job.project = &fresh;
        // It matters for locked.pdf, which needs another password to open.
        job.Passwords = {"wrong"};
        runImport(job);
        EXPECT_EQ(fresh.book->PageCount(), 0) << name;
        // One log serves all four cases, so the full path in the message ties it to its own
        // source.
        EXPECT_TRUE(QString::fromUtf8(ReadFile(CurrentLogFile())).contains("cannot open " + sources + name)) << name;
    }
    CloseLog();
    EXPECT_EQ(QDir(sources).entryList(QDir::Files, QDir::Name), before);
    QDirIterator made(files + "pages", QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(made.hasNext()) << made.next().toStdString();
}

TEST_F(PdfImportTest, PagesTheConverterCannotMakeStillBecomePages)
{
    // An installation whose page converters make nothing: the one that makes all files of a
    // page fails every page, so each goes file by file to the SWF converter, which writes
    // nothing and counts how often it is asked.
    const QString tools = root() + "tools/";
    QDir().mkpath(tools + "enc");
    // These programs stay the real ones, so the document still opens and only making the page
    // files fails.
    for (const char* program : {"pdfinfo", "pdftotext", "pdftohtml", "swfrender"})
        ASSERT_TRUE(QFile::link(paths::AppDir() + program, tools + program));
    QFile::copy(paths::AppDir() + "enc/pdfenc", tools + "enc/pdfenc");
    auto fake = [&](const QString& name, const QByteArray& body) {
        WriteFile(tools + name, "#!/bin/sh\n" + body);
        QFile::setPermissions(tools + name, QFile::permissions(tools + name) | QFileDevice::ExeOwner);
    };
    fake("qelswf", "echo run >> \"" + (root() + "qelswf.runs").toUtf8() + "\"\n");
    // Reports itself ready, then answers each job line it reads with a failure. It keeps reading
    // until its input closes, as a converter serving many pages would.
    fake("pdfpages", "echo 'ready 2'\nwhile read job; do echo 'failed 0 cannot'; done\n");
    // The variable has to be set before the paths are initialized again, so that the import finds
    // the programs in the tools folder.
    qputenv("LEAFLINE_APPDIR", tools.toUtf8());
    paths::initialize(binDir());

    const QString doc = pdf("damaged.pdf", 2);
    runImport(jobFor({doc}));

    // The page and both its sources are kept although the files behind them were not made.
    ASSERT_EQ(project.book->PageCount(), 2);
    const Timg* img = project.book->PageAt(1)->ItemAs<Timg>(0);
    ASSERT_EQ(img->Count(), 2);
    EXPECT_FALSE(QFileInfo::exists(img->Src(0)->nodevalue()));
    EXPECT_EQ(spies->thumbnails.size(), 2); // announced all the same
    EXPECT_TRUE(spies->finished.size() == 1 && spies->rebuilt.size() == 1);
    // Two SWF files a page, each tried in all three modes.
    EXPECT_EQ(ReadFile(root() + "qelswf.runs").count("run"), 2 * 2 * 3);
}

TEST_F(PdfImportTest, ANameWithBlanksQuotesAndOtherScriptsAndAPasswordWithBlanks)
{
    const QString plain = pdf("plain.pdf", 2);
    // Blanks, both kinds of quotes and Cyrillic letters would each break a command line or a file
    // name that is put together carelessly.
    const QString odd = sources + "Bericht \"über\" Книга's.pdf";
    ASSERT_TRUE(EncryptPdf(plain, odd, "geheim wort", "owner"));

    project.IsQuick = true;
    ImportJob job = jobFor({odd});
    job.Passwords = {"geheim wort"};
    job.QuickImport = true;
    runImport(job);

    ASSERT_EQ(project.book->PageCount(), 2);
    const PdfPageFiles page = PageFolders(files).pdfPage(odd, 2, job.ImportId, "en");
    EXPECT_TRUE(QFileInfo(page.high).fileName().startsWith("Bericht \"über\" Книга's_2_"));
    for (const QString& f : {page.high, page.low, page.picture, page.text, page.thumbnail})
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();

    // The quick-import lists name the source, and keep its password sealed.
    EXPECT_FALSE(ReadFile(files + "other/psw.dat").contains("geheim"));
    const auto lists = ReadQuickImportFiles(files + "other/");
    // The result can be empty, so it is checked before the lists are used.
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->files, QStringList({odd}));
    EXPECT_EQ(lists->languages, QStringList({"en"}));
    EXPECT_EQ(lists->passwords, QStringList({"geheim wort"}));
}
