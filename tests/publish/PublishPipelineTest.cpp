// The publish worker end to end on a book of picture pages made with the document model:
// the publication tree of every format, the HTML5 edition, the ZIP, and bad input.
#include "PublishTestSupport.h"
#include "formats/TailContainer.h"
#include "formats/swf/SWFStreamReader.h"
#include "foundation/BookRuntime.h"
#include "foundation/FileUtils.h"
#include "foundation/QelLog.h"
#include "foundation/ZipArchive.h"
#include "model/BookCheck.h"
#include "model/MobileProj.h"
#include "publish/BookPage.h"
#include "publish/BookPassword.h"
#include "publish/PackagedOutputs.h"
#include "publish/PublishThread.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <zip.h>

using namespace leafline;

namespace {

// Entry name -> compression method of a ZIP archive held in memory or on disk.
QMap<QString, int> zipEntries(const QByteArray& data)
{
    QMap<QString, int> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) == 0)
            entries.insert(QString::fromUtf8(st.name), st.comp_method);
    }
    zip_close(archive);
    return entries;
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// A ZIP archive of the given entries (name, content, a link to content instead of a file).
struct RawEntry {
    const char* name;
    const char* content;
    bool link = false;
};
QByteArray zipOf(std::initializer_list<RawEntry> entries)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("raw.zip");
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const RawEntry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.content, std::strlen(entry.content), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name, source, ZIP_FL_ENC_RAW);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        const zip_uint32_t mode = (entry.link ? 0120777u : 0100644u) << 16;
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode);
    }
    zip_close(archive);
    return test::readBytes(path);
}

// A standalone SWF: movie + ZIP + the ZIP's length (big-endian).
QByteArray swfWith(const QByteArray& movie, const QByteArray& zip)
{
    QByteArray length(4, '\0');
    qToBigEndian(quint32(zip.size()), length.data());
    return movie + zip + length;
}

// A projector file: program + title + icon + standalone SWF, each followed by its length.
QByteArray projectorWith(const QByteArray& program, const QByteArray& movie, const QByteArray& zip)
{
    QByteArray file = program;
    for (const QByteArray& part : {QByteArray("Hostile"), test::readBytes(ProjectorIcon()), swfWith(movie, zip)}) {
        QByteArray length(4, '\0');
        qToLittleEndian(quint32(part.size()), length.data());
        file += part + length;
    }
    return file;
}

// Runs Windows programs with Debian's Wine, without a display, in a Wine folder of the
// test's own whose server lives as long as this object.
class Wine {
public:
    explicit Wine(const QString& prefix) : m_prefix(prefix), m_environment(makeEnvironment(prefix))
    {
        m_wine = QStandardPaths::findExecutable("wine");
        if (m_wine.isEmpty())
            m_wine = QStandardPaths::findExecutable("wine64");
        // The server keeps running between the programs (each start is then quick); it needs
        // the Wine folder to exist, and Wine fills an empty one.
        if (available() && QDir().mkpath(m_prefix))
            server({"-p"});
    }
    ~Wine()
    {
        if (available())
            server({"-k"});
    }
    Wine(const Wine&) = delete;
    Wine& operator=(const Wine&) = delete;

    bool available() const { return !m_wine.isEmpty(); }
    // The program's name for a file of this system (Wine's drive Z: is the root folder).
    static QString path(const QString& file) { return "Z:" + file; }

    struct Result {
        int exitCode = -1;
        QString output; // standard output and error
    };
    Result run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(m_wine, QStringList{program} + arguments);
        if (!process.waitForFinished(180000)) {
            process.kill();
            process.waitForFinished();
            return {-1, QStringLiteral("did not end")};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll())};
    }

private:
    // One environment for every call, so that the last one reaches the server the first started.
    static QProcessEnvironment makeEnvironment(const QString& prefix)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WINEPREFIX", prefix);
        env.insert("WINEDEBUG", "-all");
        env.insert("WINEDLLOVERRIDES", "mscoree,mshtml="); // no offers to install .NET or Gecko
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        // Wine's server finds its socket below /tmp by the Wine folder; with the test's TMPDIR
        // a later call did not find the server an earlier one started.
        env.remove("TMPDIR");
        return env;
    }
    const QProcessEnvironment& environment() const { return m_environment; }
    void server(const QStringList& arguments) const
    {
        QProcess server;
        server.setProcessEnvironment(environment());
        server.start("wineserver", arguments);
        server.waitForFinished(60000);
    }

    QString m_prefix;
    QProcessEnvironment m_environment;
    QString m_wine;
};

class PublishPipelineTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        test::TempFolderTest::SetUp();
        OpenLog(root() + "log");
        work = paths::WorkDir();
        makeBook();
    }
    void TearDown() override { CloseLog(); }

    // Six picture pages as the picture import leaves them (the first also with a zoom
    // picture), a picture and a text element on page 2, two bookmarks, contents and the
    // quick-import lists.
    void makeBook()
    {
        TBook& book = *project.book;
        book.pagewidth = 1200;
        book.pageheight = 1600;
        test::addChapters(book, {2, 2, 2});
        for (int i = 1; i <= 6; ++i) {
            const QString low = work + QStringLiteral("files/pages/en/low/pic_%1.jpg").arg(i);
            test::writePicture(low, {600, 800}, QColor::fromHsv(i * 50, 200, 200));
            test::writeText(work + QStringLiteral("files/pages/en/low/pic_%1.txt").arg(i),
                            QStringLiteral("words of page %1").arg(i));
            test::writePicture(work + QStringLiteral("files/images/en/low/pic_%1.jpg").arg(i), {150, 200});
            auto* img = static_cast<Timg*>(book.PageAt(i - 1)->Items(0));
            if (i == 1) {
                const QString high = work + QStringLiteral("files/pages/en/high/pic_1.JPG");
                test::writePicture(high, {1200, 1600});
                Tsrc* zoom = img->AddSrc();
                zoom->lang = QStringLiteral("en");
                zoom->scale = 1.1;
                zoom->nodevalue = high;
            }
            Tsrc* src = img->AddSrc();
            src->lang = QStringLiteral("en");
            src->nodevalue = low;
        }
        test::writePicture(work + "files/elements/photo.png", {80, 60});
        auto* photo = new Timg;
        photo->AddSrc()->nodevalue = work + "files/elements/photo.png";
        book.PageAt(1)->AddElement(photo);
        auto* text = new Ttxt;
        text->content = QStringLiteral("Hello reader");
        book.PageAt(1)->AddElement(text);
        for (const int page : {0, 5}) {
            Tbookmark* mark = project.Bookmarks->AddBookmark();
            mark->title = QStringLiteral("mark %1").arg(page);
            mark->page = page;
        }
        project.Langs = QStringLiteral("en");
        project.BookLangs = QStringLiteral("en,de");
        project.PageWidth = 1200;
        project.PageHeight = 1600;
        test::writeText(work + "files/data/toc.xml", "<contents><content page=\"3\" title=\"Chapter\"/></contents>");
        test::writeText(work + "files/other/name.dat", "/home/user/secret-source.pdf\n");
        test::writeText(work + "files/other/psw.dat", "protected\n");
    }

    PublishRequest request(PublishFormat format, bool mobile = false)
    {
        PublishRequest r;
        r.outputFolder = root() + "out";
        r.outputName = QStringLiteral("Book7");
        r.format = format;
        r.mobileSupport = mobile;
        return r;
    }

    // Runs the worker to its end; the publication folder.
    QString publish(const PublishRequest& r, bool* ok = nullptr)
    {
        TPublishThread worker(r, project);
        spies = std::make_unique<test::WorkerSpies>(worker);
        worker.start();
        worker.wait();
        if (ok)
            *ok = worker.succeeded();
        else
            EXPECT_TRUE(worker.succeeded()) << worker.errorString().toStdString();
        error = worker.errorString();
        return worker.OutputPath();
    }

    QStringList stagingFolders() const
    {
        // Everything in the temporary folder except the working folder.
        QStringList left = QDir(tempDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        left.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("leafline_")); });
        return left;
    }

    QString work;
    TProject project;
    std::unique_ptr<test::WorkerSpies> spies; // on the last worker
    QString error;
};

