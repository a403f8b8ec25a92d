// layout.xml and the values the project gives it.
#include "model/LayoutProj.h"
#include "ModelTestSupport.h"
#include "foundation/PathGetter.h"
#include "model/SettingsCommit.h"
#include "support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Checks how layout.xml is read, written and filled from a project. SetUp points the program at a
// private installation folder holding two known layouts, so template lookup and copying give
// results that can be compared exactly. The single steps (ApplyTitleFont, ApplyBrand,
// ApplyBookBackground) are tested on objects in memory; RewriteLayout is then tested on a file,
// starting from a template when the file is missing.
class LayoutProjTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // A private installation folder with two template layouts.
        qputenv("LEAFLINE_APPDIR", appDir().toUtf8());
        // Comes after qputenv, because the folder is taken from the variable when the paths are
        // initialized.
        paths::initialize(binDir());
        QDir().mkpath(layoutsDir());
        // Each layout carries its own name attribute, normal or dark, which shows later which of
        // the two was loaded.
        test::writeText(layoutsDir() + QStringLiteral("float_normal.xml"), templateLayout(QStringLiteral("normal")));
        test::writeText(layoutsDir() + QStringLiteral("wood_dark.xml"), templateLayout(QStringLiteral("dark")));
    }
    QString appDir() const { return root() + QStringLiteral("app/"); }
    QString layoutsDir() const { return appDir() + QStringLiteral("templates/data/layouts/"); }

    // A layout as a template ships it: hand-written, names in mixed case, parts missing.
    static QString templateLayout(const QString& name)
    {
        return QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<layout version=\"3.0\" name=\"%1\" category=\"float\">\n"
                   "  <megazine><title color=\"255\" font=\"Georgia\" size=\"14\" bold=\"False\"/>\n"
                   "    <megazinebg anchors=\"0,40,pw,ph-40\" "
                   "background=\"gradient(linear-horizontal,0x444444,0x555555,0.3,1)\" "
                   "Scale9Grid=\"2,2,4,4\"/></megazine>\n"
                   "  <navigation><navbutton width=\"24.5\" height=\"24\"/><navtopbar "
                   "background=\"image(files/gui/top.png)\" height=\"30\"/></navigation>\n"
                   "  <thumbnails><content><up background=\"u.png\"/><toggle "
                   "background=\"t.png\"/></content></thumbnails>\n"
                   "  <search><btn_up background=\"b.png\"/><content><over background=\"o.png\"/></content></search>\n"
                   "  <anchorsinfo><mzanchors normal=\"0,0,pw,ph\" bottom=\"0,ph-40\"/></anchorsinfo>\n"
                   "  <floatanchors><magazine normal=\"10,10\" left=\"-50,0\" "
                   "leftmini=\"(pw-w)/2,(ph-h)/2\"/></floatanchors>\n"
                   "  <brand alpha=\"0.8\" background=\"image()\" anchors=\"pw-20-w, ph-20-h, pw-20, ph-20\" "
                   "width=\"120\" height=\"40\"/>\n"
                   "</layout>\n")
            .arg(name);
    }
};

TEST_F(LayoutProjTest, LeavesWriteTheirRules)
{
    // A fresh background writes only its background attribute, even when empty, and leaves out the
    // others; brand and title below write their full set with defaults. 16777215 is 0xFFFFFF,
    // white.
    EXPECT_EQ(TQbackground().ToXml(QStringLiteral("megazinebg")), QStringLiteral("<megazinebg background=\"\"/>"));
    EXPECT_EQ(TQbrand().ToXml(QStringLiteral("brand")),
              QStringLiteral("<brand alpha=\"0\" background=\"\" anchors=\"pw-20-w, ph-20-h, pw-20, ph-20\" url=\"\" "
                             "target=\"\" width=\"100\" height=\"100\"/>"));
    EXPECT_EQ(TQtitle().ToXml(QStringLiteral("title")),
              QStringLiteral("<title color=\"16777215\" font=\"Verdana\" size=\"12\" bold=\"true\" underline=\"false\" "
                             "italic=\"false\" url=\"\"/>"));
}

TEST_F(LayoutProjTest, NewLayoutIsTheWholeFixedTreeInOrder)
{
    const QString xml = TQlayout().ToXml(QStringLiteral("layout"));
    qsizetype previous = -1;
    for (const char* part : {"<megazine><title ", "<megazinebg ", "<navigation><title ", "<navbottombar ",
                             "<navtopbar ", "<navbutton ", "<thumbnails><btn_up ", "<content><up ", "<toggle ",
                             "<toc><contents ", "<search>", "<bookmarks>", "<bookcase>", "<anchorsinfo><mzanchors ",
                             "<floatanchors><magazine ", "<innerbg ", "<topbar ", "<bottombar ", "<brand "}) {
        // Starts one past the last hit, so a part that stands earlier than it should is not found
        // and gives -1. The start value -1 makes the first search begin at 0, and a miss resets it
        // the same way, so the parts after a missing one are still looked for.
        const qsizetype at = xml.indexOf(QString::fromLatin1(part), previous + 1);
        EXPECT_GT(at, previous) << part;
        previous = at;
    }
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<layout name=\"\" category=\"\"><megazine>"))) << xml.toStdString();
}

