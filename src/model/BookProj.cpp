/*
 * Implements what the node classes need beyond their declared fields. A page's element name
 * follows its landscape flag, a chapter reorders its pages by copying and deleting, and a book
 * finds pages by walking its chapters in order. Nothing is cached, so page counts and positions
 * reflect the current lists.
 */
#include "model/BookProj.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace leafline {

void Tpage::PropertyAssigned(PropertyBase& field, bool changed)
{
    // An empty ElementName makes the writer derive the name from the class, which gives page for a
    // Tpage.
    if (&field == &landscape)
        ElementName = landscape() ? QStringLiteral("spreadpage") : QString();
    TBaseObjList::PropertyAssigned(field, changed);
}

Tspreadpage::Tspreadpage(TBaseObj* parent) : Tpage(parent) { ElementName = QStringLiteral("spreadpage"); }

namespace {

std::optional<int> pageIndex(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Numbers in numeric order; entries that are not numbers compared as text.
bool selectionLess(const QString& a, const QString& b)
{
    const auto x = pageIndex(a);
    const auto y = pageIndex(b);
    if (x && y)
        return *x < *y;
    return a < b;
}

} // namespace

void Tchapter::MovePages(const QStringList& selection, int target)
{
    QStringList sorted = selection;
    std::stable_sort(sorted.begin(), sorted.end(), selectionLess);
    std::vector<int> indexes;
    for (const QString& entry : sorted) {
        const auto i = pageIndex(entry);
        if (i && *i >= 0 && *i < Count() && std::find(indexes.begin(), indexes.end(), *i) == indexes.end())
            indexes.push_back(*i);
    }
    if (indexes.empty())
        return;
    target = std::clamp(target, 0, Count());

    std::vector<std::unique_ptr<TBaseObj>> copies;
    for (int i : indexes) {
        const TBaseObj* page = Items(i);
        // The factory of the page's own class keeps a Tspreadpage a Tspreadpage in the copy.
        std::unique_ptr<TBaseObj> copy(page->classInfo().factory()(this));
        copy->AssignContent(*page);
        copies.push_back(std::move(copy));
    }
    int at = target;
    for (auto& copy : copies) {
        if (InsertItem(at, copy.get())) {
            (void)copy.release(); // the list owns it now
            ++at;
        }
    }
    const int moved = static_cast<int>(indexes.size());
    // Deleting from the highest index down keeps the lower ones valid; originals at or after
    // target have shifted by moved. With five pages, selection 1 and 3 and target 2, the copies
    // land at 2 and 3, then 5 and 1 are deleted, leaving 0, 1, 3, 2, 4.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        DeleteItem(*it < target ? *it : *it + moved);
}

TBook::TBook(TBaseObj* parent) : TBaseProj(parent)
{
    TAsulbox* box = background->AddBox();
    box->anchors = QStringLiteral("0,0,ph,pw");
}

int TBook::PageCount() const
{
    int total = 0;
    for (int i = 0; i < Count(); ++i)
        total += Chapter(i)->Count();
    return total;
}

Tpage* TBook::PageAt(int position) const
{
    if (position < 0)
        return nullptr;
    for (int i = 0; i < Count(); ++i) {
        const Tchapter* chapter = Chapter(i);
        if (position < chapter->Count())
            return chapter->Page(position);
        // With chapters of 3 and 4 pages, position 5 becomes 2 in the second.
        position -= chapter->Count();
    }
    return nullptr;
}

} // namespace leafline
