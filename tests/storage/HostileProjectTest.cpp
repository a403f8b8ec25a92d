// A project file names its files itself: every reference that leads out of the working
// folder is dropped when the project is loaded, never read, and the user is told once.
#include "storage/LegacyContainerBuilder.h"
#include "storage/LoadProjectThread.h"
#include "storage/ReferenceGuard.h"
#include "storage/SaveProjectThread.h"
#include "storage/StorageTestSupport.h"
#include "storage/StoredPaths.h"
#include "support/TestEnv.h"

#include "foundation/PathGetter.h"
#include "foundation/UserNotice.h"
#include "foundation/Worker.h"
#include "foundation/ZipArchive.h"
#include "model/MainProject.h"
#include "model/Playlist.h"
#include "publish/PublishRequest.h"
#include "publish/PublishThread.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>

namespace leafline {
namespace {

// Three tests write references that point inside and outside the working folder and look at which
// of them survive. The first asks ConfinedReference directly. The other two build a current
// archive and an older container, run TLoadProjectThread to its end, then search the loaded
// project's XML and the extracted files for telltale words. During a test the fixture's own sink
// replaces the installed one, so the warnings it collects can be counted; processEvents() runs
// before that count so that events queued for this thread have been delivered.
struct RecordingSink : NoticeSink {
    void warning(const QString& text) override { texts << text; }
    QStringList texts;
};

class HostileProjectTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the log folder is placed under root().
        TempFolderTest::SetUp();
        log = std::make_unique<test::TestLog>(root() + QStringLiteral("log/"));
        previous = setNoticeSink(&sink);
    }
    void TearDown() override
    {
        // The sink is a member of the fixture, so the earlier one has to be put back before the
        // fixture is destroyed; otherwise the installed pointer would outlive its object.
        setNoticeSink(previous);
        TempFolderTest::TearDown();
    }
    std::unique_ptr<test::TestLog> log;
    RecordingSink sink;
    NoticeSink* previous = nullptr;
};