TEST_F(LayoutProjTest, ReadingATemplateLayoutAndWritingItAgainKeepsItsValues)
{
    TQlayout layout;
    layout.LoadFromFile(layoutsDir() + QStringLiteral("wood_dark.xml"));
    EXPECT_EQ(layout.name(), QStringLiteral("dark"));
    EXPECT_EQ(layout.megazine->title->color(), 255u);
    // The file says "False" with a capital, and a new title is bold, so this proves the value was
    // read and not left at its default.
    EXPECT_FALSE(layout.megazine->title->bold());
    EXPECT_EQ(layout.megazine->megazinebg->scale9grid(), QStringLiteral("2,2,4,4"));
    EXPECT_DOUBLE_EQ(layout.navigation->navbutton->width(), 24.5);
    EXPECT_EQ(layout.thumbnails->content->toggle->background(), QStringLiteral("t.png"));
    EXPECT_EQ(layout.search->content->over->background(), QStringLiteral("o.png"));
    EXPECT_EQ(layout.anchorsinfo->mzanchors->bottom(), QStringLiteral("0,ph-40"));
    EXPECT_EQ(layout.floatanchors->magazine->leftmini(), QStringLiteral("(pw-w)/2,(ph-h)/2"));
    EXPECT_DOUBLE_EQ(layout.brand->alpha(), 0.8);

    const QString path = root() + QStringLiteral("layout.xml");
    layout.SaveToFile(path);
    TQlayout again;
    again.LoadFromFile(path);
    EXPECT_EQ(again.ToXml(), layout.ToXml());
    const QString text = test::readText(path);
    // Scale9Grid was read in mixed case and is written back in lower case; attributes the template
    // did not give stay out.
    EXPECT_TRUE(text.contains(
        QStringLiteral("<megazinebg anchors=\"0,40,pw,ph-40\" "
                       "background=\"gradient(linear-horizontal,0x444444,0x555555,0.3,1)\" scale9grid=\"2,2,4,4\"/>")))
        << text.toStdString();
}

TEST_F(LayoutProjTest, TitleAndBrandComeFromTheProjectFonts)
{
    TProject project;
    project.MyFont->Name = QStringLiteral("Tahoma");
    project.MyFont->Size = 16;
    project.MyFont->Url = QStringLiteral("https://example.org");
    project.MyFont->Color = 0x0000FF; // red in the picker's order
    project.MyFont->SetItalic(true);
    project.MyFont->SetUnderline(true);
    TQtitle title;
    ApplyTitleFont(title, *project.MyFont);
    // 0x0000FF becomes 16711680, which is 0xFF0000: red and blue change places. Bold comes out
    // false although a new title has true, so the font's own setting replaces it.
    EXPECT_EQ(title.ToXml(QStringLiteral("title")),
              QStringLiteral("<title color=\"16711680\" font=\"Tahoma\" size=\"16\" bold=\"false\" underline=\"true\" "
                             "italic=\"true\" url=\"https://example.org\"/>"));

    TQbrand brand;
    project.Logo->ImagePath = QStringLiteral("files/logo.png");
    // Counted in tenths of transparency: 3 gives an alpha of 1 - 3/10 = 0.7.
    project.Logo->ImageTrans = 3;
    project.Logo->Target = QStringLiteral("_self");
    ApplyBrand(brand, *project.Logo);
    // The path is set but UseLogo is still off, so the image stays empty until the second
    // ApplyBrand.
    EXPECT_EQ(brand.background(), QStringLiteral("image()"));
    EXPECT_DOUBLE_EQ(brand.alpha(), 0.7);
    EXPECT_EQ(brand.target(), QStringLiteral("_self"));
    project.Logo->UseLogo = true;
    ApplyBrand(brand, *project.Logo);
    EXPECT_EQ(brand.background(), QStringLiteral("image(files/logo.png)"));
}

