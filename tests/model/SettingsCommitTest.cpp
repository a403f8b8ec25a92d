// The copy of the project's settings into the book and the layout, and back for new projects.
#include "model/SettingsCommit.h"
#include "model/LayoutProj.h"
#include "model/MainProject.h"
#include "publish/PublishTestSupport.h"
#include "support/TestEnv.h"

using namespace leafline;

namespace {

// Checks how project settings travel into the book's attributes and pages, into a layout file, and
// back from a new book into the project. CommitSettings changes the book that the project holds,
// so the tests set fields, commit, and then read the same project again. RewriteLayout works on a
// file instead, which is loaded into a separate layout object for checking. Page stiffness has an
// extra condition, a flag that the caller raises and the commit lowers once it has applied it.
class SettingsCommitTest : public test::TempFolderTest { };

TEST_F(SettingsCommitTest, CommitCopiesEveryPlayerSetting)
{
    TProject project;
    // The angle brackets check that the title reaches the book as plain text, without XML
    // escaping, when it is read through PropertyText.
    project.MyFont->Text = QStringLiteral("My <Book>");
    project.DragArea = QStringLiteral("auto");
    project.FoldLine = 0.3;
    project.UseGradient = false;
    project.IsCenterBook = false;
    project.IsAnimate = false;
    project.PageBackColor = 0x112233;
    project.PageTranColor = 5;
    // The book stores the opposite sense: right to left switched on must appear as ltr="false".
    project.IsRight2Left = true;
    project.UseFlipSound = false;
    project.PageThick = 0.4;
    project.UseReflection = true;
    // The project counts transparency in percent while the book stores opacity from 0 to 1, so 40
    // becomes (100 - 40) / 100 = 0.6.
    project.RefTransparent = 40;
    project.RefOffset = 0.6;
    project.SpineColor = 0x445566;
    project.Curvature = 0.2;
    project.Edge = 0.7;
    project.EdgeColor = 0x778899;
    project.IsOpenBook = 2;
    project.IsAutoPlay = true;
    project.DurationPlay = 4.5;
    project.IsRepeat = true;
    project.DownloadUrl = QStringLiteral("https://example.org/book.pdf");
    project.UseMiniMode = true;
    project.MiniWidth = 500;
    project.MiniHeight = 350;
    project.FlipSpeed = 0.8;
    // The password text is set but switched off, so the commit has to write an empty attribute
    // instead of the stored text.
    project.UsePSW = false;
    project.PSW = QStringLiteral("secret");
    project.StartPage = 3;
    project.BookLangs = QStringLiteral("en,de");
    CommitSettings(project);

    const TBook& book = *project.book;
    // Values are compared in their written form, so number formatting counts too: 0.3 must not
    // come out with extra digits. Colours appear in decimal, for example 0x445566 as 4478310 and
    // 0x778899 as 7833753.
    const struct {
        const char* attribute;
        const char* text;
    } expected[] = {
        {"title", "My <Book>"},
        {"dragarea", "auto"},
        {"foldfx", "0.3"},
        {"bggradient", "false"},
        {"centercovers", "false"},
        {"cornerhint", "false"},
        {"cornerhintonlyonce", "false"},
        {"bgcolor", "2131829299"}, // alpha (10-5)*255/10 = 127 = 0x7F, then 0x112233
        {"ltr", "false"},
        {"pagesounds", "false"},
        {"pagethickness", "0.4"},
        {"reflection", "true"},
        {"reflectionfade", "true"},
        {"reflectionalpha", "0.6"},
        {"reflectionoffset", "0.6"},
        {"spinecolor", "4478310"},
        {"spinecurvature", "0.2"},
        {"edgeperspective", "0.7"},
        {"edgecolor", "7833753"},
        {"startpage", "2"},
        {"slidestart", "true"},
        {"slidedelay", "4.5"},
        {"sliderepeat", "true"},
        {"download", "https://example.org/book.pdf"},
        {"minimode", "true"},
        {"miniwidth", "500"},
        {"miniheight", "350"},
        {"dragspeed", "0.8"},
        {"password", ""}, // the password is not in use
        {"pwstart", "3"},
        {"lang", "en,de"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(book.PropertyText(QLatin1String(e.attribute)), QLatin1String(e.text)) << e.attribute;

    // Only the switch changes before the second commit. The password then arrives in the book,
    // which also shows that the first commit left the project's own copy alone.
    project.UsePSW = true;
    CommitSettings(project);
    EXPECT_EQ(book.password(), QStringLiteral("secret"));
}

TEST_F(SettingsCommitTest, NewProjectDefaultsCommitBackToTheSameBook)
{
    TProject project;
    // The two settings a new book does not mirror: its languages, and the page colour, which
    // the commit writes with its alpha.
    project.book->lang = project.BookLangs();
    // Full alpha is what the commit produces for transparency 0: (10 - 0) * 255 / 10 = 255, or
    // 0xFF in the top byte.
    project.book->bgcolor = 0xFFCCCCCC;
    // Taken after the two adjustments above, because the book must match this text exactly once
    // its values have gone to the project and come back.
    const QString before = project.book->ToXml();
    CopyNewProjectDefaults(project);
    // The project's values are checked between the two copies, so an error made in one direction
    // and undone in the other can't go unnoticed. The page colour has lost its alpha byte here,
    // and 75 percent transparency corresponds to an opacity of 0.25.
    EXPECT_EQ(project.RefTransparent(), 75);
    EXPECT_EQ(project.PageBackColor(), 0xCCCCCC);
    EXPECT_EQ(project.DragArea(), QStringLiteral("top,middle,bottom"));
    CommitSettings(project);
    EXPECT_EQ(project.book->ToXml(), before);
}

TEST_F(SettingsCommitTest, PagesFollowColourTurningStiffnessAndBookmarks)
{
    TProject project;
    test::addChapters(*project.book, {2, 2, 1});
    project.IsOpenBook = 2;
    project.IsHardCover = true;
    project.PageTranColor = 10;
    Tbookmark* mark = project.Bookmarks->AddBookmark();
    mark->title = QStringLiteral("Intro");
    mark->page = 4;
    // The book starts with a bookmark of its own, which the commit must replace rather than keep
    // beside the project's. The count of 1 further down depends on this.
    project.book->bookmarks->AddBookmark()->title = QStringLiteral("stale");

    // The flag is passed by reference. While it is false, the commit leaves stiffness alone even
    // though IsHardCover is set; when it is true, the commit applies stiffness and resets the
    // flag, so the caller must raise it again for the next change.
    bool hardPagesChanged = false;
    CommitSettings(project, hardPagesChanged);
    EXPECT_FALSE(project.book->PageAt(0)->stiff()) << "stiffness waits for the flag";
    hardPagesChanged = true;
    CommitSettings(project, hardPagesChanged);
    EXPECT_FALSE(hardPagesChanged);

    // With IsOpenBook at 2, pages 1 and 4 of the five can't be turned. A hard cover makes pages 0,
    // 1 and the last one stiff.
    const bool turning[] = {true, false, true, true, false};
    const bool stiff[] = {true, true, false, false, true};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(project.book->PageAt(i)->turningenabled(), turning[i]) << i;
        EXPECT_EQ(project.book->PageAt(i)->stiff(), stiff[i]) << i;
        EXPECT_EQ(project.book->PageAt(i)->bgcolor(), 0xCCCCCC) << "alpha 0 for transparency 10";
    }
    ASSERT_EQ(project.book->bookmarks->Count(), 1);
    EXPECT_EQ(project.book->bookmarks->Bookmark(0)->title(), QStringLiteral("Intro"));
    EXPECT_EQ(project.book->bookmarks->Bookmark(0)->page(), 4);

    // Changing the setting to 1 must let pages 1 and 4 turn again, so the commit has to write true
    // as well as false.
    project.IsOpenBook = 1;
    CommitSettings(project);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(project.book->PageAt(i)->turningenabled()) << i;
}

TEST_F(SettingsCommitTest, LayoutTakesTitleBrandAndBackground)
{
    const QString file = root() + "files/data/layout.xml";
    // Saves a default layout first, so that the rewrite has a file to work on.
    TQlayout().SaveToFile(file);
    TProject project;
    project.MyFont->Name = QStringLiteral("Georgia");
    // The title colour has its red and blue bytes exchanged on the way to the layout and arrives
    // as 0xFF0000. The gradient colours below are not exchanged: 0xFF0000 is written as 16711680
    // and 0x0000FF as 255.
    project.MyFont->Color = 0x0000FF; // red in the picker's order
    project.MyFont->SetItalic(true);
    project.Logo->UseLogo = true;
    project.Logo->ImagePath = QStringLiteral("files/elements/logo.jpg");
    // Logo transparency counts in tenths, so 3 gives an opacity of (10 - 3) / 10 = 0.7.
    project.Logo->ImageTrans = 3;
    project.Backgd->AType = TBackgd::Gradient;
    project.Backgd->ColorStyle = QStringLiteral("radial");
    project.Backgd->BackColor1 = 0xFF0000;
    project.Backgd->BackColor2 = 0x0000FF;
    ASSERT_TRUE(RewriteLayout(file, project));

    TQlayout layout;
    layout.LoadFromFile(file);
    EXPECT_EQ(layout.navigation->title->font(), QStringLiteral("Georgia"));
    EXPECT_EQ(layout.navigation->title->color(), 0xFF0000u);
    EXPECT_TRUE(layout.navigation->title->italic());
    EXPECT_EQ(layout.brand->background(), QStringLiteral("image(files/elements/logo.jpg)"));
    EXPECT_DOUBLE_EQ(layout.brand->alpha(), 0.7);
    EXPECT_EQ(layout.megazine->megazinebg->background(), QStringLiteral("gradient(radial,16711680,255)"));

    // Publishing writes the title only for a named font.
    project.MyFont->Name = QString();
    // The file still holds the title from the first rewrite. If this call wrote the title as well,
    // the font would come back empty instead of Georgia.
    ASSERT_TRUE(RewriteLayout(file, project, LayoutTitle::WhenFontNamed));
    layout.LoadFromFile(file);
    EXPECT_EQ(layout.navigation->title->font(), QStringLiteral("Georgia"));
}

// Absolute paths and web addresses pass through unchanged. A relative path gets its backslashes
// turned into slashes and the base folder put in front, while an empty path stays empty, so that
// no logo doesn't turn into the folder itself.
TEST_F(SettingsCommitTest, LogoPathsResolveLikeTheDesignPreview)
{
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/pictures/logo.png", "/pictures/logo.png"},
        {"https://example.org/logo.png", "https://example.org/logo.png"},
        {"files\\elements\\logo.jpg", "/work/files/elements/logo.jpg"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveLogoPath(QLatin1String(c.path), QStringLiteral("/work/")), QLatin1String(c.expected))
            << c.path;
}

} // namespace