TEST_F(PublishPipelineTest, HtmlPublicationTree)
{
    const QString out = publish(request(PublishFormat::Html));
    EXPECT_EQ(out, root() + "out/Book7/");

    const QString index = test::readText(out + "index.html");
    EXPECT_FALSE(index.contains("###"));
    EXPECT_TRUE(index.contains("1200") && index.contains("1600") && index.contains("book.swf"));
    TSWFStreamReader preloader(out + "book.swf");
    EXPECT_EQ(QSize(preloader.width(), preloader.height()), QSize(1100, 700));
    EXPECT_TRUE(QFileInfo::exists(out + "framework.swf"));
    EXPECT_EQ(test::readBytes(out + "Book7.jpg"), test::readBytes(work + "files/images/en/low/pic_1.jpg"));

    TBook book;
    book.LoadFromFile(out + "book.xml");
    EXPECT_EQ(book.abc(), BookCheckValue(1200, 1600));
    EXPECT_EQ(book.lang(), QStringLiteral("en,de"));
    const auto* first = static_cast<Timg*>(book.PageAt(0)->Items(0));
    EXPECT_EQ(first->Src(0)->nodevalue(), QStringLiteral("files/pages/en/high/page0001.jpg")) << "lower-case extension";
    EXPECT_EQ(first->Src(1)->nodevalue(), QStringLiteral("files/pages/en/low/page0001.jpg"));
    EXPECT_EQ(static_cast<Timg*>(book.PageAt(5)->Items(0))->Src(0)->nodevalue(),
              QStringLiteral("files/pages/en/low/page0006.jpg"));
    EXPECT_EQ(static_cast<Timg*>(book.PageAt(1)->Items(1))->Src(0)->nodevalue(),
              QStringLiteral("files/elements/Image_1_1.png"));

    for (const char* file :
         {"files/pages/en/high/page0001.jpg", "files/pages/en/low/page0006.jpg", "files/elements/Image_1_1.png",
          "js/leafline.js", "files/gui/player.css", "files/plugins/panels.js", "files/langs/en/magazine.xml",
          "files/langs/de/magazine.xml", "files/flags/de.png", "files/data/buttoncfg.xml", "files/data/about.xml",
          "files/data/layout.xml", "files/data/bookcase.xml", "files/data/toc.xml", "files/other/project.xml",
          "files/data/bookdata.js", "files/pages/en/low/page0001.jpg"})
        EXPECT_TRUE(QFileInfo::exists(out + file)) << file;
    // Every part of the player's runtime is in the book.
    for (const RuntimePart& part : PlayerRuntimeParts() + QList<RuntimePart>{RuntimeScriptsPart()})
        EXPECT_FALSE(QDir(paths::bookPath(out, part.target)).isEmpty()) << qPrintable(paths::bookRelative(part.target));
    for (const char* file : {"files/other/name.dat", "files/other/psw.dat", "mobile", "files/data/temptoc.xml"})
        EXPECT_FALSE(QFileInfo::exists(out + file)) << file;
    EXPECT_EQ(test::readText(out + "files/search_index/en.txt").split(QChar(12)).size(), 6);
    EXPECT_TRUE(test::readText(out + "files/search_index/en.txt").startsWith("words of page 1"));

    const QString log = test::readText(CurrentLogFile());
    qsizetype at = 0;
    for (const char* line : {"Output:", "HtmlPublishFiles", "CreateFolders", "CopyStaticFolder", "CopyDataFolder",
                             "CopyTemplate", "CopyPublishBackground", "CopyBookcaseFolder", "CopyPublishOtherFiles",
                             "CopyPublishElements", "CopyPublishPages", "CopyFile: ", "CreatePublishMagXML",
                             "CopyPublishloader", "CopyPublishHTMLFiles", "CM_PUBLISH_FINISH"}) {
        const qsizetype found = log.indexOf(QLatin1String(line), at);
        EXPECT_GE(found, 0) << line;
        at = std::max(at, found);
    }
    EXPECT_EQ(spies->begun.size(), 1);
    EXPECT_EQ(spies->finished.size(), 1);
    QList<int> positions;
    for (const auto& [position, total] : spies->steps()) {
        EXPECT_EQ(total, 100);
        positions << int(position);
    }
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    for (const int milestone : {10, 15, 20, 23, 24, 28, 30, 35, 45, 75, 80, 85, 88, 90, 99})
        EXPECT_TRUE(positions.contains(milestone)) << milestone;
    EXPECT_EQ(stagingFolders(), QStringList()) << "the staging folder is removed";
}

