// The text-effect dialog's rules on the shipped effect catalogue: what a group shows for an
// element, what a choice stores, and when the dialog reports a change.
#include "pageeditor/TextEffectRules.h"
#include "model/BookProj.h"
#include "model/TextEffects.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Loads a fresh catalogue on each call; the caller owns it and must keep it alive while using
// references to its lists or effects.
std::unique_ptr<TQtexteffect> shipped()
{
    return LoadTextEffectCatalogue(QStringLiteral(LEAFLINE_TEST_APPDIR "/TextEffect.xml"));
}

} // namespace

TEST(TextEffectRules, ShippedCatalogueOffersNoneFirstAndThreeSpeedsEach)
{
    const auto catalogue = shipped();
    // The two lists have different types, so both are cast to their common base to go through the
    // same checks.
    for (const TQeffects* list :
         {static_cast<const TQeffects*>(catalogue->enters()), static_cast<const TQeffects*>(catalogue->leaves())}) {
        // Stops the test before Effect(0) is asked of a list that is too short.
        ASSERT_GE(list->Count(), 13);
        EXPECT_EQ(list->Effect(0)->value(), QLatin1String("None"));
        // Names are collected in lower case: two that differ only in case fall together and make
        // the set smaller than the list, which the size check after the loop reports.
        QSet<QString> names;
        for (int i = 0; i < list->Count(); ++i) {
            const TQeffect* effect = list->Effect(i);
            // None at position 0 must have three speed items as well, but it is exempt from the
            // rising order checked below.
            EXPECT_EQ(effect->Count(), 3) << effect->funname().toStdString();
            names.insert(effect->funname().toLower());
            // Fast, Normal, Slow: every next choice takes longer.
            for (int s = 1; i > 0 && s < effect->Count(); ++s)
                EXPECT_GT(effect->SpeedItem(s)->speed(), effect->SpeedItem(s - 1)->speed()) << i;
        }
        EXPECT_EQ(names.size(), list->Count());
    }
    // A missing file still gives a catalogue object with two empty lists, so callers need no null
    // check.
    const auto missing = LoadTextEffectCatalogue(QStringLiteral("/nonexistent/TextEffect.xml"));
    EXPECT_EQ(missing->enters->Count(), 0);
    EXPECT_EQ(missing->leaves->Count(), 0);
}

