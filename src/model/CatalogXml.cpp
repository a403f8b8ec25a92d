/*
 * Keeps a catalogue of project folders in an XML file, filters it for display and deletes projects
 * together with their folders. Open loads the file or rebuilds the entries from disk; Show and
 * ClearProjects share one matching rule, so what is cleared is chosen as it is shown. Deletions
 * and category changes are written back to the file at once.
 */
#include "model/CatalogXml.h"

#include "foundation/DamagedFile.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace leafline {

namespace {

// A path that names no real folder ("\", "/" or nothing) is never deleted.
bool isLonePath(const QString& path)
{
    const QString t = path.trimmed();
    return t.isEmpty() || t == u"\\" || t == u"/";
}

QString folderOf(const QString& path) { return QDir::fromNativeSeparators(path); }

} // namespace

// Empty parts are dropped, so "a,,b" gives two categories and an empty list gives none.
QStringList TCatalogXml::Categories() const { return CataList().split(u',', Qt::SkipEmptyParts); }

void TCatalogXml::Open(const QString& file, const QString& userDataDir, const QString& category)
{
    // A damaged catalogue is kept aside as NAME.broken (its categories can be taken from
    // there) and rebuilt from the folders.
    if (QFileInfo::exists(file) && !SetAsideIfDamaged(file)) {
        try {
            LoadFromFile(file);
            return;
        } catch (const LeaflineError& e) {
            LogMessage(QStringLiteral("Project catalogue rebuilt: ") + e.message());
            // A load that failed part way may have left entries behind.
            ClearItems();
            SetAsideDamaged(file, e.message());
        }
    }
    Rebuild(userDataDir, category);
    SaveToFile(file);
}

// Expects two folder levels, sort and then project. A folder photo/trip is listed only if it holds
// trip.jpg; its entry then gets the sort photo and the text trip. Every rebuilt entry gets the
// same category.
void TCatalogXml::Rebuild(const QString& userDataDir, const QString& category)
{
    ClearItems();
    QStringList sorts;
    ListSubfolders(userDataDir, sorts);
    int id = 0;
    for (const QString& sort : sorts) {
        const QString sortFolder = QDir(userDataDir).filePath(sort);
        QStringList projects;
        ListSubfolders(sortFolder, projects);
        for (const QString& project : projects) {
            const QString folder = QDir(sortFolder).filePath(project) + u'/';
            const QString picture = folder + project + QStringLiteral(".jpg");
            if (!QFileInfo::exists(picture))
                continue;
            TCatalogXmlItem* entry = AddEntry();
            // Counted up only for listed projects, so skipped folders leave no gaps in the
            // numbers.
            entry->ID = id++;
            entry->Sort = sort;
            entry->Catalog = category;
            entry->Path = QDir::toNativeSeparators(folder);
            entry->ImagePath = QDir::toNativeSeparators(picture);
            entry->Text = project;
        }
    }
}

// "all" is a wildcard only as the requested category, and the sort must still match. Letter case
// is ignored in both.
bool TCatalogXml::matches(const TCatalogXmlItem& entry, const QString& sort, const QString& category) const
{
    if (entry.Sort().compare(sort, Qt::CaseInsensitive) != 0)
        return false;
    return category.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0 ||
           entry.Catalog().compare(category, Qt::CaseInsensitive) == 0;
}

QList<CatalogShelfItem> TCatalogXml::Show(const QString& sort, const QString& category) const
{
    QList<CatalogShelfItem> shown;
    for (int i = 0; i < Count(); ++i) {
        const TCatalogXmlItem* entry = Entry(i);
        if (matches(*entry, sort, category))
            shown.append({entry->ImagePath(), entry->ID()});
    }
    return shown;
}

// Handles at most one entry, the first with exactly this image path and a usable folder path. The
// question is asked only if the folder exists; a missing folder or a refusal leaves the entry in
// place and returns false.
bool TCatalogXml::DeleteProject(const QString& imagePath, const CatalogQuestion& ask)
{
    bool removed = false;
    for (int i = 0; i < Count(); ++i) {
        const TCatalogXmlItem* entry = Entry(i);
        if (entry->ImagePath() != imagePath || isLonePath(entry->Path()))
            continue;
        const QString folder = folderOf(entry->Path());
        if (QFileInfo(folder).isDir() && ask(GetConstText(QStringLiteral("LANG_DELETE_PROJECT")) + entry->Text())) {
            LogMessage(QStringLiteral("Del folder: ") + entry->Path());
            DeleteFolder(folder);
            DeleteItem(i);
            removed = true;
        }
        // Leaving the loop here also means that the index shift after DeleteItem does no harm.
        break;
    }
    saveNow();
    return removed;
}

// One question covers the whole selection, and none is asked when nothing matches. Entries whose
// folder is missing stay in the catalogue and are not counted.
int TCatalogXml::ClearProjects(const QString& sort, const QString& category, const CatalogQuestion& ask)
{
    if (Show(sort, category).isEmpty() || !ask(GetConstText(QStringLiteral("LANG_CLEAR_PROJECT"))))
        return 0;
    int removed = 0;
    // Runs backwards because deleting an entry moves the later ones down; going forwards would
    // skip the entry after each deletion.
    for (int i = Count() - 1; i >= 0; --i) {
        const TCatalogXmlItem* entry = Entry(i);
        if (!matches(*entry, sort, category) || isLonePath(entry->Path()))
            continue;
        const QString folder = folderOf(entry->Path());
        if (!QFileInfo(folder).isDir())
            continue;
        LogMessage(QStringLiteral("Del folder: ") + entry->Path());
        DeleteFolder(folder);
        DeleteItem(i);
        ++removed;
    }
    saveNow();
    return removed;
}

void TCatalogXml::SaveCategories(const QStringList& categories)
{
    CataList = categories.join(u',');
    saveNow();
}

// Removes the old file before writing the catalogue anew; a catalogue without a file name is left
// alone.
void TCatalogXml::Close()
{
    if (FileName().isEmpty())
        return;
    QFile::remove(FileName());
    SaveToFile(FileName());
}

// Changes only the caller's list; SaveCategories stores it. Names are trimmed and lower-cased, so
// " Travel " is added as "travel" and refused if "TRAVEL" is already there.
bool TCatalogXml::AddCategory(QStringList& categories, const QString& typed)
{
    const QString name = typed.trimmed().toLower();
    if (name.isEmpty())
        return false;
    for (const QString& existing : categories) {
        if (existing.toLower() == name)
            return false;
    }
    categories << name;
    return true;
}

// Without a file name, changes stay in memory only.
void TCatalogXml::saveNow()
{
    if (!FileName().isEmpty())
        SaveToFile(FileName());
}

} // namespace leafline
