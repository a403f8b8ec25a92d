// project.xml: attribute order, the book inside, setters that mark the project modified.
#include "model/MainProject.h"
#include "ModelTestSupport.h"
#include "support/TestEnv.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Pins down the shape of project.xml and the behaviour of the project object around it. The first
// test reads the saved text with a plain XML reader, so it sees the names, order and defaults in
// the file and not what TProject makes of them. The second relies on SaveToFile clearing the
// modified flag to get a known start before a change, and the third loads a filled project into a
// second TProject and compares their XML.
class MainProjectTest : public test::TempFolderTest { };

TEST_F(MainProjectTest, NewProjectWritesEverySimplePropertyThenItsChildElements)
{
    TProject project;
    const QString path = root() + QStringLiteral("files/other/project.xml");
    project.SaveToFile(path);

    QXmlStreamReader reader(test::readText(path));
    // Skips the prolog up to the root element. The atEnd test also ends the loop when the text is
    // empty or broken, and the ASSERT then reports it.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) { }
    ASSERT_EQ(reader.name(), QStringLiteral("leaflinemaker"));
    QStringList names;
    // The reader hands out attributes in document order, so comparing the lists checks the order
    // too.
    for (const auto& a : reader.attributes())
        names << a.qualifiedName().toString();
    // The string pieces are joined before the split, so each piece but the last has to end with a
    // space or two names would run together.
    const QStringList expected =
        QStringLiteral(
            "version IsQuick QuickFile ProjectName DefaultName Google UseMiniMode UsePSW MiniWidth MiniHeight PSW "
            "StartPage UseFlipSound UseBackSound UseSingleSound BackSoundPath IsRight2Left IsFastene IsHardCover "
            "IsHardPage IsAnimate IsCenterBook IsLandScape IsOpenBook DragArea FlipSpeed PageThick SpineColor "
            "Curvature "
            "PageBackColor PageTranColor FoldLine ZoomStep UseReflection RefTransparent RefOffset IsAutoPlay IsRepeat "
            "DurationPlay Preloader LoadText PowerBy NavigationStyle ButtonStyle ShowCover ShowPreNext ShowPlayStop "
            "ShowScreen ShowToc ShowZoom ShowBookmark ShowDownload DownloadUrl ShowText ShowSlider ShowShare ShowPrint "
            "ShowZoomBar ShowSearch ShowSearchBox ShowMusic ShowThumbnail ShowExit ShowBookCase ButtonScale IntroMovie "
            "IntroEffect Scene ShowAbout ShowDraw ShowLang UseGradient Edge EdgeColor TemplateGroup TemplateName "
            "ExeTitle HtmlTitle HtmlKeywords HtmlDescription HtmlScript PageWidth PageHeight CoverWidth CoverHeight "
            "Langs BookLangs")
            .split(u' ');
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), 87) << "version and 86 simple properties";
    // FlipSpeed can hold fractions such as 1.5, yet a whole value is written without decimals.
    // 13421772 is 0xCCCCCC.
    EXPECT_EQ(reader.attributes().value(QStringLiteral("FlipSpeed")), QStringLiteral("3"));
    EXPECT_EQ(reader.attributes().value(QStringLiteral("SpineColor")), QStringLiteral("13421772"));
    EXPECT_EQ(reader.attributes().value(QStringLiteral("BookLangs")), QStringLiteral("en,jp,fr,de,ar"));

    QStringList children;
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        // The root's start tag is already consumed, so its direct children are at depth 1. ++depth
        // runs for each start tag, also for nested ones that fail the == 1 test, which keeps it in
        // step with the --depth below.
        if (token == QXmlStreamReader::StartElement && ++depth == 1)
            children << reader.name().toString();
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    EXPECT_EQ(children, QStringLiteral("book MyFont Backgd Logo FontObj Bookmarks Playlist BookCase").split(u' '));
    const QString text = test::readText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("<book title=\"%1\" plugins=\"%2\" pagewidth=\"0\"")
                                  .arg(DefaultSiteName(), TBookEx::DefaultPlugins)));
    EXPECT_TRUE(
        text.contains(QStringLiteral("<MyFont Name=\"Arial\" Color=\"0\" Size=\"8\" Style=\"0\" Text=\"%1\" Url=\"\"/>")
                          .arg(DefaultSiteName())));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<Backgd UseBackImg=\"false\" BackColor1=\"0\" BackColor2=\"10066329\" "
        "ColorStyle=\"radial\" ImagePath=\"\" ImageStyle=\"Stretch\" TransParent=\"10\" AType=\"0\"/>")));
    EXPECT_FALSE(text.contains(QStringLiteral("IntroText")));
}

