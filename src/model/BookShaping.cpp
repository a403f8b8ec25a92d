/*
 * Shapes a book around its imported pages: opens chapters as pages arrive, evens out the back
 * chapter, and sets sizes, turning and stiffness. The functions share no state of their own; they
 * read the project's settings and write the results into its book, chapters and pages. On a first
 * import the sizing must come before FinishImportedBook, because chapter sizes are taken from the
 * project's cover and page sizes that it scales.
 */
#include "model/BookShaping.h"

#include "model/BookCheck.h"
#include "model/MainProject.h"

#include <cmath>

#include <algorithm>

namespace leafline {

// At most one chapter is added per call, so the call belongs before each page, in page order. With
// h counted from 0, pages 0 and 1 stay in the first chapter, page 2 opens the second and page 4
// the third. c matters only while the book has no chapter.
void AddChaptersFor(TBook& book, int c, int h)
{
    const int chapters = book.Count();
    if (chapters >= 3)
        return;
    // The cover chapter with the first page, the inner chapter from the second page on, the
    // back chapter from the fourth.
    const bool wanted = (chapters == 0 && c == 0) || (h > 1 && chapters == 1) || (h > 3 && chapters == 2);
    if (wanted)
        book.AddChapter();
}

void RebalanceChapters(TBook& book)
{
    if (book.Count() != 3)
        return;
    Tchapter* inner = book.Chapter(1);
    Tchapter* back = book.Chapter(2);
    // Parity is taken over both chapters together: 4 inner and 4 back pages make 8, so two stay
    // and two move; 5 and 4 make 9, so one stays and three move.
    const int keep = (inner->Count() + back->Count()) % 2 == 0 ? 2 : 1;
    while (back->Count() > keep)
        inner->AddItem(back->ExtractItem(0));
}

// Only one side is matched; the other follows the picture's proportions and may exceed the page. A
// picture of 800 x 600 on a 400 x 500 page becomes 400 x 300. A square counts as tall and takes
// the page height.
QSize FitElementToChapter(QSize element, QSize chapterPage)
{
    const int w = element.width();
    const int h = element.height();
    if (h == 0)
        return {w, 0};
    if (w > h)
        return {chapterPage.width(), RoundHalfEven(double(h) * chapterPage.width() / w)};
    return {RoundHalfEven(double(w) * chapterPage.height() / h), chapterPage.height()};
}

void FitElementToChapter(Tpage& page, QSize chapterPage)
{
    if (page.Count() == 0)
        return;
    TBaseElem* element = page.Element(0);
    const QSize fitted = FitElementToChapter(QSize(element->width(), element->height()), chapterPage);
    element->width = fitted.width();
    element->height = fitted.height();
}

void SetChapterSizes(TProject& project)
{
    TBook& book = *project.book;
    const int chapters = book.Count();
    for (int j = 0; j < chapters; ++j) {
        Tchapter* chapter = book.Chapter(j);
        // Chapters 0 and 2 of a three-chapter book are covers, and chapter 1 is inner. With one or
        // two chapters, all get the cover size.
        const bool inner = j % 2 == 1 && chapters > 2;
        chapter->pagewidth = inner ? project.PageWidth() : project.CoverWidth();
        chapter->pageheight = inner ? project.PageHeight() : project.CoverHeight();
        const QSize size(chapter->pagewidth(), chapter->pageheight());
        for (int i = 0; i < chapter->Count(); ++i)
            FitElementToChapter(*chapter->Page(i), size);
    }
}

void ApplyTurningRules(TProject& project)
{
    TBook& book = *project.book;
    const int chapters = book.Count();
    for (int j = 0; j < chapters; ++j) {
        Tchapter* chapter = book.Chapter(j);
        for (int i = 0; i < chapter->Count(); ++i) {
            Tpage* page = chapter->Page(i);
            // An open book (2) keeps its second cover page and its back chapter from turning;
            // later cover pages keep what they had.
            if (project.IsOpenBook() == 2 && j == 0 && i > 1)
                continue;
            // The j > 0 test keeps a book with a single chapter from being treated as its own back
            // cover; there only page 1 is fixed.
            const bool fixed = project.IsOpenBook() == 2 && ((j == 0 && i == 1) || (j > 0 && j == chapters - 1));
            page->turningenabled = !fixed;
        }
    }
}

void ApplyStiffness(TProject& project)
{
    TBook& book = *project.book;
    const int chapters = book.Count();
    for (int j = 0; j < chapters; ++j) {
        Tchapter* chapter = book.Chapter(j);
        const bool cover = j == 0 || j == chapters - 1;
        for (int i = 0; i < chapter->Count(); ++i)
            chapter->Page(i)->stiff = cover ? project.IsHardCover() : project.IsHardPage();
    }
}

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

void FinishImportedBook(TProject& project)
{
    SetChapterSizes(project);
    ApplyTurningRules(project);
}

void SizeBookForFirstImport(TProject& project, const std::function<QSize()>& sourceSize)
{
    TBook& book = *project.book;
    book.pagewidth = project.CoverWidth();
    book.pageheight = project.CoverHeight();
    // One missing cover side is enough to replace both, and the page size with them.
    if (project.CoverWidth() == 0 || project.CoverHeight() == 0) {
        QSize size = sourceSize ? sourceSize() : QSize(0, 0);
        // Raises negative sides, as in an invalid QSize of -1 x -1, to 0.
        size = size.expandedTo(QSize(0, 0));
        book.pagewidth = size.width();
        book.pageheight = size.height();
        project.PageWidth = size.width();
        project.PageHeight = size.height();
        project.CoverWidth = size.width();
        project.CoverHeight = size.height();
    }
    // Width and height grow independently, so the book may take its width from the page and its
    // height from the cover.
    if (project.CoverWidth() < project.PageWidth())
        book.pagewidth = project.PageWidth();
    if (project.CoverHeight() < project.PageHeight())
        book.pageheight = project.PageHeight();

    const int longer = std::max(book.pagewidth(), book.pageheight());
    // A book of 800 x 1000 gives s = 1.6 and becomes 1280 x 1600. A zero side gives s = 0, which
    // avoids dividing by zero and makes the book and page sizes 0.
    const double s = book.pagewidth() == 0 || book.pageheight() == 0 ? 0.0 : 1600.0 / longer;
    book.pagewidth = RoundHalfEven(book.pagewidth() * s);
    book.pageheight = RoundHalfEven(book.pageheight() * s);
    book.abc = BookCheckValue(book.pagewidth(), book.pageheight());

    // The project's cover size is still unscaled here; it is fitted to the scaled book, while the
    // page size is multiplied by s.
    const QSize cover = FitElementToChapter(QSize(project.CoverWidth(), project.CoverHeight()),
                                            QSize(book.pagewidth(), book.pageheight()));
    project.CoverWidth = cover.width();
    project.CoverHeight = cover.height();
    project.PageWidth = RoundHalfEven(s * project.PageWidth());
    project.PageHeight = RoundHalfEven(s * project.PageHeight());
}

} // namespace leafline
