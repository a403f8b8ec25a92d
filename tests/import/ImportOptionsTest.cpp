/*
 * Pins down how import choices become values: range text into page numbers, file names into an
 * outcome and a kind, page sizes into captions and preview sizes. The range and selection tests
 * walk tables of cases, so a new rule usually needs just one more row.
 */
#include "import/ImportOptions.h"

#include <gtest/gtest.h>

using namespace leafline;

TEST(PageRange, Grammar)
{
    struct Case {
        const char* range;
        int count;
        QList<int> pages;
    };
    // Pages keep the order they are written in and appear once: "5,1-3,3-4,20" of 12 gives 5, 1,
    // 2, 3, 4, with the second 3 and the 20 dropped. A backward range is turned round, and "quick"
    // stops at ten pages.
    const Case cases[] = {
        {"5,1-3,3-4,20", 12, {5, 1, 2, 3, 4}},
        {"10-8", 12, {8, 9, 10}},
        {"0-5", 12, {5}},
        {"7-", 12, {7}},
        {"-", 12, {}},
        {"3,3,03", 12, {3}},
        {"5,a", 12, {5}},
        {"8-20", 10, {8, 9, 10}},
        {"quick", 25, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"quick", 4, {1, 2, 3, 4}},
        {"1-10", 4, {1, 2, 3, 4}},
        {"odd", 6, {1, 3, 5}},
        {"even", 5, {2, 4}},
        {"", 3, {1, 2, 3}},
        {"all", 2, {1, 2}},
        {"0,13", 12, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PagesOfRange(QLatin1String(c.range), c.count), c.pages) << c.range << " of " << c.count;
}

TEST(PageRange, StartAcceptsARangeWhenANumberComesFirst)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // The start of the text decides: "5,a" passes and "a,5" fails. A lone "0" fails too, yet
    // "0-0,4" passes.
    const Case cases[] = {{"a,5", false},  {"5,a", true}, {"1-10", true}, {"0", false},
                          {"0-0,4", true}, {"", false},   {"12-", true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsValidCustomRange(QLatin1String(c.text)), c.valid) << c.text;
}

TEST(Selection, KindsAndMixtures)
{
    using O = SourceSelection::Outcome;
    struct Case {
        QStringList files;
        O outcome;
        SourceKind kind;
        int kept;
    };
    // Links are dropped before the kind is decided, so a lone .lnk leaves nothing, while notes.txt
    // is kept but unsupported.
    const Case cases[] = {
        {{"a.PDF"}, O::Accepted, SourceKind::Pdf, 1},
        {{"report.docx"}, O::Accepted, SourceKind::Office, 1},
        {{"a.jpg", "b.jpg", "c.swf"}, O::Accepted, SourceKind::ImageOrSwf, 3},
        {{"a.pdf", "b.jpg"}, O::Mixed, SourceKind::Other, 2},
        {{"a.jpg", "b.txt"}, O::Accepted, SourceKind::ImageOrSwf, 2}, // 2 + 255 >= 4
        {{"link.lnk"}, O::Empty, SourceKind::Other, 0},
        {{"notes.txt"}, O::Unsupported, SourceKind::Other, 1},
        {{"a.jpg", "x.lnk"}, O::Accepted, SourceKind::ImageOrSwf, 1},
    };
    for (const Case& c : cases) {
        const SourceSelection s = ClassifySelection(c.files);
        EXPECT_EQ(s.outcome, c.outcome) << c.files.join(',').toStdString();
        // The kind in rows with another outcome is not compared.
        if (c.outcome == O::Accepted) {
            EXPECT_EQ(s.kind, c.kind) << c.files.join(',').toStdString();
        }
        EXPECT_EQ(s.files.size(), c.kept);
    }
}

TEST(SizeList, CaptionsAndPreviewSizes)
{
    EXPECT_EQ(SizeEntryCaption("595.276 x 841.89 pts (A4)", true), QStringLiteral("595x842 (A4)"));
    EXPECT_EQ(SizeEntryCaption("612.5 x 791.5 pts (letter)", true), QStringLiteral("612x792 (letter)")); // ties to even
    EXPECT_EQ(SizeEntryCaption("640 x 480", false), QStringLiteral("640x480 "));
    EXPECT_EQ(SizeOfEntry("Custom", false), QSize());
    // The page is fitted into 300 x 250 and fractions are cut: 250 * 595 / 842 = 176.7 gives 176.
    EXPECT_EQ(PreviewViewSize(595, 842), QSize(176, 250));
    EXPECT_EQ(PreviewViewSize(842, 595), QSize(300, 211));
    EXPECT_EQ(PreviewViewSize(120, 100), QSize(300, 250)); // exactly 1.2: height decides
}
