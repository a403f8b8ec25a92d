/*
 * Loads, changes and reloads the program's and the page editor's XML settings inside a temporary
 * user folder. Most checks look at both sides: the value held by the object, and the file, read
 * either as raw elements or through a second object. The two can differ, as a written value is
 * held even when it cannot be saved, and ShowStart follows a different rule when written than when
 * loaded.
 */
#include "foundation/AppConfig.h"
#include "support/TestEnv.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

using namespace leafline;

namespace {
// Gives "name=text" for each child of the root in file order, so the tests check order as well as
// content. A file that cannot be opened or parsed gives an empty list.
QStringList elementNames(const QString& file)
{
    QFile f(file);
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return {};
    QStringList names;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName() + u'=' + e.text();
    return names;
}
} // namespace

class AppConfigTest : public test::TempFolderTest { };

TEST_F(AppConfigTest, FirstLoadCreatesTheDefaults)
{
    TConfig config;
    config.Load(userDir());
    const QString u = userDir();
    EXPECT_EQ(elementNames(u + "config.cfg"),
              (QStringList{"Output=" + u + "published/", "Open=" + u, "ShowStart=1", "Project=" + u, "Logo=" + u,
                           "Motion=" + u, "Background=" + u, "Music=" + u}));
    EXPECT_EQ(config.Output, u + "published/");
    EXPECT_TRUE(config.ShowStart);
}

TEST_F(AppConfigTest, WritingChangesOneElementOrAppendsANewOne)
{
    TConfig config;
    config.Load(userDir());
    config.WriteSetting("Output", "/books/");
    config.WriteSetting("Extra", "x");
    const QStringList names = elementNames(userDir() + "config.cfg");
    // value() gives an empty string when the list is too short, so a failed write shows up as a
    // failed check and not as a crash.
    EXPECT_EQ(names.value(0), QStringLiteral("Output=/books/"));
    EXPECT_EQ(names.value(1), "Open=" + userDir());
    EXPECT_EQ(names.last(), QStringLiteral("Extra=x"));
    EXPECT_EQ(config.Output, QStringLiteral("/books/"));

    // A second object knows only what is on disk, which proves that the change was saved.
    TConfig again;
    again.Load(userDir());
    EXPECT_EQ(again.Output, QStringLiteral("/books/"));
}

TEST_F(AppConfigTest, ShowStartIsOnlyTrueForOneInTheFile)
{
    TConfig config;
    config.Load(userDir());
    config.WriteSetting("ShowStart", "true");
    EXPECT_TRUE(config.ShowStart); // written: on unless "0"
    TConfig reread;
    reread.Load(userDir());
    EXPECT_FALSE(reread.ShowStart); // in the file only "1" is on
    config.WriteSetting("ShowStart", "0");
    EXPECT_FALSE(config.ShowStart);
}

TEST_F(AppConfigTest, PageEditorConfigRoundTripAndRewriteAfterDeletion)
{
    TPageEditConfig config;
    config.Open();
    const QString file = TPageEditConfig::DefaultFile();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo(userDir() + "ScreenShot").isDir());
    EXPECT_EQ(elementNames(file).first(), QStringLiteral("Video="));
    EXPECT_EQ(elementNames(file).size(), 9);

    config.setValue("Image", "/pictures/");
    QFile::remove(file); // deleted while the editor is open
    // With the file gone there is nothing to edit, so Save has to write it anew from the values
    // held in memory.
    config.Save();
    TPageEditConfig reopened;
    reopened.Open();
    EXPECT_EQ(reopened.value("Image").toString(), QStringLiteral("/pictures/"));
}

TEST_F(AppConfigTest, AnUnwritableFolderIsSurvived)
{
    QFile blocker(root() + "blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    TConfig config;
    // No folder can be made below an ordinary file, whatever rights the user has, so this fails
    // more reliably than a read-only folder would.
    config.Load(root() + "blocked/sub");
    EXPECT_TRUE(config.Output.isEmpty());
    config.WriteSetting("Output", "/x/"); // cannot be saved; the value is still held
    EXPECT_EQ(config.Output, QStringLiteral("/x/"));
}
