#pragma once
// How imported pages are arranged in a book: the chapters (front cover, inner pages, back
// cover), the book's size on the first import, the fit of each page's picture to its
// chapter, and which pages turn and which are stiff.
#include <QSize>
#include <functional>

namespace leafline {

class TBook;
class TProject;
class Tpage;

// Before the page with 0-based book index h is added by an import that found c pages in the
// book: adds the chapter that page opens (front cover, inner pages, back cover; at most three).
void AddChaptersFor(TBook& book, int c, int h);

// With exactly three chapters: moves pages from the front of the back cover to the end of the
// inner pages until the back cover keeps two pages (inner pages and back cover together even)
// or one (odd). Page order never changes.
void RebalanceChapters(TBook& book);

// The picture size w x h fitted to a chapter page W x H by its orientation: a wider-than-tall
// picture takes the width W, any other the height H; a height of 0 keeps the width.
QSize FitElementToChapter(QSize element, QSize chapterPage);
// Applies the rule to the first element of page (nothing for a page without elements).
void FitElementToChapter(Tpage& page, QSize chapterPage);

// Every chapter's page size (the odd chapters of a book with more than two: the project's
// page size; the others: its cover size), and every page's picture fitted to it.
void SetChapterSizes(TProject& project);

// Which pages can be turned: all of them, except with an open book (IsOpenBook 2), where
// the inside front cover and the pages of the last chapter cannot.
void ApplyTurningRules(TProject& project);

// First and last chapter: IsHardCover; the others: IsHardPage.
void ApplyStiffness(TProject& project);

// Rounds half to even, as the import dialog does with decimal page sizes.
int RoundHalfEven(double value);

// Chapter sizes, fits and turning rules: the end of every import, also after a stop.
void FinishImportedBook(TProject& project);

// Sizes the book on the first import: the book page takes the project's cover size (or
// sourceSize() when the project has none yet, which then also becomes the project's page and
// cover size), grows to the page size where that is larger, and is scaled so that its longer
// side is 1600; the check value follows the new size; cover and page sizes are scaled along.
void SizeBookForFirstImport(TProject& project, const std::function<QSize()>& sourceSize);

} // namespace leafline
