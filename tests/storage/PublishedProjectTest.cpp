// A new project made from a published book reads the book's project document like a project
// file: what it names outside the new working folder is dropped and never read; what it names
// inside is brought over from the published folder.
#include "storage/PublishedProject.h"
#include "storage/StorageTestSupport.h"
#include "support/TestEnv.h"

#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/WorkFolder.h"
#include "model/MainProject.h"
#include "model/Playlist.h"

#include <QDirIterator>
#include <QFile>

namespace leafline {
namespace {

// Each test gets its own root with a log and a secret file in it. The secret lies beside the book
// folders that publish() makes, so one step up from a book folder is enough to reach it.
class PublishedProjectTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        // The base goes first: it points the per-user and temporary folders below root() and
        // resolves the path roots against them.
        TempFolderTest::SetUp();
        log = std::make_unique<test::TestLog>(root() + QStringLiteral("log/"));
        secret = root() + QStringLiteral("secret.txt");
        test::writeFile(secret, "private");
    }

    // A published book whose project document names reference as background, logo, music
    // track and bookcase thumbnail, and has a page naming the secret.
    QString publish(const QString& name, const QString& reference)
    {
        QString folder = root() + name + u'/';
        test::writeFile(folder + QStringLiteral("book.swf"), "FWS");
        TProject project;
        // The background, logo and sound are switched on as well as named, so the document
        // describes them as in use.
        project.Backgd->UseBackImg = true;
        project.Backgd->ImagePath = reference;
        project.Logo->UseLogo = true;
        project.Logo->ImagePath = reference;
        project.UseBackSound = true;
        project.Playlist->AddMusic()->src = reference;
        project.BookCase->AddEntry()->thumbnail = reference;
        auto* picture = new Timg(project.book->AddChapter()->AddPage());
        // The page names the secret by its absolute path whatever the reference is. A page taken
        // over by the new project would therefore show up as this path in its XML.
        picture->AddSrc()->nodevalue = secret;
        project.book->Chapter(0)->Page(0)->AddElement(picture);
        test::writeFile(folder + QStringLiteral("files/other/project.xml"),
                        project.ToXml(QStringLiteral("leaflinemaker")).toUtf8());
        return folder;
    }

    std::unique_ptr<test::TestLog> log;
    QString secret;
};

