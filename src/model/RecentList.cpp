/*
 * Keeps a newest-first list of paths in an XML file. Both file functions work the same way: they
 * load the file into a fresh TTextXml, change it in memory and write the whole list back. A
 * missing or damaged file gives an empty list, so the save that follows creates the file anew.
 */
#include "model/RecentList.h"

#include "foundation/DamagedFile.h"
#include "foundation/Errors.h"

#include <QFileInfo>

namespace leafline {

namespace {

// A damaged list is kept aside as NAME.broken and the list starts empty.
void loadIfPresent(TTextXml& list, const QString& file)
{
    if (!QFileInfo::exists(file) || SetAsideIfDamaged(file))
        return;
    try {
        list.LoadFromFile(file);
    } catch (const LeaflineError& e) {
        list.ClearItems();
        SetAsideDamaged(file, e.message());
    }
}

} // namespace

TTextXmlItem* TTextXml::AddEntry(const QString& text, const QString& path)
{
    TTextXmlItem* entry = AddNew<TTextXmlItem>();
    entry->Text = text;
    entry->Path = path;
    return entry;
}

void TTextXml::AddRecent(const QString& path)
{
    auto* entry = new TTextXmlItem(this);
    entry->Text = QFileInfo(path).completeBaseName();
    entry->Path = path;
    InsertItem(0, entry);
    // One insertion calls for one deletion: 5 entries become 6, and the last one goes.
    if (Count() > MaxEntries)
        DeleteItem(Count() - 1);
}

void TTextXml::Prune()
{
    // Runs backwards because a deletion shifts the later entries down, which would make a forward
    // loop skip one.
    for (int i = Count() - 1; i >= 0; --i) {
        if (!QFileInfo::exists(Entry(i)->Path()))
            DeleteItem(i);
    }
    if (Count() == 0)
        return;
    const QString first = Entry(0)->Path();
    for (int i = Count() - 1; i >= 1; --i) {
        if (Entry(i)->Path() == first)
            DeleteItem(i);
    }
}

void AddRecentFile(const QString& listFile, const QString& path)
{
    TTextXml list;
    loadIfPresent(list, listFile);
    list.AddRecent(path);
    list.SaveToFile(listFile);
}

void PruneRecentFile(const QString& listFile)
{
    TTextXml list;
    loadIfPresent(list, listFile);
    list.Prune();
    list.SaveToFile(listFile);
}

} // namespace leafline
