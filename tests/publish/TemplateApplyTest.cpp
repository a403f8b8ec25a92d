// Templates: the copy of a template's files, and the title font and background a template's
// layout gives the project.
#include "publish/TemplateApply.h"
#include "PublishTestSupport.h"
#include "model/LayoutProj.h"
#include "support/TestEnv.h"

using namespace leafline;

namespace {

// An installation folder of the test's own with two catalogue files.
class TemplateApplyTest : public test::TempFolderTest {
protected:
    // The base SetUp comes first because root() is needed for the paths below. Catalogues, layout
    // and skin are on disk before paths::initialize runs, so a test starts with a complete
    // installation folder.
    void SetUp() override
    {
        test::TempFolderTest::SetUp();
        const QString app = root() + "app/";
        test::writeText(app + "templates/templates.xml",
                        "<data basepath=\"\"><Template category=\"float\" value=\"normal\">"
                        "<TemplateFile src=\"layouts/float_normal.xml\" des=\"files/data/layout.xml\"/>"
                        "<TemplateFile src=\"skins/float_normal\" des=\"files/assets/skin\"/></Template></data>");
        test::writeText(app + "templates/templates2.xml",
                        "<data><Template category=\"Classic\" value=\"Sky\">"
                        "<TemplateFile src=\"layouts/classic_sky.xml\" des=\"files/data/layout.xml\"/>"
                        "<TemplateFile src=\"skins/classic_sky/skin.css\" des=\"../outside.css\"/></Template></data>");
        // Built and saved through TQlayout, so that the file has the form the model itself writes.
        // The values set here are the ones the first test expects back in the project.
        TQlayout layout;
        layout.megazine->megazinebg->background = QStringLiteral("gradient(linear-v,0x5FA8E8,0xF4FAFF)");
        layout.navigation->title->font = QStringLiteral("Tahoma");
        layout.navigation->title->color = 0x112233;
        layout.SaveToFile(app + "templates/data/layouts/classic_sky.xml");
        test::writeText(app + "templates/data/skins/classic_sky/skin.css", "body{}");
        qputenv("LEAFLINE_APPDIR", app.toUtf8());
        paths::initialize(binDir());
    }
};

TEST_F(TemplateApplyTest, ApplyingCopiesFilesAndTakesFontAndBackground)
{
    const QString book = root() + "work/";
    // A leftover from an earlier skin. This template copies nothing into files/assets/skin, so the
    // file can disappear only because the folder is emptied.
    test::writeText(book + "files/assets/skin/old.css", "old");
    TProject project;
    // Small letters here, Classic and Sky in the catalogue: the lookup ignores case. It also has
    // to go past the first catalogue, which lists float/normal alone.
    ASSERT_TRUE(ApplyTemplate(project, "classic", "sky", false, book));
    EXPECT_EQ(project.TemplateGroup(), QStringLiteral("classic"));
    EXPECT_TRUE(QFileInfo::exists(book + "files/data/layout.xml"));
    EXPECT_FALSE(QFileInfo::exists(book + "files/assets/skin/old.css")) << "the skin folder is emptied first";
    EXPECT_FALSE(QFileInfo::exists(root() + "outside.css")) << "targets stay inside the book";
    EXPECT_EQ(project.MyFont->Name(), QStringLiteral("Tahoma"));
    // The layout's 0x112233 has red 0x11 in the high byte, while the font colour keeps red in the
    // low byte, so the bytes change ends: 0x332211.
    EXPECT_EQ(project.MyFont->Color(), 0x332211u) << "the picker's order";
    EXPECT_EQ(project.Backgd->AType(), int(TBackgd::Gradient));
    EXPECT_EQ(project.Backgd->ColorStyle(), QStringLiteral("linear-v"));
    EXPECT_EQ(project.Backgd->BackColor1(), 0x5FA8E8);

    // Keeping the layout leaves layout.xml and the project's font alone.
    test::writeText(book + "files/data/layout.xml", "<layout/>");
    // Differs from the layout's Tahoma, so a font taken over in spite of the keep flag would show.
    project.MyFont->Name = QStringLiteral("Arial");
    ASSERT_TRUE(ApplyTemplate(project, "classic", "sky", true, book));
    EXPECT_EQ(test::readText(book + "files/data/layout.xml"), QStringLiteral("<layout/>"));
    EXPECT_EQ(project.MyFont->Name(), QStringLiteral("Arial"));

    // A template without a layout file: nothing to read, the caller is told.
    EXPECT_FALSE(ApplyTemplate(project, "none", "such", false, root() + "empty/"));
}

TEST_F(TemplateApplyTest, BackgroundTextsOfALayout)
{
    // The background expected from one layout text. What a text does not set keeps the default of
    // a new project: style radial, colours 0 and 10066329 (0x999999).
    const struct {
        const char* text;
        int kind;
        // Tells an image(...) text from an untouched background, since the kind is Image for both.
        bool picture;
        const char* path;
        const char* style;
        qint64 color1, color2;
    } cases[] = {
        {"gradient(radial,255,65280)", TBackgd::Gradient, false, "", "radial", 255, 65280},
        {"image(files/assets/skin/bg.jpg)", TBackgd::Image, true, "files/assets/skin/bg.jpg", "radial", 0, 10066329},
        {"color(0x112233)", TBackgd::SolidColor, false, "", "radial", 0x112233, 10066329},
        {"gradient(linear-h,1,2,0.5,1)", TBackgd::Gradient, false, "", "radial", 0, 10066329}, // not three parts
        {"", TBackgd::Image, false, "", "radial", 0, 10066329},                                // unchanged
    };
    for (const auto& c : cases) {
        // A new project per case keeps one text's values from passing for the next one's defaults.
        // The five-part gradient relies on this: its kind becomes Gradient while style and colours
        // stay at their defaults.
        TProject project;
        TQlayout layout;
        layout.megazine->megazinebg->background = QLatin1String(c.text);
        TakeBackground(project, layout);
        const TBackgd& b = *project.Backgd;
        EXPECT_EQ(b.AType(), c.kind) << c.text;
        EXPECT_EQ(b.UseBackImg(), c.picture) << c.text;
        EXPECT_EQ(b.ImagePath(), QLatin1String(c.path)) << c.text;
        EXPECT_EQ(b.ColorStyle(), QLatin1String(c.style)) << c.text;
        EXPECT_EQ(b.BackColor1(), c.color1) << c.text;
        EXPECT_EQ(b.BackColor2(), c.color2) << c.text;
    }
}

} // namespace
