// Project files are outside input: archives that try to leave the working folder, archive
// bombs, damaged archives and documents whose references climb out.
#include "storage/LoadProjectThread.h"
#include "storage/StorageTestSupport.h"
#include "support/TestEnv.h"

#include "foundation/PathGetter.h"
#include "model/Gallery.h"
#include "model/MainProject.h"

#include <QDirIterator>

namespace leafline {
namespace {

using test::RawEntry;

class HostileArchiveTest : public test::TempFolderTest {
protected:
    // The log is created after the base SetUp because its path needs root(). It lies in a folder
    // of its own, which strayFiles() leaves out.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        log = std::make_unique<test::TestLog>(root() + QStringLiteral("log/"));
    }

    // A project document whose one page has a gallery with the given document reference.
    static QByteArray projectXml(const QString& galleryReference = QString())
    {
        TProject project;
        Tpage* page = project.book->AddChapter()->AddPage();
        auto* image = new Timg(page);
        // Backslashes, so that loading also has to cope with Windows separators in a stored path.
        image->AddSrc()->nodevalue = QStringLiteral("files\\pages\\en\\low\\a.jpg");
        page->AddElement(image);
        // The gallery is added only for a reference, so the other tests get a plain project with a
        // single image.
        if (!galleryReference.isEmpty()) {
            auto* gallery = new Tgal(page);
            gallery->xml = galleryReference;
            page->AddElement(gallery);
        }
        return project.ToXml(QStringLiteral("leaflinemaker")).toUtf8();
    }

    // Copies of what the loader reported, since the loader and its project are gone when open()
    // returns.
    struct Result {
        bool succeeded = false;
        bool rebuilt = false;
        QString error;
    };
    Result open(const QString& file)
    {
        TProject project;
        TLoadProjectThread loader(file, false, &project);
        // Connected before the run, otherwise a rebuild signalled during loading would be missed.
        const test::BookWorkerSpies spies(loader);
        runToEnd(loader);
        return Result{loader.succeeded(), !spies.rebuilt.isEmpty(), loader.errorString()};
    }

    // Every file below the test's folders that is neither in the working folder nor the log.
    QStringList strayFiles() const
    {
        // System and Hidden are included so that dangling links and dot files count as strays too.
        // Archives ending in .ll and outside.xml are inputs the tests put there themselves.
        QStringList stray;
        QDirIterator it(root(), QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.startsWith(paths::WorkDir()) && !path.startsWith(root() + QStringLiteral("log/")) &&
                !path.endsWith(QLatin1String(".ll")) && !path.endsWith(QLatin1String("outside.xml")))
                stray << path;
        }
        return stray;
    }

    std::unique_ptr<test::TestLog> log;
};

TEST_F(HostileArchiveTest, EntriesThatWouldLeaveTheWorkingFolderAreSkipped)
{
    const QString file = root() + QStringLiteral("hostile.ll");
    // The third value marks a symbolic link whose content is its target, here /etc. One harmless
    // entry and a valid project document are included, so that refusing the others can be told
    // from refusing the whole archive.
    test::writeRawZip(file, {
                                {"files/other/project.xml", projectXml()},
                                {"../escaped.txt", "climbs out"},
                                {"files/../../escaped2.txt", "climbs out"},
                                {"/tmp/absolute.txt", "absolute"},
                                {"C:\\absolute.txt", "drive"},
                                {"files/link", "/etc", true},
                                {"files/pages/en/low/a.jpg", "fine"},
                            });
    const Result result = open(file);
    EXPECT_TRUE(result.succeeded);
    EXPECT_TRUE(result.rebuilt);
    EXPECT_EQ(test::readFile(paths::WorkDir() + QStringLiteral("files/pages/en/low/a.jpg")), QByteArray("fine"));
    // exists() follows a link, and /etc is present on a Unix system, so a link that had been
    // created would be noticed.
    EXPECT_FALSE(QFileInfo(paths::WorkDir() + QStringLiteral("files/link")).exists());
    EXPECT_EQ(strayFiles(), QStringList());
    // The log must name the entry as the archive spells it. For /tmp/absolute.txt this is the
    // check that counts, because strayFiles() looks below root().
    for (const char* name : {"../escaped.txt", "/tmp/absolute.txt", "files/link"})
        EXPECT_TRUE(log->contains(QStringLiteral("Refused archive entry ") + QString::fromLatin1(name))) << name;
}

TEST_F(HostileArchiveTest, ArchivesThatCannotBeUnpackedFailTheOpening)
{
    // A complete archive to cut short.
    const QString good = root() + QStringLiteral("good.zip");
    test::writeRawZip(good,
                      {{"files/other/project.xml", projectXml()}, {"files/pages/big.bin", QByteArray(200000, 'x')}});
    // Half of this file lacks the central directory, which a ZIP archive keeps at its end.
    const QByteArray whole = test::readFile(good);
    struct Case {
        const char* what;
        std::vector<RawEntry> entries;
        QByteArray raw; // used instead of entries when set
    };
    // 64 << 20 is 67108864 zero bytes. That archive has to be turned down although a valid project
    // document precedes them.
    const Case cases[] = {
        {"archive bomb",
         {{"files/other/project.xml", projectXml()}, {"files/zeros.bin", QByteArray(64 << 20, '\0')}},
         {}},
        {"truncated archive", {}, whole.left(whole.size() / 2)},
        {"archive without a project document", {{"files/readme.txt", "hello"}}, {}},
        {"project document that is no XML", {{"files/other/project.xml", "<leaflinemaker><book"}}, {}},
    };
    for (const Case& c : cases) {
        // Without this, a project document unpacked by an earlier case could be found by a later
        // one, and the archive that has none would seem to open.
        paths::ClearWorkDir();
        const QString file = root() + QStringLiteral("bad.ll");
        if (c.raw.isEmpty())
            test::writeRawZip(file, c.entries);
        else
            test::writeFile(file, c.raw);
        const Result result = open(file);
        EXPECT_FALSE(result.succeeded) << c.what;
        // A refused archive must not get as far as rebuilding a book from the part that was
        // unpacked.
        EXPECT_FALSE(result.rebuilt) << c.what;
        EXPECT_FALSE(result.error.isEmpty()) << c.what; // the progress window is told why
    }
    EXPECT_TRUE(log->contains(QStringLiteral("project file is not exist")));
}

TEST_F(HostileArchiveTest, DocumentsNamedOutsideTheWorkingFolderAreNeverRewritten)
{
    const QString outside = root() + QStringLiteral("outside.xml");
    // A real gallery document, so that loading it would work and a later save could change it. The
    // bytes are taken before the first opening and compared after both.
    TGallery gallery;
    gallery.AddPhoto()->filename = QStringLiteral("mine.jpg");
    gallery.SaveToFile(outside);
    const QByteArray before = test::readFile(outside);

    const QString file = root() + QStringLiteral("climb.ll");
    // Relative: climbs out of the working folder. Absolute: names the outside file directly.
    for (const QString& reference : {QStringLiteral("..\\..\\outside.xml"), outside}) {
        paths::ClearWorkDir();
        test::writeRawZip(file, {{"files/other/project.xml", projectXml(reference)}});
        const Result result = open(file);
        // The reference does not spoil the opening: the project still loads, and the outside
        // document keeps its exact bytes.
        EXPECT_TRUE(result.succeeded);
        EXPECT_EQ(test::readFile(outside), before) << reference.toStdString();
    }
}

} // namespace
} // namespace leafline
