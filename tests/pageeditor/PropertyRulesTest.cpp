/*
 * Checks the rules between stored properties of texts, images, shapes and pages and the values an
 * editor's fields show. Most tests are tables of inputs and expected results run through one
 * function. The appliers are tested on real model objects: values are written into an element or
 * page, then its properties are read, and for texts and pages the values are also taken back out.
 * Out-of-range input is expected to be limited or replaced by a default, not refused. Each test
 * builds its own objects, so they share no state and can run in any order.
 */
#include "pageeditor/PropertyRules.h"
#include "model/BookProj.h"
#include "pageeditor/EditorAdapter.h"

#include <QRect>
#include <gtest/gtest.h>

using namespace leafline;

// Letters outside ASCII are never changed, but they still count as letters: in "ÄBC" the Ä is the
// start of the word, so B and C become small.
TEST(PropertyRules, CaseMenuChangesOnlyAsciiLetters)
{
    // For Sentences a new line starts a sentence and a full stop does not: "world" stays small
    // after "hello. " while "new" after the \r is raised. Leading spaces and blank lines are
    // skipped until the first letter.
    const QString lines = QStringLiteral("hello. world\rnew line");
    struct Case {
        QString text;
        TextCase mode;
        QString expected;
    };
    const Case cases[] = {
        {lines, TextCase::Sentences, QStringLiteral("Hello. world\rNew line")},
        {lines, TextCase::Words, QStringLiteral("Hello. World\rNew Line")},
        {QStringLiteral("  mIXED\r\n \n  again"), TextCase::Sentences, QStringLiteral("  Mixed\r\n \n  Again")},
        {QStringLiteral("ÄBC äbc"), TextCase::Words, QStringLiteral("Äbc äbc")},
        {QStringLiteral("ab Cd ä"), TextCase::Upper, QStringLiteral("AB CD ä")},
        {QStringLiteral("AB cD Ä"), TextCase::Lower, QStringLiteral("ab cd Ä")},
        {QStringLiteral("aB 1 Ä"), TextCase::Toggle, QStringLiteral("Ab 1 Ä")},
        {QString(), TextCase::Words, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeCase(c.text, c.mode), c.expected) << c.text.toStdString() << int(c.mode);
}

TEST(PropertyRules, SpacingSizeAndAlignmentFields)
{
    // The list offers -5, -2, 0, 2 and 10 as entries 0 to 4. A value in between, such as 1,
    // selects nothing and gives -1.
    const std::pair<int, int> entries[] = {{-5, 0}, {-2, 1}, {0, 2}, {2, 3}, {10, 4}, {1, -1}, {-6, -1}};
    for (const auto& [value, entry] : entries)
        EXPECT_EQ(SpacingEntry(value), entry) << value;

    // Characters that are not digits are dropped, so "2a4" reads as 24. If no digit is left the
    // field falls back to 12.
    const std::pair<const char*, const char*> sizes[] = {{"", "12"}, {"2a4", "24"}, {"abc", "12"}, {"100", "100"}};
    for (const auto& [typed, shown] : sizes)
        EXPECT_EQ(SizeFieldText(QString::fromUtf8(typed)), QLatin1String(shown)) << typed;

    // Names are matched exactly; anything unknown, including "" and "Center", shows as button 3.
    // Writing that button back stores "justify", so such a value does not survive a round trip.
    const std::tuple<const char*, int, const char*> aligns[] = {
        {"left", 0, "left"},       {"center", 1, "center"}, {"right", 2, "right"},
        {"justify", 3, "justify"}, {"", 3, "justify"},      {"Center", 3, "justify"},
    };
    for (const auto& [stored, button, written] : aligns) {
        EXPECT_EQ(AlignButton(QLatin1String(stored)), button) << stored;
        EXPECT_EQ(AlignValue(button), QLatin1String(written));
    }
}

TEST(PropertyRules, TextApplierWritesEveryValueBack)
{
    // The source gets a value for each property the applier should carry; the XML comparison below
    // then shows any that is lost on the way.
    Tbutxt source;
    source.font = QStringLiteral("DejaVu Sans");
    source.size = 36;
    source.color = 0x12AB34;
    source.bold = true;
    source.underline = true;
    source.align = QStringLiteral("right");
    source.selectable = true;
    source.leading = 10;
    source.letterspacing = -2;
    source.content = QStringLiteral("Two\rlines");
    source.effenter->value = QStringLiteral("Fade");

    Tbutxt target;
    // Set by hand on both elements, so that equal XML does not depend on the effect being carried
    // along.
    target.effenter->value = QStringLiteral("Fade");
    ApplyTextValues(target, TextValuesOf(source));
    EXPECT_EQ(TEditorAdapter::ElementXml(target), TEditorAdapter::ElementXml(source));

    // Values no field should produce: an unknown alignment becomes justify, a spacing of -40 is
    // raised to SpacingMinimum, and the top byte of the colour is dropped.
    TextValues odd = TextValuesOf(source);
    odd.align = QStringLiteral("middle");
    odd.leading = -40;
    odd.color = 0xFF00FF00;
    ApplyTextValues(target, odd);
    EXPECT_EQ(target.align(), QLatin1String("justify"));
    EXPECT_EQ(target.leading(), SpacingMinimum);
    EXPECT_EQ(target.color(), 0x00FF00);
}

// An effect counts as absent when its name is empty or "none" in any case. Two present effects are
// joined by a comma without a space.
TEST(PropertyRules, EffectLabelNamesThePresentEffects)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"", "", ""},
        {"Fade", "", "Fade"},
        {"", "Zoom", "Zoom"},
        {"Fade", "Zoom", "Fade,Zoom"},
        {"NONE", "Zoom", "Zoom"},
        {"none", "None", ""},
    };
    for (const auto& [enter, leave, label] : cases) {
        Ttxt text;
        text.effenter->value = QLatin1String(enter);
        text.effleave->value = QLatin1String(leave);
        EXPECT_EQ(EffectLabelText(text), QLatin1String(label)) << enter << "/" << leave;
    }
}

