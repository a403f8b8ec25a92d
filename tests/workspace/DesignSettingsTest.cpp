// The rules behind the design page's settings controls, without windows.
#include "workspace/DesignSettings.h"

#include "foundation/PathGetter.h"
#include "model/BookXml.h"
#include "model/MainProject.h"
#include "model/TemplateXml.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace leafline {
namespace {

class DesignSettingsTest : public test::TempFolderTest {
protected:
    // Runs after each test so that the work folder kept in paths, on which workPath builds, is not
    // carried over into the next one.
    void TearDown() override { paths::ClearWorkDir(); }

    // Takes a full path, makes the missing folders and replaces an existing file.
    static void writeFile(const QString& path, const QByteArray& data = "x")
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    }
    // A book of chapters with the given page counts.
    static void addPages(TProject& project, std::initializer_list<int> chapters)
    {
        for (int pages : chapters) {
            Tchapter* chapter = project.book->AddChapter();
            for (int i = 0; i < pages; ++i)
                chapter->AddPage();
        }
    }
    // Collects the marks of all chapters into one list in book order, so the expected lists below
    // show no chapter borders: two chapters of two pages give four entries.
    static QList<bool> landscapes(const TProject& project)
    {
        QList<bool> marks;
        for (int c = 0; c < project.book->Count(); ++c)
            for (int p = 0; p < project.book->Chapter(c)->Count(); ++p)
                marks << project.book->Chapter(c)->Page(p)->landscape();
        return marks;
    }
};