TEST_F(HostileProjectTest, ReferencesAreConfinedToTheRoot)
{
    const QString work = root() + QStringLiteral("work/");
    QDir().mkpath(work + QStringLiteral("files"));
    test::writeFile(work + QStringLiteral("files/a.jpg"), "a");
    // Both links lie inside work but end in /etc. They check that the resolved target decides and
    // not the spelling: files/out/passwd has no dot-dot in it, yet it reaches /etc/passwd.
    QFile::link(QStringLiteral("/etc"), work + QStringLiteral("files/out"));
    QFile::link(QStringLiteral("/etc/passwd"), work + QStringLiteral("files/passwd.jpg"));
    // The kept flag stands for a non-empty result. Backslashes count as separators, so
    // files\..\..\x goes down one level and up two and ends beside work. The missing picture is
    // kept, because a reference need not name an existing file.
    struct Case {
        const char* reference;
        bool kept;
    } const cases[] = {
        {"files\\a.jpg", true},      {"files/missing.jpg", true}, {"/etc/passwd", false},      {"../../x", false},
        {"files\\..\\..\\x", false}, {"files/out/passwd", false}, {"files/passwd.jpg", false}, {"files/out", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!storage::ConfinedReference(work, QString::fromLatin1(c.reference)).isEmpty(), c.kept) << c.reference;
    // An absolute path is no reason to drop a reference by itself: one that lies under the root
    // comes back unchanged.
    EXPECT_EQ(storage::ConfinedReference(work, work + QStringLiteral("files/a.jpg")),
              work + QStringLiteral("files/a.jpg"));
}

TEST_F(HostileProjectTest, EveryReferenceKindLeadingOutIsDroppedOnLoad)
{
    // Two different words are used on purpose: "secret" occurs in the file's name and "private" in
    // its content. The checks below can thus tell a surviving reference from a copied file.
    const QString secret = root() + QStringLiteral("secret.txt");
    test::writeFile(secret, "private");
    // Each reference kind the loader reads names the secret in one of the ways out.
    const QString ways[] = {secret, QStringLiteral("..\\..\\..\\secret.txt"), QStringLiteral("files/../../secret.txt")};
    // The counter deals the three spellings out in turn: the chapter sound gets the absolute path,
    // the first picture the backslash form, the second picture's source the files/../../ form, and
    // its mask the absolute path again. Adding or removing an out() call shifts the spelling of
    // all that follow.
    int next = 0;
    const auto out = [&] { return ways[next++ % 3]; };

    TProject project;
    Tchapter* chapter = project.book->AddChapter();
    chapter->bgsound = out();
    Tpage* page = chapter->AddPage();
    auto* first = new Timg(page);
    first->AddSrc()->nodevalue = out();
    page->AddElement(first);
    auto* picture = new Timg(page);
    picture->AddSrc()->nodevalue = out();
    picture->mask = out();
    picture->action->actionid = storage::kActionVideo;
    picture->action->src = out();
    picture->action->gui = out();
    page->AddElement(picture);
    auto* gif = new Tgif(page);
    gif->AddSrc()->nodevalue = out();
    gif->mask = out();
    gif->action->actionid = storage::kActionGallery;
    gif->action->galxml = out();
    page->AddElement(gif);
    auto* gallery = new Tgal(page);
    gallery->src = out();
    gallery->xml = out();
    page->AddElement(gallery);
    auto* area = new Tarea(page);
    area->src = out();
    area->action->actionid = storage::kActionMusic;
    // This reference stays inside the project and names an entry of the archive written below.
    // What leads out sits one step further, in the tracks and skin of that list, so the loader has
    // to look into the list as well.
    area->action->src = QStringLiteral("files/elements/list.xml");
    page->AddElement(area);
    auto* video = new Tvid(page);
    video->src = out();
    video->gui = out();
    video->preview = out();
    page->AddElement(video);
    auto* music = new Tsnds(page);
    music->src = out();
    page->AddElement(music);
    auto* dynamicText = new Tdytxt(page);
    dynamicText->src = out();
    page->AddElement(dynamicText);
    auto* bubbleText = new Tbutxt(page);
    bubbleText->src = out();
    page->AddElement(bubbleText);
    project.Backgd->UseBackImg = true;
    project.Backgd->ImagePath = out();
    project.Logo->UseLogo = true;
    project.Logo->ImagePath = out();
    project.QuickFile = out();
    project.Playlist->AddMusic()->src = out();
    project.BookCase->AddEntry()->thumbnail = out();

    // A music list inside the project whose tracks and skin lead out.
    Tplaylist list;
    list.skin = out();
    list.AddMusic()->src = out();
    list.AddMusic()->src = QStringLiteral("https://example.org/a.mp3");

    // The same list is stored twice, once where the area's action points and once as the project's
    // sounds.xml, so that both places are covered by the checks after loading.
    const QString file = root() + QStringLiteral("steal.ll");
    test::writeRawZip(file, {{"files/other/project.xml", project.ToXml(QStringLiteral("leaflinemaker")).toUtf8()},
                             {"files/elements/list.xml", list.ToXml().toUtf8()},
                             {"files/data/sounds.xml", list.ToXml().toUtf8()}});
    TProject loaded;
    TLoadProjectThread loader(file, false, &loaded);
    runToEnd(loader);
    // Dropped references do not make the load fail; the rest of the project still opens.
    ASSERT_TRUE(loader.succeeded());
    QCoreApplication::processEvents();

    // Nothing the loaded project, its music lists or the working folder hold names the secret.
    const QString work = paths::WorkDir();
    const QString xml = loaded.ToXml(QStringLiteral("leaflinemaker"));
    EXPECT_FALSE(xml.contains(QStringLiteral("secret"))) << xml.toStdString();
    for (const QString& name : {QStringLiteral("files/elements/list.xml"), QStringLiteral("files/data/sounds.xml")})
        EXPECT_FALSE(test::readFile(work + name).contains("secret")) << name.toStdString();
    // The web address in the list is no file reference and has to survive, which also shows that
    // the list was filtered and not simply emptied.
    EXPECT_TRUE(test::readFile(work + QStringLiteral("files/data/sounds.xml")).contains("https://example.org/a.mp3"));
    QDirIterator it(work, QDir::Files, QDirIterator::Subdirectories);
    // The call to next() advances and returns the path; filePath() in the failure message then
    // names that same file.
    while (it.hasNext())
        EXPECT_FALSE(test::readFile(it.next()).contains("private")) << it.filePath().toStdString();
    // Saving and publishing the loaded project carry nothing of the secret either.
    const QString again = root() + QStringLiteral("again.ll");
    {
        // The saver gets a clone because the loaded project is still needed for publishing. The
        // block ends the saver's life before the archive it wrote is unpacked.
        TSaveProjectThread saver(CloneProject(loaded), again);
        runToEnd(saver);
        ASSERT_TRUE(saver.succeeded());
    }
    ExtractZip(again, root() + QStringLiteral("again/"));
    PublishRequest request;
    request.outputFolder = root() + QStringLiteral("out");
    request.outputName = QStringLiteral("Stolen");
    request.format = PublishFormat::Html;
    {
        TPublishThread publisher(request, loaded);
        runToEnd(publisher);
    }
    for (const QString& folder : {root() + QStringLiteral("again/"), root() + QStringLiteral("out/")}) {
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            EXPECT_FALSE(test::readFile(files.next()).contains("private")) << files.filePath().toStdString();
    }

    // One notice, in the interface language's words, after loading.
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(sink.texts.first().contains(QStringLiteral("outside"))) << sink.texts.first().toStdString();
    EXPECT_TRUE(log->contains(QStringLiteral("A reference leads out of the project folder and is dropped")));
}

} // namespace
} // namespace leafline

