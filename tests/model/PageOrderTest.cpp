// Page places, deleting and moving pages of a book: the page order and the chapter sizes.
#include "model/PageOrder.h"
#include "model/MainProject.h"

#include "import/ImportTestSupport.h"

#include <gtest/gtest.h>

using namespace leafline;
using namespace leafline::test;

namespace {

// A book with chapters of the given sizes; page i carries the caption "i".
void makeBook(TBook& book, const QList<int>& sizes)
{
    // The counter runs on across chapters instead of restarting, so each caption is the page's
    // original place in the whole book. Sizes {2, 1} give captions 0 and 1 in the first chapter
    // and 2 in the second.
    int i = 0;
    for (const int size : sizes) {
        Tchapter* chapter = book.AddChapter();
        for (int k = 0; k < size; ++k)
            chapter->AddPage()->AddNew<Timg>()->caption = QString::number(i++);
    }
}

// Reads the captions in the present page order, so the result shows which original page now stands
// at each place. After page 0 of three is deleted it is {1, 2}.
QList<int> pageOrder(const TBook& book)
{
    QList<int> order;
    for (int i = 0; i < book.PageCount(); ++i)
        order << book.PageAt(i)->Element(0)->caption().toInt();
    return order;
}

// The order of a book in which nothing has moved, for comparison with pageOrder.
QList<int> straight(int n)
{
    QList<int> order;
    for (int i = 0; i < n; ++i)
        order << i;
    return order;
}

} // namespace

