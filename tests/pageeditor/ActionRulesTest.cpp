/*
 * Checks the rules for element actions with tables of inputs and expected results: which link and
 * e-mail addresses are accepted, how typed number fields are read, how side values are written to
 * and read back from one text joined by asterisks, and when an edited action counts as changed.
 * The rule functions are called directly, so no movie, undo history or file is involved. The
 * change test builds an old and a new action, side values and hover effect for a row, applies that
 * row's one edit to the new set and compares the two sets.
 */
#include "pageeditor/ActionRules.h"
#include "model/BookProj.h"

#include <gtest/gtest.h>

#include <functional>

using namespace leafline;

TEST(ActionRules, LinkAddressesAreLimitedToSafeSchemes)
{
    // Addresses without a scheme pass as relative links, and a colon counts as the end of a scheme
    // only at the front: "page.html?x=a:b" passes although it holds one. Schemes are matched
    // without regard to case. Leading blanks, tabs and line breaks must not hide a scheme, because
    // browsers drop them when they read an address. The row with backslashes is \\server\share
    // once the C++ escapes are resolved, a network path and not a relative link.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/a?b=c", true},
        {"HTTP://example.org", true},
        {"ftp://files.example.org/x.zip", true},
        {"mailto:a@example.org", true},
        {"tel:+49301234", true},
        {"chapter2.html#p3", true},
        {"../docs/manual.pdf", true},
        {"/absolute/path", true},
        {"page.html?x=a:b", true},
        {"javascript:alert(1)", false},
        {" JavaScript:alert(1)", false},
        {"java\tscript:alert(1)", false},
        {"java\nscript:alert(1)", false},
        {"vbscript:msgbox", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"file:///etc/passwd", false},
        {"blob:https://example.org/x", false},
        {"\\\\server\\share", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& [address, safe] : cases)
        EXPECT_EQ(IsSafeLinkAddress(QString::fromUtf8(address)), safe) << address;
}

TEST(ActionRules, EmailAddressesAndNumberFields)
{
    // Blanks around an address are tolerated, blanks inside it are not. The domain needs a dot, so
    // "reader@localhost" fails, and a second @ fails too. A question mark is refused because in a
    // mailto link it would begin header fields such as cc.
    const std::pair<const char*, bool> emails[] = {
        {"reader@example.org", true},  {" a.b+c@mail.example.co.uk ", true}, {"reader@localhost", false},
        {"@example.org", false},       {"a@b@example.org", false},           {"a b@example.org", false},
        {"a@example.org?cc=x", false}, {"javascript:x@example.org", false},  {"", false},
    };
    for (const auto& [address, valid] : emails)
        EXPECT_EQ(IsValidEmailAddress(QString::fromUtf8(address)), valid) << address;

    // The same typed text goes through both field readers, which differ only in their fallback:
    // page 1 for a page number, 0 for a pop-up size. Zero, negative and fractional input takes the
    // fallback too and is not rounded, so "2.5" gives page 1 and not 2.
    const std::tuple<const char*, int, int> fields[] = {
        {"12", 12, 12}, {" 7 ", 7, 7}, {"", 1, 0}, {"x", 1, 0}, {"0", 1, 0}, {"-3", 1, 0}, {"2.5", 1, 0},
    };
    for (const auto& [typed, page, size] : fields) {
        EXPECT_EQ(GotoPageField(QString::fromUtf8(typed)), page) << typed;
        EXPECT_EQ(PopupSizeField(QString::fromUtf8(typed)), size) << typed;
    }
}