TEST_F(PublishPipelineTest, MobileEditionWithPasswordAndZip)
{
    project.UsePSW = true;
    project.PSW = QStringLiteral("open-sesame");
    PublishRequest r = request(PublishFormat::Html, true);
    r.compress = true;
    const QString out = publish(r);

    TBook book;
    book.LoadFromFile(out + "book.xml");
    EXPECT_EQ(static_cast<Timg*>(book.PageAt(0)->Items(0))->Src(1)->nodevalue(),
              QStringLiteral("files/pages/en/low/page1.jpg"));
    EXPECT_TRUE(BookPasswordMatches(book.password(), QStringLiteral("open-sesame")));
    EXPECT_EQ(QImageReader(out + "mobile/content/pages/page1.jpg").size(), QSize(1200, 1600));
    EXPECT_EQ(QImageReader(out + "mobile/content/medium/page6.jpg").size(), QSize(600, 800));
    EXPECT_EQ(QImageReader(out + "mobile/content/thumbs/page6.jpg").size(), QSize(150, 200));
    TMpages pages;
    pages.LoadFromFile(out + "mobile/data/pages.xml");
    EXPECT_EQ(pages.Count(), 6);
    EXPECT_EQ(pages.ab(), MobileCheckToken(1200, 1600, "pages"));
    Tbookmarks marks;
    marks.LoadFromFile(out + "mobile/data/bookmarks.xml");
    ASSERT_EQ(marks.Count(), 2);
    EXPECT_EQ(QList<int>({marks.Bookmark(0)->page(), marks.Bookmark(1)->page()}), QList<int>({1, 6}));
    TMbookinfo info;
    info.LoadFromFile(out + "mobile/data/bookinfo.xml");
    EXPECT_TRUE(BookPasswordMatches(info.password(), QStringLiteral("open-sesame")));
    for (const char* file : {"mobile/index.html", "mobile/data/search.xml", "mobile/data/contents.xml",
                             "mobile/data/texts.xml", "mobile/data/bookdata.js", "mobile/content/images/Image_1_1.png"})
        EXPECT_TRUE(QFileInfo::exists(out + file)) << file;

    // The password is nowhere in clear text.
    const QStringList files = filesBelow(out);
    for (const QString& file : files)
        EXPECT_FALSE(test::readBytes(out + file).contains("open-sesame")) << file.toStdString();

    // The ZIP holds every other file of the folder, stored.
    const QMap<QString, int> entries = zipEntries(test::readBytes(out + "Book7.zip"));
    QStringList expected = files;
    expected.removeAll(QStringLiteral("Book7.zip"));
    EXPECT_EQ(entries.keys(), expected);
    for (auto it = entries.begin(); it != entries.end(); ++it)
        EXPECT_EQ(it.value(), ZIP_CM_STORE) << it.key().toStdString();
}

TEST_F(PublishPipelineTest, BrowserOpensBothEditionsAndTurnsAPage)
{
    const QString out = publish(request(PublishFormat::Html, true));
    QProcess browser;
    browser.setProcessChannelMode(QProcess::MergedChannels);
    browser.start("node", {sourceDir() + "tests/publish/browser/open_publication.mjs", out});
    ASSERT_TRUE(browser.waitForFinished(180000));
    const QString report = QString::fromUtf8(browser.readAll());
    EXPECT_EQ(browser.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains("html from disk: pages 1 ->")) << report.toStdString();
    EXPECT_TRUE(report.contains("html5 from disk: pages")) << report.toStdString();
}

TEST_F(PublishPipelineTest, MobileFormatHoldsTheEditionOnly)
{
    const QString out = publish(request(PublishFormat::Mobile, true));
    for (const QString& file : filesBelow(out))
        EXPECT_TRUE(file.startsWith("mobile/")) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out + "mobile/content/pages/page1.jpg"));
    EXPECT_TRUE(QFileInfo::exists(out + "mobile/data/bookinfo.xml"));
}