// The dialog on an element: it loads both groups (the speed item found stored in its scratch
// copy), the user changes what the case says, and OK tests the copy against the element.
TEST(TextEffectRules, ChangeTestAfterLoadAndChoice)
{
    const auto catalogue = shipped();
    // The case lambdas capture these references, so the catalogue has to live until the last case
    // has run.
    const TQeffects& enters = *catalogue->enters;
    const TQeffects& leaves = *catalogue->leaves;
    const int fadeOut = EffectPosition(leaves, QStringLiteral("fadeOut"));
    const int zoomIn = EffectPosition(enters, QStringLiteral("zoomIn"));
    // Position 0 is None; the cases index the lists with these positions, so they need real
    // effects.
    ASSERT_GT(fadeOut, 0);
    ASSERT_GT(zoomIn, 0);
    struct Case {
        const char* what;
        std::function<void(Ttxt&)> element;                       // the text as it is
        std::function<void(EffectChoice&, EffectChoice&)> change; // entrance, leave
        bool changed;
        std::function<void(const Ttxt&)> check;
    };
    // A text whose leave effect is stored exactly as the catalogue has it at speed item 1. Speed
    // and stagger are both copied so that loading can find that item again.
    const auto fading = [&](Ttxt& t) {
        t.effleave->funname = QStringLiteral("fadeOut");
        t.effleave->value = QStringLiteral("Fade Out");
        t.effleave->speed = leaves.Effect(fadeOut)->SpeedItem(1)->speed();
        t.effleave->stagger = leaves.Effect(fadeOut)->SpeedItem(1)->stagger();
    };
    const Case cases[] = {
        {"untouched text without effects", [](Ttxt&) {}, [](EffectChoice&, EffectChoice&) {}, false, nullptr},
        {"untouched effects named None",
         [](Ttxt& t) {
             // Delay and repeat mean nothing without an effect: neither the stored delay of 3 nor
             // the values set by the change below may be reported as a difference.
             t.effenter->funname = QStringLiteral("None");
             t.effleave->funname = QStringLiteral("None");
             t.effleave->delay = 3;
         },
         [](EffectChoice& in, EffectChoice& out) {
             in.delay = 2;
             out.loop = 4;
         },
         false, nullptr},
        {"leave speed Normal to Slow", fading, [](EffectChoice&, EffectChoice& out) { out.speed = 2; }, true,
         [&](const Ttxt& t) {
             EXPECT_EQ(t.effleave->funname(), QLatin1String("fadeOut"));
             // The choice only moved the speed index from 1 to 2; speed and stagger follow
             // together from the catalogue, and the effect's name stays.
             EXPECT_DOUBLE_EQ(t.effleave->speed(), leaves.Effect(fadeOut)->SpeedItem(2)->speed());
             EXPECT_DOUBLE_EQ(t.effleave->stagger(), leaves.Effect(fadeOut)->SpeedItem(2)->stagger());
         }},
        {"untouched leave effect", fading, [](EffectChoice&, EffectChoice&) {}, false, nullptr},
        {"repeat without end", fading, [](EffectChoice&, EffectChoice& out) { out.loop = -1; }, true,
         [](const Ttxt& t) { EXPECT_EQ(t.effleave->loop(), -1); }},
        {"repeat rounded", fading, [](EffectChoice&, EffectChoice& out) { out.loop = 2.6; }, true,
         [](const Ttxt& t) { EXPECT_EQ(t.effleave->loop(), 3); }},
        {"entrance chosen", [](Ttxt&) {},
         [&](EffectChoice& in, EffectChoice&) {
             // From an empty entrance, the effect and its speed item must both be chosen for the
             // catalogue's values to be stored.
             in.effect = zoomIn;
             in.speed = 0;
         },
         true,
         [&](const Ttxt& t) {
             EXPECT_EQ(t.effenter->value(), enters.Effect(zoomIn)->value());
             EXPECT_DOUBLE_EQ(t.effenter->speed(), enters.Effect(zoomIn)->SpeedItem(0)->speed());
         }},
        {"rollback of the leave effect", fading, [](EffectChoice&, EffectChoice& out) { out.rollback = true; }, true,
         [](const Ttxt& t) { EXPECT_TRUE(t.effleave->rollback()); }},
    };
    for (const Case& c : cases) {
        Ttxt element;
        c.element(element);
        Ttxt scratch;
        // Copying through XML gives the dialog an object of its own, so nothing stored in it
        // reaches the element it is later compared with.
        scratch.ReadFromXml(element.ToXml());
        // Loading: the speed item found is stored at once.
        EffectChoice in = ChoiceOf(*scratch.effenter, enters);
        EffectChoice out = ChoiceOf(*scratch.effleave, leaves);
        // For an untouched effect this writes back the numbers it already had. If it picked
        // another item, the untouched cases would report a change.
        StoreSpeedItem(*scratch.effenter, enters, in.effect, in.speed);
        StoreSpeedItem(*scratch.effleave, leaves, out.effect, out.speed);
        // Taken after loading and before the user's change, so that only the latter triggers the
        // store below.
        const EffectChoice loadedIn = in;
        const EffectChoice loadedOut = out;
        // Alters the two choices only; the scratch copy is still as loaded.
        c.change(in, out);
        // A change event copies both groups into the copy.
        if (in.effect != loadedIn.effect || in.speed != loadedIn.speed || in.delay != loadedIn.delay ||
            in.loop != loadedIn.loop || out.effect != loadedOut.effect || out.speed != loadedOut.speed ||
            out.delay != loadedOut.delay || out.loop != loadedOut.loop || out.rollback != loadedOut.rollback) {
            // Both groups are stored even if one was changed, so storing the other must not create
            // a difference. Storing also rounds the repeat count: 2.6 becomes 3, while -1, repeat
            // without end, is kept.
            StoreEffectChoice(*scratch.effenter, enters, in);
            StoreEffectChoice(*scratch.effleave, leaves, out);
        }
        // Compares the finished copy with the element as it was at the start, so the result does
        // not depend on whether a change event took place.
        EXPECT_EQ(TextEffectsDiffer(scratch, element), c.changed) << c.what;
        if (c.check)
            c.check(scratch);
    }
}

TEST(TextEffectRules, EffectsDifferOnlyInWhatCounts)
{
    Teffenter a;
    Teffenter b;
    a.funname = QStringLiteral("fadeIn");
    b.funname = QStringLiteral("fadeIn");
    EXPECT_FALSE(EffectDiffers(a, b));
    // With equal names, a different stagger alone is enough to count as a change.
    b.stagger = 0.1;
    EXPECT_TRUE(EffectDiffers(a, b));
    b.funname = QStringLiteral("FadeIn"); // names compare exactly
    // Put back so that the spelling of the name is the only difference left.
    b.stagger = 0;
    EXPECT_TRUE(EffectDiffers(a, b));
    a.funname = QStringLiteral("NONE");
    b.funname = QStringLiteral("NONE");
    // With both effects named NONE the other values no longer count, so the differing loop delay
    // is ignored.
    b.loopdelay = 5;
    EXPECT_FALSE(EffectDiffers(a, b));
}