TEST(ActionRules, SideTextUsesPlaceholdersAndReadsBack)
{
    // Only the first of the eight values is set. An empty value is written as the placeholder word
    // of its position, so the later parts keep their places in the text.
    ActionSideValues videoOnly;
    videoOnly[SideValue::VideoFile] = QStringLiteral("C:\\clips\\intro.mp4");
    EXPECT_EQ(ActionSideText(videoOnly),
              QStringLiteral("C:\\clips\\intro.mp4*Music*SWF*Gallery*GalleryFile*VideoGUI*MusicGUI*MusicXML"));

    ActionSideValues full;
    // Distinct values v0 to v7 make a swapped or skipped position show up in the round trip; equal
    // values would hide it.
    for (size_t i = 0; i < full.values.size(); ++i)
        full.values[i] = QStringLiteral("v%1").arg(i);
    ActionSideValues read;
    ApplyActionSideText(read, ActionSideText(full));
    EXPECT_EQ(read, full);

    // A placeholder part leaves the value as it is; a short text sets only what it has.
    ActionSideValues kept = full;
    // "Video" is the placeholder of the first part, so v0 stays. The second part replaces the
    // music list, whose own separator is the bar, so "new.mp3|b.mp3" remains one value. The text
    // ends there, which leaves v7 untouched.
    ApplyActionSideText(kept, QStringLiteral("Video*new.mp3|b.mp3"));
    EXPECT_EQ(kept[SideValue::VideoFile], QLatin1String("v0"));
    EXPECT_EQ(kept[SideValue::MusicList], QLatin1String("new.mp3|b.mp3"));
    EXPECT_EQ(kept[SideValue::MusicXml], QLatin1String("v7"));

    // The skin path is the mini player's path without "_mini" before the extension.
    EXPECT_EQ(PlaylistSkinOf(QStringLiteral("elements/snds/blue/blue_mini.swf")),
              QLatin1String("elements/snds/blue/blue.swf"));
    EXPECT_EQ(PlaylistSkinOf(QStringLiteral("a.swf")), QLatin1String(".swf"));
}