TEST_F(PublishedProjectTest, ReferencesAreConfinedAndOnlyInsideFilesComeOver)
{
    enum class Outcome {
        BroughtOver, // kept, the published file copied into the working folder
        KeptUnread,  // kept as a name inside the working folder, but no file read
        Dropped,     // emptied, logged
        Unchanged    // a web address
    };
    // Each case puts one reference in four places. The arrange step runs after publish() and gets
    // the finished book folder; it stays empty where no file or link is needed. The path
    // files/../../secret.txt starts inside, but its first ".." returns to the book folder and the
    // second leaves it, ending at the secret.
    struct Case {
        const char* name;
        QString reference;
        std::function<void(const QString& folder)> arrange;
        Outcome outcome;
    } const cases[] = {
        {"inside", QStringLiteral("files\\elements\\bg.jpg"),
         [](const QString& folder) { test::writeFile(folder + QStringLiteral("files/elements/bg.jpg"), "picture"); },
         Outcome::BroughtOver},
        {"absolute", secret, {}, Outcome::Dropped},
        {"escaping", QStringLiteral("..\\..\\..\\secret.txt"), {}, Outcome::Dropped},
        {"escaping-inside", QStringLiteral("files/../../secret.txt"), {}, Outcome::Dropped},
        {"link-out", QStringLiteral("files/elements/bg.jpg"),
         [this](const QString& folder) {
             // By name the picture lies inside the book folder, and only the link's target is
             // outside. The folder is made first because linking does not create it.
             QDir().mkpath(folder + QStringLiteral("files/elements"));
             QFile::link(secret, folder + QStringLiteral("files/elements/bg.jpg"));
         },
         Outcome::KeptUnread},
        {"folder-link-out", QStringLiteral("files/up/secret.txt"),
         [this](const QString& folder) { QFile::link(root(), folder + QStringLiteral("files/up")); },
         Outcome::KeptUnread},
        {"web", QStringLiteral("https://example.org/bg.jpg"), {}, Outcome::Unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = publish(QString::fromLatin1(c.name), c.reference);
        // An empty function would throw when called, so cases without a preparation skip it.
        if (c.arrange)
            c.arrange(folder);
        ASSERT_TRUE(IsPublishedBookFolder(folder));
        // The first case leaves files/elements/bg.jpg in the working folder. Without clearing it,
        // a later case would find that copy and seem to have brought a file over.
        paths::ClearWorkDir();
        const QString work = paths::EnsureWorkDir();

        TProject project;
        const int dropped = LoadPublishedProject(project, folder, work);

        // The new project takes neither the pages nor the name of the published book.
        EXPECT_EQ(project.book->Count(), 0);
        EXPECT_TRUE(project.ProjectName().isEmpty());
        // The four are background, logo, music track and thumbnail. The secret named on the page
        // does not add to the count.
        EXPECT_EQ(dropped, c.outcome == Outcome::Dropped ? 4 : 0);
        const QString values[] = {project.Backgd->ImagePath(), project.Logo->ImagePath(),
                                  project.Playlist->Music(0)->src(), project.BookCase->Entry(0)->thumbnail()};
        for (const QString& value : values) {
            switch (c.outcome) {
            case Outcome::Dropped:
                EXPECT_TRUE(value.isEmpty()) << value.toStdString();
                break;
            case Outcome::Unchanged:
                EXPECT_EQ(value, c.reference);
                break;
            default:
                // For references that are kept, an empty value, a path below the working folder or
                // a relative path all pass; only an absolute path elsewhere fails.
                EXPECT_TRUE(value.isEmpty() || value.startsWith(work) || !QDir::isAbsolutePath(value))
                    << value.toStdString();
            }
        }
        const QString copied = work + QStringLiteral("files/elements/bg.jpg");
        // isFile() follows links, so the second test is needed to tell a real copy from a link
        // carried over.
        EXPECT_EQ(QFileInfo(copied).isFile() && !QFileInfo(copied).isSymLink(), c.outcome == Outcome::BroughtOver);
        if (c.outcome == Outcome::BroughtOver) {
            EXPECT_EQ(test::readFile(copied), "picture");
        }
        // Nothing of the secret reached the project or the working folder.
        const QString xml = project.ToXml(QStringLiteral("leaflinemaker"));
        EXPECT_FALSE(xml.contains(secret) || xml.contains(QStringLiteral(".."))) << xml.toStdString();
        // The search goes by content, so the secret would also be found under another file name.
        QDirIterator it(work, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            EXPECT_FALSE(test::readFile(it.next()).contains("private")) << it.filePath().toStdString();
    }
    // One log serves all the cases, so this shows that a drop was logged, but not for which case.
    EXPECT_TRUE(log->contains(QStringLiteral("A reference leads out of the project folder and is dropped")));
}

// Four folders each spoil one thing: no project document, a document that is a link, no movie, and
// a document cut off in its first tag.
TEST_F(PublishedProjectTest, FoldersWithoutAReadablePublishedProjectAreRefused)
{
    const QString plain = root() + QStringLiteral("plain/");
    test::writeFile(plain + QStringLiteral("book.swf"), "FWS");
    const QString linked = publish(QStringLiteral("linked"), QString());
    // A link cannot be made over an existing file, so the real document is removed first.
    QFile::remove(linked + QStringLiteral("files/other/project.xml"));
    QFile::link(secret, linked + QStringLiteral("files/other/project.xml"));
    const QString noMovie = publish(QStringLiteral("nomovie"), QString());
    QFile::remove(noMovie + QStringLiteral("book.swf"));
    const QString damaged = publish(QStringLiteral("damaged"), QString());
    test::writeFile(damaged + QStringLiteral("files/other/project.xml"), "<TProject");

    for (const QString& folder : {plain, linked, noMovie})
        EXPECT_FALSE(IsPublishedBookFolder(folder)) << folder.toStdString();
    // The folder test accepts a document that cannot be parsed; the damage only comes out when the
    // project is loaded.
    EXPECT_TRUE(IsPublishedBookFolder(damaged));
    const QString work = paths::EnsureWorkDir();
    for (const QString& folder : {plain, linked, damaged}) {
        TProject project;
        // The plain and linked folders must fail here too, so loading does not depend on the
        // caller having asked IsPublishedBookFolder first.
        EXPECT_THROW(LoadPublishedProject(project, folder, work), LeaflineError) << folder.toStdString();
    }
}

} // namespace
} // namespace leafline