TEST_F(MainProjectTest, SettersMarkTheProjectModifiedOnlyWhenTheValueChanges)
{
    TProject project;
    const QString path = root() + QStringLiteral("project.xml");
    project.SaveToFile(path);

    project.PSW = QStringLiteral("secret");
    EXPECT_TRUE(project.Modified());
    project.SaveToFile(path);
    project.PSW = QStringLiteral("secret");
    EXPECT_FALSE(project.Modified()) << "the same value again";

    // ProjectName, QuickFile and IsQuick store their new values without setting the flag.
    project.ProjectName = QStringLiteral("Renamed");
    project.QuickFile = QStringLiteral("a.pdf");
    project.IsQuick = true;
    EXPECT_FALSE(project.Modified());

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // A change in MyFont, Logo or Backgd has to reach the project that owns them. The first row
    // assigns the text it already has and still sets the flag.
    const Case cases[] = {
        {"title font text (always)", [&] { project.MyFont->Text = project.MyFont->Text(); }},
        {"title font size", [&] { project.MyFont->Size = 20; }},
        {"logo", [&] { project.Logo->UseLogo = true; }},
        {"background", [&] { project.Backgd->AType = TBackgd::Gradient; }},
        {"template", [&] { project.TemplateName = QStringLiteral("dark"); }},
    };
    for (const Case& c : cases) {
        // Saved before each row, or the flag left by the row before would make the check pass.
        project.SaveToFile(path);
        c.change();
        EXPECT_TRUE(project.Modified()) << c.what;
    }
    project.SaveToFile(path);
    project.MyFont->Color = 255;
    EXPECT_FALSE(project.Modified()) << "a font colour only stores the value";
}

TEST_F(MainProjectTest, ProjectWithBookAndListsSurvivesAFile)
{
    TProject project;
    project.ProjectName = QStringLiteral("Jahresbericht \u00e4\u00f6\u00fc");
    project.FlipSpeed = 1.5;
    // 0xFFEEDDCC is 4293844428, too large for a signed 32-bit integer, so it shows whether the
    // full value survives the file.
    project.PageBackColor = qint64(0xFFEEDDCC);
    project.Logo->ImagePath = QStringLiteral("C:\\logos\\brand.png");
    // Filled on purpose, so that finding IntroText empty after loading shows it is left out of the
    // file.
    project.IntroText << QStringLiteral("not stored");
    Tchapter* chapter = project.book->AddChapter();
    chapter->AddPage()->AddNew<Ttxt>()->content = QStringLiteral("page text");
    project.Bookmarks->AddBookmark()->title = QStringLiteral("Intro");
    project.Playlist->AddMusic()->src = QStringLiteral("files/snd/a.mp3");
    project.BookCase->AddEntry()->url = QStringLiteral("https://example.org/other");

    const QString path = root() + QStringLiteral("project.xml");
    project.SaveToFile(path);
    TProject back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.ToXml(), project.ToXml());
    EXPECT_FALSE(back.Modified());
    EXPECT_EQ(back.TotalPageCount(), 1);
    EXPECT_TRUE(back.IntroText.isEmpty());
    EXPECT_EQ(back.book->plugins(), TBookEx::DefaultPlugins);

    TProject copy; // what the save and publish workers work on
    // AssignList has to copy the contents and not share them: a page added to the copy's chapter
    // must leave back at one page.
    copy.AssignList(back);
    EXPECT_EQ(copy.ToXml(), project.ToXml());
    copy.book->Chapter(0)->AddPage();
    EXPECT_EQ(back.TotalPageCount(), 1);
}

} // namespace
