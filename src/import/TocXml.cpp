/*
 * Keeps the table of contents both as an object in memory and as a file. SaveToc, LoadToc and
 * DeletePage work on the object, while MergeOutline and AddContentsEntry load, extend and save the
 * file alone, so an open object shows their entries only after LoadToc.
 */
#include "import/TocXml.h"

#include "foundation/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace leafline {

TTocXmlEx::TTocXmlEx(const QString& path) : m_path(path), m_contents(std::make_unique<Tcontent>()) { }

void TTocXmlEx::SaveToc()
{
    // Written through a temporary file and renamed over the old one.
    m_contents->SaveToFile(m_path);
}

void TTocXmlEx::LoadToc()
{
    // Loaded into a new object, so a load that throws leaves the present contents as they were.
    auto fresh = std::make_unique<Tcontent>();
    if (QFileInfo::exists(m_path))
        fresh->LoadFromFile(m_path);
    m_contents = std::move(fresh);
}

void RemapContents(Tcontent& root, const std::function<int(const Tcontent& entry)>& map)
{
    // Backwards, because DeleteItem shifts the entries behind it.
    for (int i = root.Count() - 1; i >= 0; --i) {
        Tcontent* entry = root.Entry(i);
        const int page = map(*entry);
        // After map, which thus sees the original sub-entries, and before the count below, which
        // must see only those that remain.
        RemapContents(*entry, map);
        if (page >= 0)
            entry->page = page;
        else if (entry->Count() > 0)
            entry->page = entry->Entry(0)->page(); // a heading kept for the entries below it
        else
            root.DeleteItem(i);
    }
}

void TTocXmlEx::MergeOutline(const QString& outlineFile, const QList<int>& pages, int offset)
{
    Tcontent outline;
    outline.LoadFromFile(outlineFile);

    QHash<int, int> bookPage;
    // With pages {3, 7} and offset 10, PDF page 3 becomes book page 11 and page 7 becomes 12.
    for (int i = 0; i < pages.size(); ++i)
        bookPage.insert(pages[i], offset + i + 1);
    RemapContents(outline, [&](const Tcontent& entry) { return bookPage.value(entry.page(), -1); });
    outline.SaveToFile(outlineFile);

    Tcontent toc;
    if (QFileInfo::exists(m_path))
        toc.LoadFromFile(m_path);
    for (int i = 0; i < outline.Count(); ++i) {
        Tcontent* copy = toc.AddEntry();
        copy->AssignContent(*outline.Entry(i));
    }
    toc.SaveToFile(m_path);
}

void TTocXmlEx::DeletePage(int pageNumber, int pageCount)
{
    RemapContents(*m_contents, [&](const Tcontent& entry) {
        const int page = entry.page();
        if (page < pageNumber)
            return page;
        if (page > pageNumber)
            return page - 1;
        if (entry.Count() == 0)
            return -1;
        // Deleting the last of 10 pages leaves 9, so a heading on page 10 moves to 9; in an
        // emptied book it stays at 1.
        return std::max(1, std::min(page, pageCount));
    });
    SaveToc();
}

void ResetToc(std::unique_ptr<TTocXmlEx>& toc, const QString& path)
{
    toc = std::make_unique<TTocXmlEx>(path);
    toc->SaveToc();
}

void AddContentsEntry(const QString& tocFile, const QString& title, int page)
{
    Tcontent toc;
    if (QFileInfo::exists(tocFile))
        toc.LoadFromFile(tocFile);
    Tcontent* entry = toc.AddEntry();
    entry->page = page;
    entry->title = title;
    toc.SaveToFile(tocFile);
}

} // namespace leafline
