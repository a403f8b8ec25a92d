// Chapters, book size, fits, turning and stiffness of imported pages.
#include "model/BookShaping.h"
#include "model/BookCheck.h"
#include "model/MainProject.h"
#include "support/TestEnv.h"

#include "import/ImportTestSupport.h"

using namespace leafline;
using namespace leafline::test;

namespace {

// Adds pages the way an import does: chapters first, then the page at the end of the last one.
void addImportedPages(TBook& book, int count)
{
    // The page count from before the import stays fixed during the loop, while the second number
    // passed on is the index of the page about to be added. The chapter must exist before its page
    // does, and rebalancing comes once all pages are in.
    const int before = book.PageCount();
    for (int k = 0; k < count; ++k) {
        AddChaptersFor(book, before, before + k);
        Tpage* page = book.Chapter(book.Count() - 1)->AddPage();
        // The image gives each page an Element(0), which later tests use for captions and sizes.
        page->AddNew<Timg>();
    }
    RebalanceChapters(book);
}

// One flag per page in reading order, across chapter borders.
QList<bool> turning(const TBook& book)
{
    QList<bool> out;
    for (int i = 0; i < book.PageCount(); ++i)
        out << book.PageAt(i)->turningenabled();
    return out;
}

} // namespace

TEST(BookShaping, ImportedPagesFormCoverInnerPagesAndBackCover)
{
    struct Case {
        QList<int> imports;
        QList<int> chapters;
    };
    // The first chapter takes two pages, the last one or two, and those between an even number: 7
    // pages give 2, 4, 1 and 8 give 2, 4, 2. Imports in several steps must end like a single one,
    // so 5 and then 1 give the same as 6. After 7 and 3 the old back cover page has moved into the
    // inner chapter: 2, 6, 2.
    const Case cases[] = {
        {{1}, {1}},          {{2}, {2}},          {{3}, {2, 1}},    {{4}, {2, 2}},
        {{5}, {2, 2, 1}},    {{6}, {2, 2, 2}},    {{7}, {2, 4, 1}}, {{8}, {2, 4, 2}},
        {{7, 3}, {2, 6, 2}}, {{5, 1}, {2, 2, 2}}, {{2, 1}, {2, 1}}, {{3, 2}, {2, 2, 1}},
    };
    for (const Case& c : cases) {
        TBook book;
        for (int n : c.imports)
            addImportedPages(book, n);
        EXPECT_EQ(ChapterLayout(book), c.chapters) << "imports " << c.imports.size() << " first " << c.imports.first();
    }
}

TEST(BookShaping, RebalancingKeepsThePageOrder)
{
    TBook book;
    addImportedPages(book, 7);
    // The captions record the order before the second import, which moves pages between chapters.
    for (int i = 0; i < book.PageCount(); ++i)
        book.PageAt(i)->Element(0)->caption = QString::number(i);
    addImportedPages(book, 3);
    ASSERT_EQ(book.PageCount(), 10);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(book.PageAt(i)->Element(0)->caption(), QString::number(i));
    // Ten pages are laid out as 2, 6, 2, so the last page is the second one of chapter 2.
    EXPECT_EQ(book.Chapter(2)->Page(1), book.PageAt(9));
}

TEST(BookShaping, ElementsFitTheirChapterByOrientation)
{
    struct Case {
        QSize element, chapter, fitted;
    };
    const Case cases[] = {
        {{612, 792}, {1236, 1600}, {1236, 1600}}, // taller than wide: takes the height
        {{800, 600}, {1600, 1200}, {1600, 1200}}, // wider than tall: takes the width
        {{500, 500}, {1000, 1400}, {1400, 1400}}, // square: height H
        {{640, 0}, {1000, 1400}, {640, 0}},       // no height: width kept
        {{3, 2}, {5, 9}, {5, 3}},                 // 2 * 5 / 3 = 3.33
        {{2, 4}, {9, 5}, {2, 5}},                 // 2 * 5 / 4 = 2.5: ties to even
    };
    // One side takes the chapter's size and the other follows in proportion: 612 * 1600 / 792 =
    // 1236.4 gives 1236. Just one side is matched, so the result may exceed the chapter, as the
    // square one does with 1400 in a width of 1000.
    for (const Case& c : cases)
        EXPECT_EQ(FitElementToChapter(c.element, c.chapter), c.fitted)
            << c.element.width() << "x" << c.element.height();
}