TEST_F(LayoutProjTest, MagazineBackgroundFollowsTheBackgroundKind)
{
    struct Case {
        int kind;
        const char* style;
        const char* background;
        const char* anchors;
        bool repeat;
    };
    // Styles are matched without regard to case and count only for images: there center moves the
    // anchors and tile turns on the repeat, while the solid colour and the gradient ignore the
    // same words and keep the full area. Colours go in as plain decimals, without the swap of red
    // and blue that the title font gets.
    const Case cases[] = {
        {TBackgd::Image, "Stretch", "image(bg.jpg)", "0,0,pw,ph", false},
        {TBackgd::Image, "CENTER", "image(bg.jpg)", "(pw-w)/2,(ph-h)/2", false},
        {TBackgd::Image, "tile", "image(bg.jpg)", "0,0,pw,ph", true},
        {TBackgd::SolidColor, "center", "color(255)", "0,0,pw,ph", false},
        {TBackgd::Gradient, "tile", "gradient(radial,255,10066329)", "0,0,pw,ph", false},
    };
    TQbackground background; // reused: every update overwrites the earlier one
    for (const Case& c : cases) {
        TBackgd backgd;
        backgd.AType = c.kind;
        backgd.ImageStyle = QString::fromLatin1(c.style);
        backgd.ImagePath = QStringLiteral("bg.jpg");
        backgd.BackColor1 = 255;
        // Here the number counts tenths of opacity, the opposite of the logo: 4 gives 0.4.
        backgd.TransParent = 4;
        ApplyBookBackground(background, backgd);
        EXPECT_EQ(background.background(), QString::fromLatin1(c.background)) << c.style;
        EXPECT_EQ(background.anchors(), QString::fromLatin1(c.anchors)) << c.style;
        EXPECT_EQ(background.backgroundrepeat(), c.repeat) << c.style;
        EXPECT_DOUBLE_EQ(background.alpha(), 0.4);
    }
    // With no colours set, the gradient runs from 0 to 10066329, which is 0x999999.
    TBackgd gradient;
    gradient.AType = TBackgd::Gradient;
    EXPECT_EQ(gradient.BackgroundValue(), QStringLiteral("gradient(radial,0,10066329)"));
}

TEST_F(LayoutProjTest, UpdatingABookLayoutCopiesTheDefaultFirstThenApplies)
{
    TProject project;
    project.MyFont->Name = QStringLiteral("Impact");
    project.Logo->UseLogo = true;
    project.Logo->ImagePath = QStringLiteral("files/logo.png");
    project.Backgd->AType = TBackgd::SolidColor;
    project.Backgd->BackColor1 = 0x123456;
    const QString path = root() + QStringLiteral("work/files/data/layout.xml");

    // The first call finds no file, copies the template as it is and returns false without
    // applying the project; the whole text is compared to show that.
    EXPECT_FALSE(RewriteLayout(path, project));
    EXPECT_EQ(test::readText(path), templateLayout(QStringLiteral("normal")));

    // Now the file exists, so the project's values are applied and the call returns true. The
    // layout name and the magazine title remain the template's; 0x123456 appears as decimal
    // 1193046.
    EXPECT_TRUE(RewriteLayout(path, project));
    TQlayout layout;
    layout.LoadFromFile(path);
    EXPECT_EQ(layout.name(), QStringLiteral("normal"));
    EXPECT_EQ(layout.navigation->title->font(), QStringLiteral("Impact"));
    EXPECT_EQ(layout.megazine->title->font(), QStringLiteral("Georgia")) << "the magazine title is the template's";
    EXPECT_EQ(layout.brand->background(), QStringLiteral("image(files/logo.png)"));
    EXPECT_EQ(layout.megazine->megazinebg->background(), QStringLiteral("color(1193046)"));
}

TEST_F(LayoutProjTest, TemplateLayoutFileFallsBackToTheDefault)
{
    TProject project;
    project.TemplateGroup = QStringLiteral("wood");
    project.TemplateName = QStringLiteral("dark");
    EXPECT_EQ(TemplateLayoutFile(project), layoutsDir() + QStringLiteral("wood_dark.xml"));
    // Group and name are joined to wood_light.xml, which SetUp did not create, so the default
    // float_normal.xml is returned.
    project.TemplateName = QStringLiteral("light");
    EXPECT_EQ(TemplateLayoutFile(project), layoutsDir() + QStringLiteral("float_normal.xml"));
}

TEST_F(LayoutProjTest, PageColourSwapsRedAndBlueAndAddsOpacity)
{
    TProject project;
    project.PageBackColor = 0x112233;
    project.PageTranColor = 0;
    // Opacity fills the top byte: a PageTranColor of 0 gives 0xFF, fully opaque, above the three
    // colour bytes, which come out here as 0x112233.
    EXPECT_EQ(PageColorArgb(project), 0xFF112233u);
    project.PageTranColor = 10;
    // 10 is the other end of the scale, fully transparent. The shift drops the colour bytes, so
    // only the opacity is checked.
    EXPECT_EQ(PageColorArgb(project) >> 24, 0u);
}

} // namespace
