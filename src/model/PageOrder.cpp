/*
 * Computes page places and chapter sizes as plain numbers first, then applies them to a book.
 * Deleting and moving share one path: read the chapter sizes, take every page out into one flat
 * list, change that list, and deal it back by sizes. The sizes must be read before the pages are
 * taken out, because that empties the chapters.
 */
#include "model/PageOrder.h"

#include "model/MainProject.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace leafline {

PagePlace ImportedPagePlace(int p, int n)
{
    if (p < 0 || p >= n)
        return {};
    // Index of the first back cover page: 6 for n = 7, so p = 6 gives {2, 0} and p = 5 gives {1,
    // 3}. For n of 1 or 2 it is 0, which puts all pages in the single chapter.
    const int back = n + (n % 2) - 2;
    if (p >= back) {
        const int lastChapter = n <= 2 ? 0 : (n <= 4 ? 1 : 2);
        return {lastChapter, p - back};
    }
    return p <= 1 ? PagePlace{0, p} : PagePlace{1, p - 2};
}

QList<int> ImportedChapterSizes(int n)
{
    if (n <= 2)
        return {std::max(n, 0)};
    // Here back is a number of pages, not a position: 1 for odd n, 2 for even.
    const int back = 2 - n % 2;
    if (n <= 4)
        return {2, n - 2};
    return {2, n - 2 - back, back};
}

PagePlace PlaceIn(const QList<int>& sizes, int p)
{
    if (p < 0)
        return {};
    for (int c = 0; c < sizes.size(); ++c) {
        if (p < sizes[c])
            return {c, p};
        // p becomes relative to the next chapter: with sizes {2, 4, 1}, p = 5 turns into 3 and
        // gives {1, 3}. Empty chapters are passed over.
        p -= sizes[c];
    }
    return {};
}

QList<int> SizesAfterDelete(const QList<int>& sizes)
{
    // Starting at -1 already counts the deleted page out.
    int n = -1;
    for (const int s : sizes)
        n += s;
    const int k = static_cast<int>(sizes.size());
    if (k == 0 || n < 0)
        return sizes;
    QList<int> out(k, 0);
    const int front = std::min(2, n);
    if (k == 1 || n <= 2) {
        out[0] = n;
        return out;
    }
    out[0] = front;
    if (k == 2) {
        out[1] = n - front;
        return out;
    }
    // {2, 4, 1} leaves n = 6 and becomes {2, 2, 2}; {2, 2, 1} leaves 4 and becomes {2, 0, 2},
    // whose empty middle DeleteBookPage removes. With more than three chapters, those between the
    // second and the last get 0.
    const int back = std::min(n - front, 2 - n % 2);
    out[k - 1] = back;
    out[1] = n - front - back;
    return out;
}

QList<int> OrderAfterMove(int count, int from, int before)
{
    if (count <= 0 || from < 0 || from >= count || before < 0 || before >= count || before == from ||
        before == from + 1)
        return {};
    QList<int> order;
    order.reserve(count);
    for (int i = 0; i < count; ++i)
        if (i != from)
            order << i;
    // Taking out from shifts later positions down by one: for count 5, from 1, before 4, the page
    // goes in at 3, giving 0 2 3 1 4.
    const int at = before > from ? before - 1 : before;
    order.insert(at, from);
    return order;
}

namespace {

// Takes every page out of book, in book order; the caller owns them.
std::vector<std::unique_ptr<Tpage>> takePages(TBook& book)
{
    std::vector<std::unique_ptr<Tpage>> pages;
    for (int c = 0; c < book.Count(); ++c) {
        Tchapter* chapter = book.Chapter(c);
        while (chapter->Count() > 0)
            pages.emplace_back(static_cast<Tpage*>(chapter->ExtractItem(0)));
    }
    return pages;
}

// Deals pages out to the chapters by sizes, in order.
void dealPages(TBook& book, std::vector<std::unique_ptr<Tpage>>& pages, const QList<int>& sizes)
{
    std::size_t next = 0;
    for (int c = 0; c < book.Count() && c < sizes.size(); ++c) {
        Tchapter* chapter = book.Chapter(c);
        // release() hands ownership to the chapter, so the list must not free the page as well.
        for (int i = 0; i < sizes[c] && next < pages.size(); ++i)
            chapter->InsertPage(chapter->Count(), pages[next++].release());
    }
    // Whatever the sizes missed stays in the last chapter rather than being lost.
    while (next < pages.size() && book.Count() > 0)
        book.Chapter(book.Count() - 1)->InsertPage(book.Chapter(book.Count() - 1)->Count(), pages[next++].release());
}

QList<int> chapterSizes(const TBook& book)
{
    QList<int> sizes;
    for (int c = 0; c < book.Count(); ++c)
        sizes << book.Chapter(c)->Count();
    return sizes;
}

} // namespace

bool DeleteBookPage(TBook& book, int p)
{
    const QList<int> before = chapterSizes(book);
    // Also guards the erase below, which needs a valid position.
    if (PlaceIn(before, p).chapter < 0)
        return false;
    const QList<int> after = SizesAfterDelete(before);
    auto pages = takePages(book);
    // Erasing the owning pointer frees the page.
    pages.erase(pages.begin() + p);
    dealPages(book, pages, after);
    // Chapters left empty go; the book keeps at least its first.
    for (int c = book.Count() - 1; c > 0; --c)
        if (book.Chapter(c)->Count() == 0)
            book.DeleteItem(c);
    return true;
}

bool MoveBookPage(TBook& book, int from, int before)
{
    const QList<int> sizes = chapterSizes(book);
    const QList<int> order = OrderAfterMove(book.PageCount(), from, before);
    if (order.isEmpty())
        return false;
    auto pages = takePages(book);
    std::vector<std::unique_ptr<Tpage>> moved;
    moved.reserve(pages.size());
    // The order holds each old position once, so no page is moved from twice.
    for (const int i : order)
        moved.push_back(std::move(pages[static_cast<std::size_t>(i)]));
    dealPages(book, moved, sizes);
    return true;
}

void MarkLandscapePages(TProject& project)
{
    TBook& book = *project.book;
    const int last = book.PageCount() - 1;
    // Counts through all chapters, since the first and last page are those of the book, not of a
    // chapter. DeleteBookPage and MoveBookPage do not call this function, so the caller runs it
    // after them.
    int i = 0;
    for (int c = 0; c < book.Count(); ++c) {
        Tchapter* chapter = book.Chapter(c);
        for (int p = 0; p < chapter->Count(); ++p, ++i)
            chapter->Page(p)->landscape = project.IsLandScape() && i != 0 && i != last;
    }
}

} // namespace leafline
