/*
 * Builds the templates catalogue and keeps the order of template categories and the use counts.
 * BuildProgramTemplatesCatalogue merges the installation's files first and the per-user packages
 * second, and FindTemplate returns the first match, so an installed template wins over a package's
 * template of the same category and name. A catalogue file that cannot be loaded is logged and
 * skipped, so the others still load. TOrders and TRecents are separate lists with files of their
 * own.
 */
#include "model/TemplateXml.h"

#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/ZipArchive.h"

#include <QDir>
#include <QFileInfo>

namespace leafline {

TTemplate* TTemplatesData::FindTemplate(const QString& category, const QString& value) const
{
    for (int i = 0; i < Count(); ++i) {
        TTemplate* t = Template(i);
        if (t->category().compare(category, Qt::CaseInsensitive) == 0 &&
            t->value().compare(value, Qt::CaseInsensitive) == 0)
            return t;
    }
    return nullptr;
}

bool TTemplatesData::MergeFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    // Loading into a separate list keeps entries of a file that fails halfway out of this
    // catalogue.
    TTemplatesData file;
    try {
        file.LoadFromFile(path);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("Templates catalogue skipped: ") + e.message());
        return false;
    }
    if (QFileInfo(path).fileName().toLower() == u"templates.xml")
        basepath = file.basepath();
    for (int i = 0; i < file.Count(); ++i) {
        // Copies are needed because file and its own templates are gone when this call ends.
        auto* copy = new TTemplate(this);
        copy->AssignList(*file.Template(i));
        AddItem(copy);
    }
    return true;
}

void BuildTemplatesCatalogue(const QString& folder, TTemplatesData& catalogue)
{
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        const QString base = file.completeBaseName();
        if (!base.startsWith(QStringLiteral("templates"), Qt::CaseInsensitive))
            continue;
        // 9 is the length of "templates". "templates2" leaves "2" and is taken, "templates_old"
        // leaves "_old" and is not. Files come in name order, so templates10.xml is merged before
        // templates2.xml.
        const QString rest = base.mid(9);
        bool whole = rest.isEmpty();
        if (!whole) {
            bool ok = false;
            rest.toInt(&ok);
            whole = ok;
        }
        if (whole)
            catalogue.MergeFile(file.filePath());
    }
}

QString TemplatePackagesFolder() { return paths::UserDataDir() + QStringLiteral("templates/"); }

QStringList TemplatePackageFolders(const QString& packagesFolder)
{
    QStringList folders;
    const QDir root(packagesFolder);
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.startsWith(u'.') || name.endsWith(QStringLiteral(".old")))
            continue;
        if (QFileInfo(root.filePath(name) + QStringLiteral("/templates.xml")).isFile())
            folders << root.filePath(name) + u'/';
    }
    return folders;
}

void MergeTemplatePackages(const QString& packagesFolder, TTemplatesData& catalogue)
{
    for (const QString& package : TemplatePackageFolders(packagesFolder)) {
        TTemplatesData file;
        try {
            file.LoadFromFile(package + QStringLiteral("templates.xml"));
        } catch (const LeaflineError& e) {
            LogMessage(QStringLiteral("Template package skipped: ") + e.message());
            continue;
        }
        QString sourceRoot = package + QStringLiteral("data/");
        const QString basepath = file.basepath().trimmed();
        if (!basepath.isEmpty()) {
            const QString inside = SafeEntryPath(QString(basepath).replace(u'\\', u'/'));
            // An empty sourceRoot marks a basepath that was refused. The loop below then drops
            // every file entry of the package, though its templates are still added.
            sourceRoot = inside.isEmpty() ? QString() : package + inside + u'/';
        }
        for (int i = 0; i < file.Count(); ++i) {
            auto* copy = new TTemplate(&catalogue);
            copy->AssignList(*file.Template(i));
            // Goes backwards so that DeleteItem does not shift entries still to be visited.
            for (int f = copy->Count() - 1; f >= 0; --f) {
                TTemplateFile& entry = *copy->TemplateFile(f);
                const QString src = SafeEntryPath(QString(entry.src()).replace(u'\\', u'/'));
                if (sourceRoot.isEmpty() || src.isEmpty()) {
                    // Logged before the deletion, because entry refers to the item that DeleteItem
                    // removes.
                    LogMessage(QStringLiteral("Template file outside its package skipped: ") + entry.src());
                    copy->DeleteItem(f);
                    continue;
                }
                entry.src = sourceRoot + src;
            }
            catalogue.AddItem(copy);
        }
    }
}

void BuildProgramTemplatesCatalogue(TTemplatesData& catalogue)
{
    BuildTemplatesCatalogue(paths::appPath(paths::AppPath::Templates), catalogue);
    MergeTemplatePackages(TemplatePackagesFolder(), catalogue);
}

void TOrders::OrderCategories(QStringList& categories) const
{
    // With categories A, B, C and the order C, A, the first step swaps C with A to give C, B, A,
    // and the second swaps A with B to give C, A, B. A name not among the categories leaves its
    // position unchanged.
    for (int i = 0; i < Count() && i < categories.size(); ++i) {
        const qsizetype at = categories.indexOf(Order(i)->name());
        if (at >= 0 && at != i)
            categories.swapItemsAt(at, i);
    }
}

void TRecents::Open(const QString& path)
{
    if (!QFileInfo::exists(path))
        SaveToFile(path);
    LoadFromFile(path);
}

void TRecents::CountUse(const QString& category, const QString& value, const QString& imagePath)
{
    bool matched = false;
    for (int i = 0; i < Count(); ++i) {
        TRecent* entry = Entry(i);
        if (entry->Category() != category || entry->value() != value)
            continue;
        matched = true;
        entry->RecentCount = entry->RecentCount() + 1;
        // An entry climbs at most one place per use, and a tie keeps the order. After the exchange
        // the loop goes on at i + 1, so the moved entry is not counted twice.
        if (i > 0 && entry->RecentCount() > Entry(i - 1)->RecentCount())
            ExchangeItems(i, i - 1);
    }
    if (!matched) {
        // A new entry starts at 0, so with GroupMinimumCount at 2 it takes a fourth use, count 3,
        // to qualify for RecentGroup.
        TRecent* entry = AddNew<TRecent>();
        entry->Category = category;
        entry->value = value;
        entry->ImagePath = imagePath;
    }
}

QList<TRecent*> TRecents::RecentGroup() const
{
    QList<TRecent*> group;
    // The limit applies to entries accepted, so one with a missing picture or a low count does not
    // use up a place.
    for (int i = 0; i < Count() && group.size() < GroupSize; ++i) {
        TRecent* entry = Entry(i);
        if (entry->RecentCount() > GroupMinimumCount && QFileInfo::exists(entry->ImagePath()))
            group << entry;
    }
    return group;
}

} // namespace leafline