namespace leafline {
namespace {

// The older format offers two ways to name a file: with a blob, whose bytes are unpacked, and
// without one, where the bare name is carried over. Both are used here with names that must not
// take effect as written.
TEST_F(HostileProjectTest, OlderProjectsCannotNameFilesOutsideNorReplaceDocuments)
{
    test::LegacyContainerBuilder b;
    const BlobRef toc = b.add("<toc><item value=\"Intro\" page=\"1\"></item></toc>");
    QString pages;
    for (int k = 0; k < 4; ++k) {
        // Blobs are added before the XML is put together, since the pos_ and size_ attributes need
        // positions that add() returns. Only the first picture of each page gets such a pair.
        const BlobRef picture = b.add(QByteArray("page picture ") + QByteArray::number(k));
        // Pictures and sounds without their blob keep the name the older file gave them.
        pages += QStringLiteral("<page><elem><img src=\"C:\\old\\p%1.jpg\" width=\"600\" height=\"800\"%2/>"
                                "<img src=\"/etc/passwd\"/><snd src=\"..\\..\\..\\secret.mp3\"/>"
                                "<vid src=\"/etc/hostname\" preview=\"/etc/hosts\"/></elem></page>")
                     .arg(k)
                     .arg(test::LegacyContainerBuilder::attributes(picture));
    }
    const QString book =
        QStringLiteral("<book version=\"3.4.2\" title=\"Old\" lang=\"en\" pagewidth=\"600\" pageheight=\"800\">"
                       "<Chapters><chapter bgsound=\"/etc/passwd\"><Pages>%1</Pages></chapter></Chapters></book>")
            .arg(pages);
    // The contents blob names the layout document; the background names a file outside.
    const QString project = QStringLiteral("<project landscape=\"true\" bgsound=\"true\"><title>Old</title>"
                                           "<background usefile=\"true\" filename=\"/etc/passwd\"/>"
                                           "<toc filename=\"C:\\old\\layout.xml\"%1/></project>")
                                .arg(test::LegacyContainerBuilder::attributes(toc));
    const QString file = root() + QStringLiteral("old.ll");
    b.write(file, book.toUtf8(), project.toUtf8());

    TProject loaded;
    TLoadProjectThread loader(file, false, &loaded);
    runToEnd(loader);
    ASSERT_TRUE(loader.succeeded());
    QCoreApplication::processEvents();

    const QString work = paths::WorkDir();
    // The contents blob lands in toc.xml, already converted from toc to contents elements,
    // whatever name the document gave it.
    EXPECT_TRUE(test::readFile(work + QStringLiteral("files/data/toc.xml")).contains("<contents>"));
    QDirIterator data(work + QStringLiteral("files/data/"), QDir::Files);
    while (data.hasNext()) {
        const QString name = data.next();
        if (!name.endsWith(QLatin1String("/toc.xml"))) {
            EXPECT_FALSE(test::readFile(name).contains("<contents>")) << name.toStdString();
        }
    }
    const QString xml = loaded.ToXml(QStringLiteral("leaflinemaker"));
    // The first word covers passwd, hostname and hosts, the second the climbing sound name.
    for (const char* outside : {"/etc/", "secret"})
        EXPECT_FALSE(xml.contains(QLatin1String(outside))) << outside;
    EXPECT_EQ(sink.texts.size(), 1);

    // The landscape setting is kept: every page but the first and the last is a spread.
    EXPECT_TRUE(loaded.IsLandScape());
    // Pages are collected across chapter borders, because first and last refer to the whole book:
    // four pages give false, true, true, false.
    QList<bool> spreads;
    for (int c = 0; c < loaded.book->Count(); ++c)
        for (int p = 0; p < loaded.book->Chapter(c)->Count(); ++p)
            spreads << loaded.book->Chapter(c)->Page(p)->landscape();
    EXPECT_EQ(spreads, (QList<bool>{false, true, true, false}));
}

} // namespace
} // namespace leafline