TEST_F(PublishPipelineTest, StandaloneSwfCarriesTheBookFolder)
{
    const QString out = publish(request(PublishFormat::Swf));
    EXPECT_EQ(filesBelow(out), QStringList{"Book7.swf"});
    const QByteArray swf = test::readBytes(out + "Book7.swf");
    QByteArray movie;
    const auto zip = TakeTail(swf, true, &movie);
    ASSERT_TRUE(zip.has_value());
    EXPECT_EQ(qFromBigEndian<quint32>(swf.constData() + swf.size() - 4), quint32(zip->size()));
    const QMap<QString, int> entries = zipEntries(*zip);
    EXPECT_TRUE(entries.contains("book.xml"));
    EXPECT_TRUE(entries.contains("framework.swf"));
    EXPECT_TRUE(entries.contains("files/pages/en/low/page0001.jpg"));
    for (const QString& name : entries.keys()) {
        EXPECT_FALSE(name == "index.html" || name == "book.swf" || name.startsWith("js/") || name.startsWith("mobile/"))
            << name.toStdString();
        EXPECT_EQ(entries.value(name), ZIP_CM_STORE) << name.toStdString();
    }
    // The movie in front is the preloader with its frame set to 1100 x 700.
    QFile file(root() + "movie.swf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(movie);
    file.close();
    TSWFStreamReader head(root() + "movie.swf");
    TSWFStreamReader original(paths::appPath(paths::AppPath::BookcaseSwf));
    EXPECT_EQ(QSize(head.width(), head.height()), QSize(1100, 700));
    EXPECT_EQ(head.Body(), original.Body());
}

TEST_F(PublishPipelineTest, ExecutableScreenSaverAndLinuxProjectorLayouts)
{
    const struct {
        PublishFormat format;
        ProjectorKind kind;
        const char* file;
        const char* title;
        const char* programFormat; // as objdump -f names it
    } cases[] = {{PublishFormat::Exe, ProjectorKind::Windows, "Book7.exe", "Ten chars!", "pei-x86-64"},
                 {PublishFormat::Saver, ProjectorKind::ScreenSaver, "Book7.scr", "", "pei-x86-64"},
                 {PublishFormat::Linux, ProjectorKind::Linux, "Book7", "Ten chars!", "elf64-x86-64"}};
    for (const auto& c : cases) {
        const QByteArray projector = test::readBytes(ProjectorProgram(c.kind));
        ASSERT_FALSE(projector.isEmpty()) << "built into the installation folder: " << c.file;
        project.ExeTitle = QString::fromUtf8(c.title);
        const QString out = publish(request(c.format));
        EXPECT_EQ(filesBelow(out), QStringList{c.file});
        const QByteArray exe = test::readBytes(out + c.file);
        ASSERT_TRUE(exe.startsWith(projector)) << c.file;
        EXPECT_TRUE(QFileInfo(out + c.file).isExecutable()) << c.file;
        QProcess objdump;
        objdump.start("x86_64-w64-mingw32-objdump", {"-f", out + c.file});
        ASSERT_TRUE(objdump.waitForFinished(30000)) << "x86_64-w64-mingw32-objdump (binutils-mingw-w64)";
        EXPECT_TRUE(objdump.readAllStandardOutput().contains(QByteArray("file format ") + c.programFormat)) << c.file;
        const auto payload = ReadProjectorPayload(exe);
        ASSERT_TRUE(payload.has_value()) << c.file;
        EXPECT_EQ(payload->title, *c.title ? QString::fromUtf8(c.title) : QStringLiteral("Book7"));
        EXPECT_EQ(payload->icon, test::readBytes(ProjectorIcon()));
        if (*c.title) {
            EXPECT_EQ(qFromLittleEndian<quint32>(exe.constData() + projector.size() + 10), 10u)
                << "title bytes, then their length";
        }
        const auto zip = TakeTail(payload->swf, true);
        ASSERT_TRUE(zip.has_value());
        // The book inside starts its slideshow and plays it once.
        const QString folder = root() + "unpacked/";
        DeleteFolder(folder);
        ExtractZipData(*zip, folder);
        TBook book;
        book.LoadFromFile(folder + "book.xml");
        EXPECT_TRUE(book.slidestart());
        EXPECT_FALSE(book.sliderepeat());
        DeleteFolder(out);
    }
    EXPECT_EQ(stagingFolders(), QStringList());
    // The Windows program is small: no Qt, stripped.
    EXPECT_LT(QFileInfo(ProjectorProgram(ProjectorKind::Windows)).size(), 2LL * 1024 * 1024);
}

TEST_F(PublishPipelineTest, LinuxProjectorShowsTheBookItCarries)
{
    project.HtmlTitle = QStringLiteral("Tom & Jerry");
    project.HtmlKeywords = QStringLiteral("flip, book");
    project.HtmlDescription = QStringLiteral("A <small> book");
    project.HtmlScript = QStringLiteral("console.log('mine')");
    project.IsAutoPlay = true;
    project.IsRepeat = false;
    const QString html = publish(request(PublishFormat::Html));
    QDir().rename(html, root() + "html");
    const QString out = publish(request(PublishFormat::Linux));
    const QString exe = out + "Book7";
    ASSERT_TRUE(QFileInfo(exe).isExecutable());
    QProcess extract;
    extract.start(exe, {"--extract", root() + "shown"});
    ASSERT_TRUE(extract.waitForFinished(60000));
    EXPECT_EQ(extract.exitCode(), 0) << extract.readAllStandardError().toStdString();
    for (const char* file : {"index.html", "book.swf", "book.xml", "js/leafline.js", "files/data/layout.xml",
                             "files/pages/en/low/page0001.jpg"})
        EXPECT_TRUE(QFileInfo::exists(root() + "shown/" + file)) << file;
    // The start page says what the published one says (title, settings, page texts); the page
    // it came in is not a file of the book.
    EXPECT_EQ(test::readText(root() + "shown/index.html"), test::readText(root() + "html/index.html"));
    EXPECT_TRUE(test::readText(root() + "shown/index.html").contains("<title>Tom &amp; Jerry</title>"));
    EXPECT_FALSE(QFileInfo::exists(root() + "shown/files/data/startpage.html"));

    // Off screen, the runtime opens the book and reports it.
    QProcess check;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    check.setProcessEnvironment(env);
    check.start(exe, {"--check"});
    ASSERT_TRUE(check.waitForFinished(90000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

TEST_F(PublishPipelineTest, WindowsProjectorUnderWineWritesThePublishedFolder)
{
    Wine wine(root() + "wine");
    ASSERT_TRUE(wine.available()) << "wine (Debian's wine and wine64, installed by scripts/setup.sh)";
    // A title with characters beyond ASCII and path separators is only a title.
    project.ExeTitle = QStringLiteral("Bücher/..\\Ω");
    // The HTML publication of the book as the projector plays it (slideshow on, once).
    project.IsAutoPlay = true;
    project.IsRepeat = false;
    const QString html = publish(request(PublishFormat::Html));
    QDir().rename(html, root() + "html");
    const QString out = publish(request(PublishFormat::Exe));
    const auto run = wine.run(out + "Book7.exe", {"--extract-to", wine.path(root() + "shown")});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Bücher/..\\Ω"))) << run.output.toStdString();
    const QStringList files = filesBelow(root() + "html");
    EXPECT_EQ(filesBelow(root() + "shown"), files);
    EXPECT_TRUE(files.contains("index.html") && files.contains("js/leafline.js") && files.contains("book.swf"));
    for (const QString& file : files) {
        if (file != "index.html") {
            EXPECT_EQ(test::readBytes(root() + "shown/" + file), test::readBytes(root() + "html/" + file))
                << file.toStdString();
        }
    }
    // The projector's start page is the published one, with its title, settings and page texts.
    EXPECT_EQ(test::readText(root() + "shown/index.html"), test::readText(root() + "html/index.html"));

    // Cut, altered or hostile tails: refused with a reason, nothing written anywhere.
    const QByteArray good = test::readBytes(out + "Book7.exe");
    const QByteArray program = test::readBytes(ProjectorProgram(ProjectorKind::Windows));
    const QByteArray preloader = test::readBytes(root() + "html/book.swf");
    const struct {
        const char* label;
        QByteArray file;
        const char* reason;
    } hostile[] = {
        {"cut", good.left(good.size() - 1), "damaged"},
        {"no book", program, "No book"},
        {"altered length", good.left(good.size() - 2) + QByteArray("\x7f\x7f", 2), "damaged"},
        {"altered book", QByteArray(good).replace(good.lastIndexOf("book.xml"), 8, "book.xm~"), "damaged"},
        {"dot-dot", projectorWith(program, preloader, zipOf({{"../escaped.txt", "x"}})), "outside its folder"},
        {"deep dot-dot", projectorWith(program, preloader, zipOf({{"a/../../escaped.txt", "x"}})),
         "outside its folder"},
        {"absolute", projectorWith(program, preloader, zipOf({{"/tmp/escaped.txt", "x"}})), "outside its folder"},
        {"drive", projectorWith(program, preloader, zipOf({{"C:escaped.txt", "x"}})), "outside its folder"},
        {"backslash", projectorWith(program, preloader, zipOf({{"..\\escaped.txt", "x"}})), "outside its folder"},
        {"link", projectorWith(program, preloader, zipOf({{"book.xml", "x"}, {"link", "/tmp", true}})), "link"},
    };
    for (const auto& h : hostile) {
        const QString exe = root() + "hostile.exe";
        test::writeBytes(exe, h.file);
        DeleteFolder(root() + "refused");
        const auto refused = wine.run(exe, {"--extract-to", wine.path(root() + "refused/book")});
        EXPECT_NE(refused.exitCode, 0) << h.label;
        EXPECT_TRUE(refused.output.contains(QLatin1String(h.reason)))
            << h.label << ": " << refused.output.toStdString();
        EXPECT_EQ(filesBelow(root() + "refused"), QStringList()) << h.label;
        EXPECT_FALSE(QFileInfo::exists(root() + "escaped.txt")) << h.label;
        EXPECT_FALSE(QFileInfo::exists(root() + "refused/escaped.txt")) << h.label;
    }
}

TEST_F(PublishPipelineTest, MacApplicationOpensTheBookWithWhatEveryMacHas)
{
    project.ExeTitle = QStringLiteral("Bücher <&> Ω");
    const QString out = publish(request(PublishFormat::App));
    const QString app = out + "Book7.app/";
    const QString plist = test::readText(app + "Contents/Info.plist");
    EXPECT_TRUE(plist.contains("<key>CFBundleExecutable</key><string>LeaflineBook</string>")) << plist.toStdString();
    EXPECT_TRUE(plist.contains("<key>CFBundleName</key><string>Bücher &lt;&amp;&gt; Ω</string>"))
        << plist.toStdString();
    EXPECT_TRUE(plist.contains("<key>CFBundleIconFile</key><string>LeaflineBook.icns</string>"));
    EXPECT_TRUE(test::readBytes(app + "Contents/Resources/LeaflineBook.icns").startsWith("icns"));
    const QByteArray movie = test::readBytes(app + "Contents/Resource/movie.swf");
    ASSERT_TRUE(TakeTail(movie, true).has_value());
    EXPECT_TRUE(zipEntries(*TakeTail(movie, true)).contains("book.xml"));
    EXPECT_FALSE(QFileInfo::exists(app + "Contents/Resource/Book7.swf"));
    EXPECT_EQ(stagingFolders(), QStringList());

    // The application's script on this system, with a stand-in for the Mac's "open" that
    // notes what it was given.
    const QString bin = root() + "bin/";
    test::writeText(bin + "open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$OPENED\"\n");
    QFile::setPermissions(bin + "open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(root() + "tmp");
    auto launch = [&](const QString& opened) {
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin + ":/usr/bin:/bin");
        env.insert("TMPDIR", root() + "tmp");
        env.insert("OPENED", opened);
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start("/bin/sh", {app + "Contents/MacOS/LeaflineBook"});
        EXPECT_TRUE(script.waitForFinished(60000));
        return std::make_pair(script.exitCode(), QString::fromUtf8(script.readAll()));
    };
    const auto [code, output] = launch(root() + "opened.txt");
    EXPECT_EQ(code, 0) << output.toStdString();
    const QString index = test::readText(root() + "opened.txt").trimmed();
    ASSERT_TRUE(index.startsWith(root() + "tmp/LeaflineBook.") && index.endsWith("/index.html")) << index.toStdString();
    const QString folder = QFileInfo(index).absolutePath();
    for (const char* file : {"book.swf", "book.xml", "js/leafline.js", "files/pages/en/low/page0001.jpg"})
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + file)) << file;
    QProcess browser;
    browser.setProcessChannelMode(QProcess::MergedChannels);
    browser.start("node", {sourceDir() + "tests/publish/browser/open_publication.mjs", folder});
    ASSERT_TRUE(browser.waitForFinished(180000));
    const QString report = QString::fromUtf8(browser.readAll());
    EXPECT_EQ(browser.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains("html from disk: pages 1 ->")) << report.toStdString();

    // A movie whose book would leave its folder is refused before anything is unpacked.
    const QByteArray front = movie.left(movie.size() - 4 - TakeTail(movie, true)->size());
    const struct {
        const char* label;
        QByteArray zip;
    } hostile[] = {{"dot-dot", zipOf({{"../escaped.txt", "x"}})},
                   {"absolute", zipOf({{"/tmp/escaped.txt", "x"}})},
                   {"link", zipOf({{"book.xml", "x"}, {"link", "/tmp", true}})}};
    for (const auto& h : hostile) {
        DeleteFolder(root() + "tmp");
        QDir().mkpath(root() + "tmp");
        test::writeBytes(app + "Contents/Resource/movie.swf", swfWith(front, h.zip));
        const auto [refused, reason] = launch(root() + "opened-" + h.label);
        EXPECT_NE(refused, 0) << h.label;
        EXPECT_TRUE(reason.contains("refusing")) << h.label << ": " << reason.toStdString();
        EXPECT_FALSE(QFileInfo::exists(root() + "opened-" + h.label)) << h.label;
        EXPECT_TRUE(QDir(root() + "tmp").isEmpty()) << h.label;
        EXPECT_FALSE(QFileInfo::exists(root() + "escaped.txt")) << h.label;
    }
}

TEST_F(PublishPipelineTest, BadOutputIsReportedAndLeavesNothing)
{
    test::writeText(root() + "plain-file", "x");
    const struct {
        const char* folder;
        const char* name;
        const char* message;
    } cases[] = {
        {"out", "a/b", "cannot be used"},
        {"out", "what?", "cannot be used"},
        {"plain-file/inside", "Book", "Cannot write into the output folder"},
    };
    for (const auto& c : cases) {
        PublishRequest r = request(PublishFormat::Html);
        r.outputFolder = root() + c.folder;
        r.outputName = QString::fromUtf8(c.name);
        bool ok = true;
        publish(r, &ok);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
        EXPECT_EQ(spies->finished.size(), 1);
        EXPECT_EQ(stagingFolders(), QStringList());
    }
    EXPECT_FALSE(QFileInfo::exists(root() + "out/a"));
}

TEST_F(PublishPipelineTest, StopDuringPagesLeavesAnEmptyOutputFolder)
{
    // Stops the worker once page copying has begun.
    TPublishThread worker(request(PublishFormat::Html, true), project);
    QObject::connect(
        &worker, &Worker::progress, &worker,
        [&worker](qint64 done) {
            if (done >= 45)
                worker.stop();
        },
        Qt::DirectConnection);
    const test::WorkerSpies spies(worker);
    worker.start();
    worker.wait();
    EXPECT_FALSE(worker.succeeded());
    EXPECT_EQ(spies.finished.size(), 1);
    ASSERT_FALSE(spies.steps().isEmpty());
    EXPECT_LT(spies.steps().last().first, 99); // it went no further
    EXPECT_TRUE(QFileInfo(root() + "out/Book7").isDir());
    EXPECT_EQ(filesBelow(root() + "out/Book7/"), QStringList());
    EXPECT_EQ(stagingFolders(), QStringList());
}

} // namespace

TEST_F(PublishPipelineTest, StartPagesCarryTheBookTextAndTheWordBoxes)
{
    // Pages 1 to 5 have their words' boxes; page 6 comes from an older project without.
    for (int i = 1; i <= 5; ++i)
        test::writeText(work + QStringLiteral("files/pages/en/low/pic_%1.words").arg(i),
                        QStringLiteral("LLW1 12000 16000\n100 100 900 200 0 words\n").repeated(i));
    test::writeText(work + "files/pages/en/low/pic_3.txt", "<script>window.x=1</script> & \"more\"\f");
    project.MyFont->Text = QStringLiteral("The <Book> Title"); // the book's title once committed

    struct Case {
        const char* title;
        const char* script;
        const char* expectedTitle;
        const char* expectedScript;
    };
    for (const Case& c : {Case{"", "", "<title>The &lt;Book&gt; Title</title>", nullptr},
                          Case{"Tom & Jerry's", "console.log('mine')", "<title>Tom &amp; Jerry&#39;s</title>",
                               "<script>\nconsole.log('mine')\n</script>"},
                          Case{" Own ", "<script src=\"https://example.org/a.js\"></script>", "<title>Own</title>",
                               "<script src=\"https://example.org/a.js\"></script>"}}) {
        SCOPED_TRACE(c.title);
        project.HtmlTitle = QString::fromUtf8(c.title);
        project.HtmlScript = QString::fromUtf8(c.script);
        project.HtmlKeywords = QStringLiteral("flip, \"book\"");
        project.HtmlDescription = QStringLiteral("A <small>\nbook");
        QDir(root() + "out").removeRecursively();
        const QString out = publish(request(PublishFormat::Html, true));

        for (const char* page : {"index.html", "mobile/index.html"}) {
            SCOPED_TRACE(page);
            const QString html = test::readText(out + page);
            EXPECT_TRUE(html.contains(c.expectedTitle));
            EXPECT_TRUE(html.contains("<html lang=\"en\">"));
            EXPECT_TRUE(html.contains("<meta name=\"keywords\" content=\"flip, &quot;book&quot;\" />"));
            EXPECT_TRUE(html.contains("<meta name=\"description\" content=\"A &lt;small&gt; book\" />"));
            if (c.expectedScript) {
                EXPECT_TRUE(html.contains(c.expectedScript));
            }
            EXPECT_FALSE(html.contains("###"));
            // The pages' texts in order inside <noscript>, none of them read as markup.
            const qsizetype from = html.indexOf("<noscript>");
            const qsizetype to = html.indexOf("</noscript>");
            ASSERT_TRUE(from > 0 && to > from);
            const QString noscript = html.mid(from, to - from);
            qsizetype at = 0;
            for (const char* text : {"<section id=\"page-1\">\n<p>words of page 1</p>", "<section id=\"page-2\">",
                                     "<p>&lt;script&gt;window.x=1&lt;/script&gt; &amp; &quot;more&quot;</p>",
                                     "<section id=\"page-6\">\n<p>words of page 6</p>"}) {
                const qsizetype found = noscript.indexOf(QString::fromUtf8(text), at);
                EXPECT_GT(found, at) << text;
                at = std::max(at, found);
            }
            EXPECT_FALSE(html.contains("<script>window.x")) << "page text stays text";
            EXPECT_FALSE(noscript.contains(QChar(12)));
        }

        // The word boxes beside the reading pictures of both editions, under the pages' names.
        const QString words = QStringLiteral("LLW1 12000 16000\n100 100 900 200 0 words\n");
        for (const int i : {1, 5}) {
            EXPECT_EQ(test::readText(out + QStringLiteral("files/pages/en/low/page%1.words").arg(i)),
                      words.repeated(i));
            EXPECT_EQ(test::readText(out + QStringLiteral("mobile/content/pages/page%1.words").arg(i)),
                      words.repeated(i));
        }
        for (const char* missing :
             {"files/pages/en/low/page6.words", "mobile/content/pages/page6.words", "files/pages/en/high/page1.words"})
            EXPECT_FALSE(QFileInfo::exists(out + missing)) << missing;
    }
}
