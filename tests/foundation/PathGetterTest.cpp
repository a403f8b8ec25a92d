/*
 * Checks the paths of the working, user and program folders and the conversion between stored and
 * native references. Stored texts use backslashes and are relative, while paths on disk use
 * slashes and start at a root folder. The working folder depends on state shared by the whole
 * program, the session id and the batch mode, so tests that change it must allow for that.
 */
#include "foundation/PathGetter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>

using namespace leafline;
using namespace leafline::paths;

class PathGetterTest : public test::TempFolderTest { };

TEST_F(PathGetterTest, RelativeFormsAreTheStoredTexts)
{
    struct Case {
        WorkPath which;
        const char* relative;
    };
    const Case cases[] = {
        {WorkPath::Files, "files\\"},
        {WorkPath::Mobile, "mobile\\"},
        {WorkPath::TocXml, "files\\data\\toc.xml"},
        {WorkPath::ProjectXml, "files\\other\\project.xml"},
        {WorkPath::MobilePages, "mobile\\data\\pages.xml"},
        {WorkPath::MobileThumbs, "mobile\\content\\thumbs\\"},
        {WorkPath::BgJpg, "files\\elements\\bg.jpg"},
        {WorkPath::SearchIndex, "files\\search_index\\"},
        {WorkPath::LSPageEditorCoverSwf, "LSPageEditorCover.swf"},
        {WorkPath::Root, ""},
    };
    for (const Case& c : cases) {
        // With false the stored text comes back unchanged; with true "files\data\toc.xml" becomes
        // WorkDir() plus "files/data/toc.xml". The empty Root entry gives WorkDir() itself.
        EXPECT_EQ(workPath(c.which, false), QLatin1String(c.relative));
        QString native = QLatin1String(c.relative);
        native.replace(u'\\', u'/');
        EXPECT_EQ(workPath(c.which, true), WorkDir() + native);
    }
}

TEST_F(PathGetterTest, RootsFollowTheOverridesAndTheTemporaryFolder)
{
    EXPECT_EQ(UserDataDir(), userDir());
    // cleanPath drops a trailing slash, so adding one gives the same text however the configured
    // folder was spelled.
    EXPECT_EQ(AppDir(), QDir::cleanPath(QStringLiteral(LEAFLINE_TEST_APPDIR)) + u'/');
    EXPECT_EQ(appPath(AppPath::UILangCfg), AppDir() + QStringLiteral("UILanguages/UILangCFG.xml"));
    EXPECT_EQ(userPath(UserPath::Log), userDir() + QStringLiteral("Log/"));
    EXPECT_EQ(WorkDir(), QDir::cleanPath(tempDir()) + QStringLiteral("/leafline_") + SessionId() + u'/');
    SetBatchMode(true);
    EXPECT_TRUE(WorkDir().contains(QStringLiteral("/leafline_batch_{")));
    // Batch mode applies to the whole program and would otherwise change the folder names in later
    // tests.
    SetBatchMode(false);
}

TEST_F(PathGetterTest, ClearWorkDirDeletesTheTreeAndRenewsTheSession)
{
    // The name has to be saved first, because after ClearWorkDir the same call names a different
    // folder.
    const QString before = WorkDir();
    ASSERT_TRUE(QDir().mkpath(before + QStringLiteral("files/pages")));
    ClearWorkDir();
    EXPECT_FALSE(QFileInfo::exists(before));
    EXPECT_NE(WorkDir(), before);
    // The renewed session only has a name; its folder is not created by the clearing or by asking
    // for it.
    EXPECT_FALSE(QFileInfo::exists(WorkDir()));
}

TEST(StoredReferences, ConvertBothWays)
{
    EXPECT_EQ(toNativeRelative(QStringLiteral("files\\pages\\a.jpg")), QStringLiteral("files/pages/a.jpg"));
    EXPECT_EQ(toStoredRelative(QStringLiteral("files/pages/a.jpg")), QStringLiteral("files\\pages\\a.jpg"));
    // A missing slash after the base folder is added. An absolute reference, as in the next check,
    // ignores the base altogether.
    EXPECT_EQ(resolveStored(QStringLiteral("/book"), QStringLiteral("files\\x.png")),
              QStringLiteral("/book/files/x.png"));
    EXPECT_EQ(resolveStored(QStringLiteral("/book/"), QStringLiteral("/abs/x.png")), QStringLiteral("/abs/x.png"));
}