TEST_F(DesignSettingsTest, TheSearchShowsControlsWhoseKeywordContainsTheTrimmedLowerCasedText)
{
    // Matching is by substring, not by word: "m st" is found across the space in "Zoom step".
    // Blank text shows the control, while typed text hides one that has no keywords.
    const struct {
        QStringList keywords;
        QString typed;
        bool shown;
    } cases[] = {
        {{"Zoom step", "zoom"}, "", true},
        {{"Zoom step", "zoom"}, "   ", true},
        {{"Zoom step"}, "ZOOM", true},
        {{"Zoom step"}, "  zoom ", true},
        {{"Zoom step"}, "m st", true},
        {{"Flip Speed", "flip,speed"}, "zoom", false},
        {{}, "zoom", false},
        {{"Spine Color", "spine", "colour"}, "colo", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingMatches(c.keywords, SettingsSearchText(c.typed)), c.shown)
            << c.keywords.join(u'|').toStdString() << " / \"" << c.typed.toStdString() << '"';
}

TEST_F(DesignSettingsTest, ColoursAreStoredAsRrggbbAndShownBack)
{
    // Red takes the highest of the three bytes, and no alpha is stored: the result is 0x123456,
    // not 0xFF123456.
    EXPECT_EQ(StoredColor(QColor(0x12, 0x34, 0x56)), 0x123456);
    EXPECT_EQ(ShownColor(0x123456), QColor(0x12, 0x34, 0x56));
    // Bits above the colour are ignored, not shown as a different colour.
    EXPECT_EQ(ShownColor(0x7F00000000FF0000LL), QColor(Qt::red));
    EXPECT_EQ(StoredColor(ShownColor(0xABCDEF)), 0xABCDEF);
    // Font colours keep the picker's blue-green-red order.
    EXPECT_EQ(FontColor(0x0000FF), QColor(Qt::red));
    // Red is the low byte here, so pure red is 0x0000FF, whereas StoredColor puts red in the high
    // byte. The two kinds of value must not be mixed.
    EXPECT_EQ(FontColorValue(QColor(Qt::red)), 0x0000FFu);
}

TEST_F(DesignSettingsTest, RangesOfTheSettings)
{
    // The start page is held between 1 and the page count: 50 of 12 gives 12, and 0 of 4 gives 1.
    // The lower bound wins for a book without pages, where 5 of 0 still gives 1.
    const struct {
        int value;
        int pages;
        int start;
    } starts[] = {{50, 12, 12}, {3, 12, 3}, {12, 12, 12}, {5, 0, 1}, {0, 4, 1}};
    for (const auto& c : starts)
        EXPECT_EQ(ClampStartPage(c.value, c.pages), c.start) << c.value << " of " << c.pages;

    // The stored value runs against the slider, as 10 minus the position and not below 0: position
    // 3 stores 7, and position 14 stores 0. The label follows the position unclamped, ten percent
    // a step, so 14 reads 140%.
    const struct {
        int position;
        int stored;
        QString label;
    } scales[] = {{10, 0, "100%"}, {0, 10, "0%"}, {3, 7, "30%"}, {14, 0, "140%"}};
    for (const auto& c : scales) {
        EXPECT_EQ(BackgroundTransparencyFromPosition(c.position), c.stored) << c.position;
        EXPECT_EQ(TenStepPercent(c.position), c.label);
    }
}

TEST_F(DesignSettingsTest, LogoPicturesFitOneHundredPixelsWithTheirAspect)
{
    // The longer side becomes 100 and the other follows in proportion, so small pictures grow too.
    // For 100 by 300 the width is 33.3, stored as 33; for 201 by 200 the height is 99.5, rounded
    // up to 100. A side does not fall below 1, as 3 by 1000 shows, and an empty picture gives an
    // invalid size.
    const struct {
        QSize picture;
        QSize logo;
    } cases[] = {
        {{400, 200}, {100, 50}},  {{100, 300}, {33, 100}},  {{50, 50}, {100, 100}},
        {{3, 1000}, {1, 100}},    {{1000, 3}, {100, 1}},    {{0, 0}, {}},
        {{201, 200}, {100, 100}}, {{200, 201}, {100, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogoPictureSize(c.picture), c.logo) << c.picture.width() << "x" << c.picture.height();
}

TEST_F(DesignSettingsTest, ALogoIsImportedAsAScaledJpegAndAnUnreadablePictureWritesNothing)
{
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(root() + "wide.png"));
    // The folders of the target do not exist yet, so the import has to make them.
    const QString target = root() + "work/files/elements/logo.jpg";
    QString error;
    ASSERT_TRUE(ImportLogoPicture(root() + "wide.png", target, &error)) << error.toStdString();
    QImageReader written(target);
    // The reader goes by the data, so a PNG merely saved under the name logo.jpg would not pass.
    // The size follows from 400 by 100 scaled to a width of 100.
    EXPECT_EQ(written.format(), "jpeg");
    EXPECT_EQ(written.size(), QSize(100, 25));

    // The file has a picture's name but no picture data, so the import must fail on reading it. It
    // has to report an error and leave no target behind, just as for the missing file further
    // down.
    writeFile(root() + "broken.png", "not a picture");
    const QString other = root() + "other/logo.jpg";
    EXPECT_FALSE(ImportLogoPicture(root() + "broken.png", other, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_FALSE(ImportLogoPicture(root() + "missing.png", other, &error));
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(DesignSettingsTest, LandscapeMarksAllButTheFirstAndLastPageOfTheBook)
{
    // First and last are meant for the whole book, not for each chapter: with two chapters of two
    // pages, the last page of the first chapter and the first page of the second are both marked.
    const struct {
        std::initializer_list<int> chapters;
        QList<bool> marked;
    } cases[] = {
        {{3}, {false, true, false}},
        {{2}, {false, false}},
        {{1}, {false}},
        {{2, 2}, {false, true, true, false}},
    };
    for (const auto& c : cases) {
        TProject project;
        addPages(project, c.chapters);
        project.IsLandScape = true;
        MarkLandscapePages(project);
        EXPECT_EQ(landscapes(project), c.marked);
        // The same project is marked a second time with the setting off, which must clear the
        // marks set before and not just skip the work.
        project.IsLandScape = false;
        MarkLandscapePages(project);
        EXPECT_FALSE(landscapes(project).contains(true));
    }
}

TEST_F(DesignSettingsTest, BackSoundIsWrittenOnlyForABookWithPages)
{
    // The setting alone is not enough: without pages the call returns false and writes neither the
    // sound list nor the book.
    TProject empty;
    empty.UseBackSound = true;
    EXPECT_FALSE(WriteBackSound(empty, true));
    EXPECT_FALSE(QFileInfo::exists(paths::workPath(paths::WorkPath::SoundsXml, true)));
    EXPECT_FALSE(QFileInfo::exists(paths::workPath(paths::WorkPath::BookXml, true)));

    TProject project;
    addPages(project, {2});
    // The playlist is filled before the call because its entries go into the sound file, which is
    // read back below and must hold exactly this one.
    project.Playlist->AddMusic()->src = QStringLiteral("song.mp3");
    ASSERT_TRUE(WriteBackSound(project, true));
    const QString sounds = paths::workPath(paths::WorkPath::SoundsXml, true);
    Tplaylist written;
    written.LoadFromFile(sounds);
    ASSERT_EQ(written.Count(), 1);
    TBook book;
    book.LoadFromFile(paths::workPath(paths::WorkPath::BookXml, true));
    // The link between the two files is the first chapter's bgsound, which holds the full path of
    // the sound list.
    EXPECT_EQ(book.Chapter(0)->bgsound(), sounds);
    // Switching the sound off writes the book again with an empty bgsound, so the saved book no
    // longer points to the list.
    ASSERT_TRUE(WriteBackSound(project, false));
    book.LoadFromFile(paths::workPath(paths::WorkPath::BookXml, true));
    EXPECT_TRUE(book.Chapter(0)->bgsound().isEmpty());
}

TEST_F(DesignSettingsTest, TemplateCategoriesFollowTheOrderFile)
{
    const QString style = root() + "style/";
    for (const char* folder : {"alpha", "beta", "gamma"})
        QDir().mkpath(style + folder);
    EXPECT_EQ(TemplateCategories(style), (QStringList{"alpha", "beta", "gamma"}));
    // An entry's place is its position in this file, and names without a folder are counted too.
    // Swapping gamma with alpha already puts alpha last; "nowhere" uses up place 1, so beta stays
    // there and alpha, third in the file, keeps place 2.
    writeFile(style + "order.xml",
              "<?xml version=\"1.0\"?>\n<orders version=\"4.0.0\">\n"
              "<Order name=\"gamma\"/><Order name=\"nowhere\"/><Order name=\"alpha\"/></orders>\n");
    // gamma is exchanged into place 0, a missing name changes nothing, alpha goes to place 2.
    EXPECT_EQ(TemplateCategories(style), (QStringList{"gamma", "beta", "alpha"}));
    // A missing folder gives an empty list and does not throw.
    EXPECT_TRUE(TemplateCategories(root() + "no-such-folder").isEmpty());
}

TEST_F(DesignSettingsTest, MissingTemplateSourcesAreNamed)
{
    const QString data = root() + "data/";
    writeFile(data + "layouts/x.xml");
    writeFile(data + "skins/x/skin.css");
    TTemplate entry;
    // Each pair is a source relative to the data folder and its destination. A source may be a
    // file or a folder, and a backslash counts as a separator, so skins\x is found. Only the
    // sources are looked for; the missing ones are returned as written, in the order of the
    // entries.
    const char* sources[][2] = {{"layouts/x.xml", "files/data/layout.xml"},
                                {"skins\\x", "files/assets/skin"},
                                {"layouts/gone.xml", "files/data/layout.xml"},
                                {"skins/gone", "files/assets/skin"}};
    for (const auto& s : sources) {
        TTemplateFile* file = entry.AddTemplateFile();
        file->src = QLatin1String(s[0]);
        file->des = QLatin1String(s[1]);
    }
    EXPECT_EQ(MissingTemplateSources(entry, data), (QStringList{"layouts/gone.xml", "skins/gone"}));
}

TEST_F(DesignSettingsTest, ARecentChoiceStandsForItsTemplate)
{
    TRecents recents;
    // The name sky is there twice on purpose, under classic and under float, so a name alone does
    // not settle which template is meant.
    const char* entries[][3] = {
        {"float", "night", "/p/night.jpg"}, {"classic", "sky", "/p/sky.jpg"}, {"float", "sky", "/p/float-sky.jpg"}};
    for (const auto& e : entries) {
        TRecent* recent = recents.AddNew<TRecent>();
        recent->Category = QLatin1String(e[0]);
        recent->value = QLatin1String(e[1]);
        recent->ImagePath = QLatin1String(e[2]);
    }
    // A group other than "recent" is passed through without a lookup, as linen is in no entry.
    // Under "recent" the name is looked up: without a picture the first sky wins, giving classic,
    // and with a picture the entry must match both, giving float. Night with another picture
    // matches nothing, so group and name both come back empty.
    const struct {
        QString group;
        QString name;
        QString picture;
        QString wantGroup;
        QString wantName;
    } cases[] = {
        {"classic", "linen", "", "classic", "linen"},
        {"recent", "sky", "", "classic", "sky"},
        {"recent", "sky", "/p/float-sky.jpg", "float", "sky"},
        {"recent", "night", "/p/other.jpg", "", ""},
        {"recent", "unknown", "", "", ""},
    };
    for (const auto& c : cases) {
        const TemplateChoice choice = ResolveTemplateChoice(c.group, c.name, c.picture, recents);
        EXPECT_EQ(choice.group, c.wantGroup) << c.group.toStdString() << '/' << c.name.toStdString();
        EXPECT_EQ(choice.name, c.wantName) << c.group.toStdString() << '/' << c.name.toStdString();
    }
}

} // namespace
} // namespace leafline