TEST(PropertyRules, CommonFieldsAreRoundedAndLimited)
{
    struct Case {
        CommonValues in;
        int left, top, width, height;
    };
    // Numbers are rounded first case by case (12.4 to 12, 12.6 to 13, 100.5 to 101). Positions are
    // kept within -5000 to 5000 and sizes within 0 to 5000, so a width of -3 becomes 0.
    const Case cases[] = {
        {{QStringLiteral("a"), 12.4, 12.6, 100.5, 0.2}, 12, 13, 101, 0},
        {{QStringLiteral("b"), -6000, 7000, -3, 9000}, -5000, 5000, 0, 5000},
    };
    for (const Case& c : cases) {
        Tarea shape;
        ApplyCommonValues(shape, c.in);
        EXPECT_EQ(shape.caption(), c.in.caption);
        EXPECT_EQ(QRect(shape.left(), shape.top(), shape.width(), shape.height()),
                  QRect(c.left, c.top, c.width, c.height));
    }
}

TEST(PropertyRules, SlidersAndShapeSteps)
{
    // The position is the opacity in percent, rounded and kept within 0 to 100: 0.335 is 33.5 and
    // shows as 34, while 1.7 shows as 100.
    const std::pair<double, int> alphas[] = {{1.0, 100}, {0.0, 0}, {0.333, 33}, {0.335, 34}, {1.7, 100}, {-1, 0}};
    for (const auto& [alpha, position] : alphas)
        EXPECT_EQ(AlphaPosition(alpha), position) << alpha;
    EXPECT_DOUBLE_EQ(AlphaOfPosition(50), 0.5);

    Timg image;
    image.mask = QStringLiteral("m.swf");
    EXPECT_EQ(ImageStyleOf(image), QLatin1String("m.swf"));
    // Once srcorg is set it wins over the mask, which is still "m.swf" here.
    image.srcorg = QStringLiteral("s.swf");
    EXPECT_EQ(ImageStyleOf(image), QLatin1String("s.swf"));
    ApplyImageValues(image, {true, 40});
    EXPECT_TRUE(image.kar());
    EXPECT_DOUBLE_EQ(image.alpha(), 0.4);

    Tarea shape;
    // Shape opacities are stored in steps of a tenth: 0.46 becomes 0.5, and 1.3 is limited to 1.0.
    // The top byte of the fill colour is dropped.
    ApplyShapeValues(shape, {0xFF112233, 0.46, 0x00FF00, 1.3, 2});
    EXPECT_EQ(shape.color(), 0x112233u);
    EXPECT_DOUBLE_EQ(shape.alpha(), 0.5);
    EXPECT_DOUBLE_EQ(shape.borderalpha(), 1.0);
    EXPECT_EQ(shape.borderside(), 2);

    for (quint32 rgb : {0x000000u, 0x123456u, 0xFF0000u, 0x0000FFu})
        EXPECT_EQ(RgbOfPicker(PickerOfRgb(rgb)), rgb);
    // The round trip above would also pass if both directions swapped red and blue, so one
    // direction is checked on its own.
    EXPECT_EQ(PickerOfRgb(0xFF0000).red(), 255);
}

