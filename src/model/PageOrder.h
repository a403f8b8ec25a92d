#pragma once
// Where the pages of a book stand and how the page list reorders them: the place of a page
// counted through all chapters, deleting a page with the chapters regrouped, and moving a
// page in front of another with every chapter keeping its size.
#include <QList>

namespace leafline {

class TBook;
class TProject;

// A page's chapter and its index inside that chapter.
struct PagePlace {
    int chapter = -1;
    int index = -1;
    friend bool operator==(const PagePlace&, const PagePlace&) = default;
};

// The place of the page at book position p (0-based) in a book of n pages shaped as an import
// shapes it: a front cover of two pages, the inner pages, a back cover of two pages (one when n
// is odd). With L = n + (n mod 2) - 2, the first page of the back cover: p < L lies in the first
// chapter (p <= 1) or in the second (at p - 2); p >= L in the last chapter at p - L. Books of one
// or two pages have one chapter, books of three or four two. {-1, -1} outside the book.
PagePlace ImportedPagePlace(int p, int n);

// The chapter sizes of an n-page book shaped as an import shapes it ({2, 2, 2} for six pages,
// {2, 4, 1} for seven, {2, 1} for three, {n} up to two).
QList<int> ImportedChapterSizes(int n);

// The place of book position p in a book whose chapters hold sizes pages; {-1, -1} outside.
PagePlace PlaceIn(const QList<int>& sizes, int p);

// The chapter sizes after one page of a book with chapter sizes `sizes` was deleted, one entry
// per chapter (0 for a chapter that is to go): the front cover keeps up to two pages, the back
// cover two (one for an odd count), the inner pages take the rest; a book of two pages or less
// keeps one chapter. A book of more or fewer than three chapters keeps its cover sizes where it
// can and gives the rest to the chapters between them.
QList<int> SizesAfterDelete(const QList<int>& sizes);

// The new page order after the page at `from` is dropped in front of the page at `before`,
// as the old positions in their new order; empty when nothing moves (a position outside the
// book, before == from or before == from + 1).
QList<int> OrderAfterMove(int count, int from, int before);

// Deletes the page at book position p, frees it (its files stay), regroups the rest by
// SizesAfterDelete and removes the chapters left empty. False when p is not a page of book.
bool DeleteBookPage(TBook& book, int p);

// Moves the page at `from` in front of the page at `before`; every chapter keeps its number of
// pages (pages cross the chapter borders in between). False when nothing moved.
bool MoveBookPage(TBook& book, int from, int before);

// Landscape marking: every page but the first and the last is a spread page exactly when the
// project is in landscape mode.
void MarkLandscapePages(TProject& project);

} // namespace leafline