// Each kind compares only its own inputs: a change of another kind's field is no change.
TEST(ActionRules, ChangeTestLooksAtTheChosenKind)
{
    using Edit = std::function<void(Taction&, ActionSideValues&, Teffmenter&)>;
    // One row of the table: the action kind that both sides start with, the edit made to the new
    // side only, and whether that edit must count as a change.
    struct Case {
        const char* what;
        int kind;
        Edit edit;
        bool changed;
        int effect = 0; // the hover effect both sides start with
    };
    // Pairs of rows show the limits of a kind: the same url edit is no change for kind 1 but is
    // one for kind 2, and a window title counts for kind 7 but not for kind 8. Skin and photo
    // names differ only in case in their rows and count as equal. For hover effects the id decides
    // which parameters matter: Param2 is ignored with effect 2 and compared with effect 4.
    const Case cases[] = {
        {"nothing", 1, [](Taction&, ActionSideValues&, Teffmenter&) {}, false},
        {"kind", 1, [](Taction& a, ActionSideValues&, Teffmenter&) { a.actionid = 2; }, true},
        {"page", 1, [](Taction& a, ActionSideValues&, Teffmenter&) { a.page = 5; }, true},
        {"url of a page action", 1, [](Taction& a, ActionSideValues&, Teffmenter&) { a.url = QStringLiteral("x"); },
         false},
        {"url", 2, [](Taction& a, ActionSideValues&, Teffmenter&) { a.url = QStringLiteral("x"); }, true},
        {"email", 3, [](Taction& a, ActionSideValues&, Teffmenter&) { a.email = QStringLiteral("a@b.cd"); }, true},
        {"pop-up text", 4,
         [](Taction& a, ActionSideValues&, Teffmenter&) { a.wincontents->nodevalue = QStringLiteral("<b>"); }, true},
        {"pop-up width", 4, [](Taction& a, ActionSideValues&, Teffmenter&) { a.widthpop = 10; }, true},
        {"built-in", 5, [](Taction& a, ActionSideValues&, Teffmenter&) { a.fscommand = QStringLiteral("go_toc()"); },
         true},
        {"script", 6, [](Taction& a, ActionSideValues&, Teffmenter&) { a.jsfunction = QStringLiteral("f()"); }, true},
        {"video file", 7,
         [](Taction&, ActionSideValues& s, Teffmenter&) { s[SideValue::VideoFile] = QStringLiteral("b.mp4"); }, true},
        {"video skin case", 7,
         [](Taction&, ActionSideValues& s, Teffmenter&) { s[SideValue::VideoGui] = QStringLiteral("SKIN.SWF"); },
         false},
        {"video title", 7, [](Taction& a, ActionSideValues&, Teffmenter&) { a.wintitle = QStringLiteral("t"); }, true},
        {"music list", 8,
         [](Taction&, ActionSideValues& s, Teffmenter&) { s[SideValue::MusicList] += QStringLiteral("|c.mp3"); }, true},
        {"music title", 8, [](Taction& a, ActionSideValues&, Teffmenter&) { a.wintitle = QStringLiteral("t"); }, false},
        {"swf file", 9,
         [](Taction&, ActionSideValues& s, Teffmenter&) { s[SideValue::SwfFile] = QStringLiteral("b.swf"); }, true},
        {"gallery photos case", 10,
         [](Taction&, ActionSideValues& s, Teffmenter&) { s[SideValue::GalleryList] = QStringLiteral("A.JPG"); },
         false},
        {"gallery skin", 10,
         [](Taction&, ActionSideValues& s, Teffmenter&) { s[SideValue::GallerySkin] = QStringLiteral("g2.swf"); },
         true},
        {"no action ignores fields", 0, [](Taction& a, ActionSideValues&, Teffmenter&) { a.page = 9; }, false},
        {"effect id", 1, [](Taction&, ActionSideValues&, Teffmenter& e) { e.id = 3; }, true},
        {"zoom factor", 1, [](Taction&, ActionSideValues&, Teffmenter& e) { e.Param1 = QStringLiteral("1.5"); }, true,
         2},
        {"zoom second parameter", 1, [](Taction&, ActionSideValues&, Teffmenter& e) { e.Param2 = QStringLiteral("x"); },
         false, 2},
        {"glow colour", 1, [](Taction&, ActionSideValues&, Teffmenter& e) { e.Param2 = QStringLiteral("255"); }, true,
         4},
        {"hover effect removed", 1, [](Taction&, ActionSideValues&, Teffmenter& e) { e.id = 0; }, true, 6},
    };
    for (const Case& c : cases) {
        Taction oldAction;
        oldAction.actionid = c.kind;
        ActionSideValues oldSide;
        // The rows rely on these starting values: "SKIN.SWF" tests case only because the old value
        // is "skin.swf", and "A.JPG" only because it is "a.jpg".
        oldSide[SideValue::VideoFile] = QStringLiteral("a.mp4");
        oldSide[SideValue::VideoGui] = QStringLiteral("skin.swf");
        oldSide[SideValue::MusicList] = QStringLiteral("a.mp3|b.mp3");
        oldSide[SideValue::SwfFile] = QStringLiteral("a.swf");
        oldSide[SideValue::GalleryList] = QStringLiteral("a.jpg");
        oldSide[SideValue::GallerySkin] = QStringLiteral("g1.swf");
        Teffmenter oldEffect;
        oldEffect.id = c.effect;
        oldEffect.Param1 = QStringLiteral("1.2");
        oldEffect.Param2 = QStringLiteral("0");

        Taction newAction;
        // Both sides must start equal, or the "nothing" row would report a change. The copy also
        // needs its own wincontents object: if it were shared, the pop-up text edit would reach
        // the old action too and no difference would be left to find.
        newAction.AssignContent(oldAction);
        ActionSideValues newSide = oldSide;
        Teffmenter newEffect;
        newEffect.AssignContent(oldEffect);
        c.edit(newAction, newSide, newEffect);
        EXPECT_EQ(ActionChanged(oldAction, oldSide, oldEffect, newAction, newSide, newEffect), c.changed) << c.what;
    }
}