TEST(PropertyRules, PageOpacityIsTheTopByteOfTheBackground)
{
    // The top byte is the opacity the design settings write and the player draws.
    const std::pair<qint64, int> shown[] = {
        {0xFFCCCCCC, 100}, {0x7FCCCCCC, 50}, {0x80CCCCCC, 50}, {0x01CCCCCC, 0}, {0xCCCCCC, 0},
    };
    // The byte is turned into a rounded percentage: 0x7F is 127 of 255, or 49.8, and shows as 50;
    // 0x01 is 0.4 and shows as 0. A colour without a top byte is fully transparent.
    for (const auto& [bgcolor, opacity] : shown)
        EXPECT_EQ(PageOpacity(bgcolor), opacity) << std::hex << bgcolor;
    const std::tuple<quint32, int, qint64> stored[] = {
        {0x123456, 100, 0xFF123456},
        {0x123456, 50, 0x7F123456},
        {0x123456, 0, 0x123456},
        {0xAA123456, 130, 0xFF123456},
    };
    // 50 percent of 255 is 127.5 and is stored as 0x7F. An opacity of 130 is limited to 100, and a
    // top byte already in the colour (0xAA) is replaced.
    for (const auto& [rgb, opacity, bgcolor] : stored)
        EXPECT_EQ(PageBackground(rgb, opacity), bgcolor) << opacity;
    // Reading back what was stored shows the slider where the user left it, for every position.
    for (int opacity = 0; opacity <= 100; ++opacity)
        EXPECT_EQ(PageOpacity(PageBackground(0, opacity)), opacity);
}

// The picture's width changes only when the orientation does: it doubles on turning to landscape
// (301 to 602) and is halved in whole numbers on turning back (301 to 150). An unchanged
// orientation leaves even an odd width alone.
TEST(PropertyRules, PageApplierTurnsThePagePicture)
{
    struct Case {
        bool wasLandscape;
        int width;
        bool landscape;
        int expectedWidth;
    };
    const Case cases[] = {
        {false, 301, true, 602}, {true, 301, false, 150}, {true, 600, true, 600}, {false, 5, false, 5}};
    for (const Case& c : cases) {
        Tpage page;
        page.landscape = c.wasLandscape;
        TBaseElem* picture = page.Element(page.AddElement(new Timg));
        picture->width = c.width;
        // Starting from the page's own values means the orientation is the only thing the applier
        // can find changed.
        PageValues values = PageValuesOf(page);
        values.landscape = c.landscape;
        ApplyPageValues(page, values);
        EXPECT_EQ(picture->width(), c.expectedWidth) << c.width << c.landscape;
        EXPECT_EQ(page.landscape(), c.landscape);
    }

    Tpage page;
    page.Element(page.AddElement(new Timg))->position = QStringLiteral("somewhere");
    // A position text that is not in the list shows as entry 0.
    EXPECT_EQ(PageValuesOf(page).positionEntry, 0);
    // Filled by member order, so reordering PageValues would change what this means. Entry 7 is
    // stored as "right middle", 50 as the top byte 0x7F and the fold position 30 as 0.3.
    const PageValues values{0x102030, 50, 7, false, true, 30, 0};
    ApplyPageValues(page, values);
    EXPECT_EQ(page.Element(0)->position(), QLatin1String("right middle"));
    EXPECT_EQ(page.bgcolor(), 0x7F102030);
    EXPECT_TRUE(page.stiff());
    EXPECT_DOUBLE_EQ(page.foldfx(), 0.3);
    EXPECT_DOUBLE_EQ(page.shadows(), 0.0);
    const PageValues back = PageValuesOf(page);
    EXPECT_EQ(std::tie(back.color, back.opacity, back.positionEntry, back.stiff, back.foldPosition),
              std::tie(values.color, values.opacity, values.positionEntry, values.stiff, values.foldPosition));
}

TEST(PropertyRules, FitLabelKeepsTheLongestPrefixThatFits)
{
    // Stands in for a font in which every character is 7 pixels wide, so the 24 characters of the
    // text need exactly 168.
    const auto width = [](const QString& s) { return int(s.size()) * 7; };
    const QString text = QStringLiteral("A rather long style name");
    EXPECT_EQ(FitLabelText(text, width(text), width), text);
    // At 167 pixels, for example, 23 characters fit: 20 of the text and the three dots, 161 in
    // all.
    for (int available = 0; available < width(text); ++available) {
        const QString fitted = FitLabelText(text, available, width);
        // chopped(3) below needs at least three characters, so a missing ending has to stop the
        // test.
        ASSERT_TRUE(fitted.endsWith(QLatin1String("..."))) << available;
        const QString prefix = fitted.chopped(3);
        EXPECT_TRUE(text.startsWith(prefix));
        // Below 28 pixels not even one letter fits beside the dots. The dots are then shown alone,
        // even where they are wider than the space, so the width is only checked with a prefix.
        if (!prefix.isEmpty()) {
            EXPECT_LE(width(fitted), available) << available;
        }
        // One more character would be too wide, which makes the prefix the longest possible and
        // not merely one that fits.
        EXPECT_GT(width(text.left(prefix.size() + 1) + QStringLiteral("...")), available) << available;
    }
}
