// The style galleries' rules: how a list fills from its folder, the "none" entries, what a
// pick sets, the highlighted entry, the start preset, and the list's size and place.
#include "pageeditor/StyleLists.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

class StyleLists : public test::TempFolderTest {
protected:
    QString app() const { return root() + QStringLiteral("app/"); }
    void touch(const QString& relative) const
    {
        const QString path = app() + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

TEST_F(StyleLists, GroupsAndEntriesFollowTheFolders)
{
    touch("elements/Bubbles/Colour/Sun.jpg");
    touch("elements/Bubbles/Classic/Round.jpg");
    touch("elements/Bubbles/Classic/Oval.jpg");
    touch("elements/Bubbles/Classic/Oval.swf");    // not a thumbnail
    touch("elements/Bubbles/Classic/.hidden.jpg"); // hidden names are left out
    touch("elements/Bubbles/.trash/Old.jpg");      // and hidden folders
    touch("elements/image/Mask/Star.jpg");
    touch("elements/image/Mask/Circle.jpg");
    touch("elements/image/shop/Icons/Heart.png");
    touch("elements/image/shop/Icons/Heart.jpg");

    const QList<StyleGroup> bubbles = FillStyleList(StyleFamily::Bubbles, app());
    ASSERT_EQ(bubbles.size(), 2);
    EXPECT_EQ(bubbles[0].caption, QStringLiteral("Classic"));
    EXPECT_EQ(bubbles[0].entries, QStringList({app() + QStringLiteral("elements/Bubbles/Classic/Oval.jpg"),
                                               app() + QStringLiteral("elements/Bubbles/Classic/Round.jpg")}));
    EXPECT_EQ(bubbles[1].caption, QStringLiteral("Colour"));

    // The mask list: one group named after its folder, the "no mask" entry first.
    const QList<StyleGroup> masks = FillStyleList(StyleFamily::ImageMask, app());
    ASSERT_EQ(masks.size(), 1);
    EXPECT_EQ(masks[0].caption, QStringLiteral("Mask"));
    EXPECT_EQ(masks[0].entries, QStringList({app() + QStringLiteral("elements/image/none.jpg"),
                                             app() + QStringLiteral("elements/image/Mask/Circle.jpg"),
                                             app() + QStringLiteral("elements/image/Mask/Star.jpg")}));
    // The image library lists pictures, which are their own style files.
    const QList<StyleGroup> shop = FillStyleList(StyleFamily::ImageLibrary, app());
    ASSERT_EQ(shop.size(), 1);
    EXPECT_EQ(shop[0].entries, QStringList{app() + QStringLiteral("elements/image/shop/Icons/Heart.png")});
    EXPECT_EQ(StyleFileOf(StyleFamily::ImageLibrary, shop[0].entries[0]), shop[0].entries[0]);
    // A missing folder: an empty list and no preset.
    EXPECT_TRUE(FillStyleList(StyleFamily::Gallery, app()).isEmpty());
}

TEST_F(StyleLists, PresetIsTheFirstEntryWithAnExistingStyleFile)
{
    touch("elements/shape/Basic/A.jpg"); // no A.swf
    touch("elements/shape/Basic/B.jpg");
    touch("elements/shape/Basic/B.swf");
    touch("elements/snds/Standard/Dark.jpg");
    touch("elements/snds/Standard/Dark.swf"); // no mini partner: not a candidate
    touch("elements/snds/Standard/Ocean.jpg");
    touch("elements/snds/Standard/Ocean_mini.swf");
    touch("elements/Player/Standard/none.jpg");
    touch("elements/image/Mask/Circle.jpg");
    touch("elements/image/Mask/Circle.swf");

    QList<StyleGroup> lists[StyleFamilyCount];
    for (int f = 0; f < StyleFamilyCount; ++f)
        lists[f] = FillStyleList(StyleFamily(f), app());
    const StyleSelections s = PresetStyleSelections(lists);
    EXPECT_EQ(s.ShapeStyle, app() + QStringLiteral("elements/shape/Basic/B.swf"));
    // With the mini flag the candidate is the mini partner, the result the full skin.
    EXPECT_EQ(s.SoundSkin, app() + QStringLiteral("elements/snds/Standard/Ocean.swf"));
    EXPECT_TRUE(s.VideoSkin.isEmpty());
    EXPECT_TRUE(s.BubbleStyle.isEmpty());
    EXPECT_TRUE(s.ImageMask.isEmpty()); // masks and libraries start empty
}

TEST(StyleListRules, PicksSetTheSelectionOfTheirFamily)
{
    const QList<StyleGroup> masks{
        {QStringLiteral("Mask"),
         {QStringLiteral("/a/elements/image/none.jpg"), QStringLiteral("/a/elements/image/Mask/Star.jpg")}}};
    const struct {
        StyleFamily family;
        const char* entry;
        const char* current;
        const char* selection;
        bool send;
    } cases[] = {
        {StyleFamily::Bubbles, "/a/B/Classic/Round.jpg", "", "/a/B/Classic/Round.swf", true},
        {StyleFamily::VideoSkin, "/a/P/S/Dark.jpg", "", "/a/P/S/Dark.swf", true},
        {StyleFamily::VideoSkin, "/a/P/S/NONE.JPG", "/a/P/S/Dark.swf", "", true},
        {StyleFamily::SoundSkin, "/a/s/S/Dark.jpg", "/a/s/S/Ocean.swf", "/a/s/S/Dark.swf", true},
        {StyleFamily::SoundSkin, "/a/s/S/Dark.jpg", "/a/s/S/Dark.swf", "/a/s/S/Dark.swf", false},
        {StyleFamily::ImageMask, "/a/elements/image/none.jpg", "", "", true},
        {StyleFamily::ImageMask, "/a/elements/image/Mask/Star.jpg", "", "/a/elements/image/Mask/Star.swf", true},
        {StyleFamily::ImageLibrary, "/a/shop/I/Heart.png", "", "/a/shop/I/Heart.png", true},
        {StyleFamily::SwfLibrary, "/a/ShopSWF/D/Seal.jpg", "", "/a/ShopSWF/D/Seal.swf", true},
    };
    for (const auto& c : cases) {
        const StylePick pick = PickStyle(c.family, QString::fromLatin1(c.entry), masks, QString::fromLatin1(c.current));
        EXPECT_EQ(pick.selection, QString::fromLatin1(c.selection)) << c.entry;
        EXPECT_EQ(pick.send, c.send) << c.entry;
    }
}

TEST(StyleListRules, HighlightPrefersThePanelsValueThenTheSelection)
{
    const QList<StyleGroup> video{
        {QStringLiteral("S"),
         {QStringLiteral("/p/Dark.jpg"), QStringLiteral("/p/none.jpg"), QStringLiteral("/p/Ocean.jpg")}}};
    const QList<StyleGroup> masks{
        {QStringLiteral("Mask"), {QStringLiteral("/i/none.jpg"), QStringLiteral("/i/Mask/Star.jpg")}}};
    EXPECT_EQ(
        HighlightedEntry(StyleFamily::VideoSkin, video, QStringLiteral("/P/OCEAN.jpg"), QStringLiteral("/p/Dark.swf")),
        QStringLiteral("/p/Ocean.jpg"));
    EXPECT_EQ(HighlightedEntry(StyleFamily::VideoSkin, video, QString(), QStringLiteral("/p/Dark.swf")),
              QStringLiteral("/p/Dark.jpg"));
    EXPECT_EQ(HighlightedEntry(StyleFamily::VideoSkin, video, QString(), QString()), QStringLiteral("/p/none.jpg"));
    EXPECT_EQ(HighlightedEntry(StyleFamily::ImageMask, masks, QString(), QString()), QStringLiteral("/i/none.jpg"));
    EXPECT_EQ(HighlightedEntry(StyleFamily::Shapes, video, QStringLiteral("/x.jpg"), QString()), QString());
}

TEST(StyleListRules, ListSizeAndPlace)
{
    // A short list shrinks to its entries + 60; a long one is cut to 65 % of the screen.
    EXPECT_EQ(StyleListHeight(200, 400, 420, 1000), 260);
    EXPECT_EQ(StyleListHeight(900, 400, 420, 1000), 650);
    EXPECT_EQ(StyleListHeight(380, 400, 420, 1000), 420);  // nearly full: kept
    EXPECT_EQ(StyleListHeight(-300, 400, 420, 1000), 650); // scrolled above: |b| + box
    const QRect work(0, 0, 1000, 800);
    // Under the button, 1 pixel below it.
    EXPECT_EQ(PlaceStyleList(QRect(100, 100, 30, 20), QSize(300, 200), work), QRect(100, 121, 300, 200));
    // Shifted left to end at the work area's right edge.
    EXPECT_EQ(PlaceStyleList(QRect(900, 100, 30, 20), QSize(300, 200), work), QRect(700, 121, 300, 200));
    // Above the button when there is no room below.
    EXPECT_EQ(PlaceStyleList(QRect(100, 700, 30, 20), QSize(300, 200), work), QRect(100, 500, 300, 200));
    // Narrowed to the work area.
    EXPECT_EQ(PlaceStyleList(QRect(10, 10, 30, 20), QSize(1200, 200), work).width(), 1000);
}

} // namespace