TEST(BookShaping, FirstImportScalesTheBookToSixteenHundred)
{
    struct Case {
        QSize cover, page, source;
        QSize book, projectCover, projectPage;
    };
    // The longer side of the book becomes 1600. For a 500 x 700 cover with 600 x 700 pages the
    // book is 600 * 1600 / 700 = 1371 wide and the cover 500 * 1600 / 700 = 1143.
    const Case cases[] = {
        // The dialog gave the first page's size as cover and page size.
        {{612, 792}, {612, 792}, {}, {1236, 1600}, {1236, 1600}, {1236, 1600}},
        // No size yet: the source's first page decides.
        {{0, 0}, {0, 0}, {612, 792}, {1236, 1600}, {1236, 1600}, {1236, 1600}},
        // Landscape pictures.
        {{0, 0}, {0, 0}, {1200, 900}, {1600, 1200}, {1600, 1200}, {1600, 1200}},
        // Pages larger than the cover widen the book; the cover is fitted into it.
        {{500, 700}, {600, 700}, {0, 0}, {1371, 1600}, {1143, 1600}, {1371, 1600}},
        // Nothing known at all.
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        TProject project;
        project.CoverWidth = c.cover.width();
        project.CoverHeight = c.cover.height();
        project.PageWidth = c.page.width();
        project.PageHeight = c.page.height();
        // The source's size is passed as a function, and it decides when the project has no size
        // of its own.
        SizeBookForFirstImport(project, [&] { return c.source; });
        const QSize book(project.book->pagewidth(), project.book->pageheight());
        EXPECT_EQ(book, c.book);
        EXPECT_EQ(QSize(project.CoverWidth(), project.CoverHeight()), c.projectCover);
        EXPECT_EQ(QSize(project.PageWidth(), project.PageHeight()), c.projectPage);
        // The check value has to match the final size of the book, including the case where the
        // size stays 0 x 0.
        EXPECT_EQ(project.book->abc(), BookCheckValue(c.book.width(), c.book.height()));
    }
}

TEST(BookShaping, ChapterSizesFollowCoverAndInnerPages)
{
    TProject project;
    project.CoverWidth = 1200;
    project.CoverHeight = 1600;
    project.PageWidth = 1100;
    project.PageHeight = 1500;
    TBook& book = *project.book;
    // Five pages form chapters of 2, 2 and 1, so page 2 is the first inner page, and the first and
    // last chapters take the cover size.
    addImportedPages(book, 5);
    for (int i = 0; i < 5; ++i) {
        book.PageAt(i)->Element(0)->width = 612;
        book.PageAt(i)->Element(0)->height = 792;
    }
    // The elements need their sizes before this call, because it scales them to the chapters as
    // well.
    SetChapterSizes(project);
    EXPECT_EQ(book.Chapter(0)->pagewidth(), 1200);
    EXPECT_EQ(book.Chapter(1)->pagewidth(), 1100);
    EXPECT_EQ(book.Chapter(2)->pageheight(), 1600);
    EXPECT_EQ(book.PageAt(0)->Element(0)->height(), 1600);
    EXPECT_EQ(book.PageAt(2)->Element(0)->height(), 1500);
    EXPECT_EQ(book.PageAt(2)->Element(0)->width(), 1159); // 612 * 1500 / 792 = 1159.09

    // Two chapters: both are cover-sized.
    TProject two;
    two.CoverWidth = 900;
    two.PageWidth = 800;
    // Three pages form chapters of 2 and 1, so no inner chapter is left to take the page width of
    // 800.
    addImportedPages(*two.book, 3);
    SetChapterSizes(two);
    EXPECT_EQ(two.book->Chapter(1)->pagewidth(), 900);
}

TEST(BookShaping, TurningRulesOfAnOpenBookAndStiffness)
{
    TProject project;
    addImportedPages(*project.book, 7); // 2, 4, 1
    project.IsOpenBook = 2;
    ApplyTurningRules(project);
    // Value 2 blocks turning on the second page and on the last one, indexes 1 and 6 here.
    EXPECT_EQ(turning(*project.book), QList<bool>({true, false, true, true, true, true, false}));
    project.IsOpenBook = 1;
    // The rules are applied again to the same book, so pages blocked before must be set back to
    // true, not merely left alone.
    ApplyTurningRules(project);
    EXPECT_EQ(turning(*project.book), QList<bool>(7, true));

    project.IsHardCover = true;
    project.IsHardPage = false;
    ApplyStiffness(project);
    QList<bool> stiff;
    for (int i = 0; i < 7; ++i)
        stiff << project.book->PageAt(i)->stiff();
    // The cover setting reaches both pages of the first chapter and the single page of the last;
    // the four inner pages follow IsHardPage.
    EXPECT_EQ(stiff, QList<bool>({true, true, false, false, false, false, true}));
}