// A place is the chapter and the position inside it, both counted from 0. Seven pages fall into
// chapters of 2, 4 and 1, so page 5 is {1, 3} and page 6 is {2, 0}. An index below 0 or at the
// page count or beyond gives {-1, -1}, and so does an empty book.
TEST(PageOrder, PlacesFollowTheImportedChapters)
{
    struct Case {
        int p, n;
        PagePlace place;
    };
    const Case cases[] = {
        {0, 1, {0, 0}}, {1, 2, {0, 1}}, {1, 3, {0, 1}},    {2, 3, {1, 0}},   {3, 4, {1, 1}},   {2, 5, {1, 0}},
        {4, 5, {2, 0}}, {4, 6, {2, 0}}, {5, 6, {2, 1}},    {5, 7, {1, 3}},   {6, 7, {2, 0}},   {6, 8, {2, 0}},
        {7, 8, {2, 1}}, {3, 8, {1, 1}}, {-1, 4, {-1, -1}}, {4, 4, {-1, -1}}, {0, 0, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportedPagePlace(c.p, c.n), c.place) << c.p << " of " << c.n;
    // The rule agrees with walking the chapters of every book an import shapes.
    for (int n = 1; n <= 12; ++n)
        for (int p = 0; p < n; ++p)
            EXPECT_EQ(ImportedPagePlace(p, n), PlaceIn(ImportedChapterSizes(n), p)) << p << " of " << n;
}

// The order column uses original page numbers, and the last column holds the chapter sizes after
// the deletion. A book shaped by an import takes the shape of an import with one page fewer: {2,
// 4, 1} loses a page, six remain, and the sizes become {2, 2, 2}, so pages can change chapter
// although only one was removed.
TEST(PageOrder, DeletingRegroupsTheChapters)
{
    struct Case {
        QList<int> sizes;
        int p;
        QList<int> order, after;
    };
    const Case cases[] = {
        {{2}, 1, {0}, {1}},
        {{2}, 0, {1}, {1}},
        {{2, 1}, 0, {1, 2}, {2}},
        {{2, 1}, 2, {0, 1}, {2}},
        {{2, 2}, 3, {0, 1, 2}, {2, 1}},
        {{2, 2, 1}, 2, {0, 1, 3, 4}, {2, 2}},
        {{2, 2, 2}, 0, {1, 2, 3, 4, 5}, {2, 2, 1}},
        {{2, 4, 1}, 6, {0, 1, 2, 3, 4, 5}, {2, 2, 2}},
        {{2, 4, 2}, 1, {0, 2, 3, 4, 5, 6, 7}, {2, 4, 1}},
        {{2, 4, 2}, 4, {0, 1, 2, 3, 5, 6, 7}, {2, 4, 1}},
        {{2, 2, 2}, 5, {0, 1, 2, 3, 4}, {2, 2, 1}},
        {{1, 5}, 0, {1, 2, 3, 4, 5}, {2, 3}}, // a book not shaped by an import keeps its two chapters
    };
    for (const Case& c : cases) {
        // A new book for each case, since deleting changes both the order and the sizes.
        TBook book;
        makeBook(book, c.sizes);
        ASSERT_TRUE(DeleteBookPage(book, c.p)) << c.p;
        // The remaining pages plus the deleted one give the original page count for the message.
        EXPECT_EQ(pageOrder(book), c.order) << "deleting " << c.p << " of " << c.order.size() + 1;
        EXPECT_EQ(ChapterLayout(book), c.after) << "deleting " << c.p << " of " << c.order.size() + 1;
    }
}

TEST(PageOrder, DeletingOutsideTheBookChangesNothing)
{
    // With six pages the last valid index is 5, so 6 tests the first one past the end.
    for (const int p : {-1, 6, 100}) {
        TBook book;
        makeBook(book, {2, 2, 2});
        EXPECT_FALSE(DeleteBookPage(book, p));
        EXPECT_EQ(pageOrder(book), straight(6));
        EXPECT_EQ(ChapterLayout(book), QList<int>({2, 2, 2}));
    }
}

// The target is an index in the order before the move, and the page lands in front of the page
// that stood there. Moving 0 before 5 takes it out first, so it ends at index 4: {1, 2, 3, 4, 0,
// 5, 6, 7}. Chapter sizes stay fixed, so pages between the two places slide over chapter borders;
// here page 2 passes from the second chapter into the first.
TEST(PageOrder, MovingKeepsEveryChapterSize)
{
    struct Case {
        QList<int> sizes;
        int from, before;
        QList<int> order; // empty: nothing moves
    };
    const Case cases[] = {
        {{2, 4, 2}, 0, 5, {1, 2, 3, 4, 0, 5, 6, 7}},
        {{2, 4, 2}, 2, 5, {0, 1, 3, 4, 2, 5, 6, 7}},
        {{2, 4, 2}, 7, 0, {7, 0, 1, 2, 3, 4, 5, 6}},
        {{2, 4, 2}, 6, 1, {0, 6, 1, 2, 3, 4, 5, 7}},
        {{2, 4, 2}, 3, 3, {}}, // onto itself
        {{2, 4, 2}, 3, 4, {}}, // onto its right-hand neighbour: it already stands there
        {{2, 4, 2}, 3, 8, {}}, // no page there
        {{1}, 0, 0, {}},
        {{2}, 1, 0, {1, 0}},
        {{2, 1}, 2, 0, {2, 0, 1}},
        {{2, 1}, 0, 2, {1, 0, 2}},
        {{2, 2}, 0, 3, {1, 2, 0, 3}},
        {{2, 2, 1}, 4, 1, {0, 4, 1, 2, 3}},
        {{2, 4, 1}, 1, 6, {0, 2, 3, 4, 5, 1, 6}},
    };
    for (const Case& c : cases) {
        TBook book;
        makeBook(book, c.sizes);
        // The page count comes from the sizes because the order column is empty in the cases where
        // nothing moves.
        int n = 0;
        for (const int s : c.sizes)
            n += s;
        // An empty expected order stands for a refused move: the call must return false and the
        // pages must remain in their original order.
        EXPECT_EQ(MoveBookPage(book, c.from, c.before), !c.order.isEmpty()) << c.from << " before " << c.before;
        EXPECT_EQ(pageOrder(book), c.order.isEmpty() ? straight(n) : c.order) << c.from << " before " << c.before;
        EXPECT_EQ(ChapterLayout(book), c.sizes) << c.from << " before " << c.before;
    }
}

TEST(PageOrder, OnlyInnerPagesOfALandscapeBookAreSpreads)
{
    TProject project;
    makeBook(*project.book, {2, 2, 1});
    project.IsLandScape = true;
    MarkLandscapePages(project);
    QList<bool> spreads;
    for (int i = 0; i < 5; ++i)
        spreads << project.book->PageAt(i)->landscape();
    // The first and the last page of the whole book stay single. Chapter borders play no part:
    // pages 1 and 2 lie on either side of one and both are spreads.
    EXPECT_EQ(spreads, QList<bool>({false, true, true, true, false}));
    // The second pass runs on the same book, so it checks that switching the setting off clears
    // marks set earlier rather than just adding none.
    project.IsLandScape = false;
    MarkLandscapePages(project);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(project.book->PageAt(i)->landscape()) << i;
}
