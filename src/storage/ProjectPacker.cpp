/*
 * Collects what one save puts into its archive as a map from entry name to source file. The
 * packing calls resolve a reference to a real file and record it under a normalized "/" name,
 * while rewritten documents lie in the staging folder. Adding a name one way takes it from the
 * other, so the later call decides the content. Entries() merges both, so it is called after the
 * last pack or write.
 */
#include "storage/ProjectPacker.h"
#include "foundation/PathGetter.h"
#include "storage/StoredPaths.h"

#include "model/BaseProj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace leafline {

using namespace storage;

ProjectPacker::ProjectPacker(const QString& workDir, const QString& stagingDir)
    : m_workDir(workDir), m_stagingDir(stagingDir)
{
    if (!m_stagingDir.endsWith(u'/'))
        m_stagingDir += u'/';
}

// Brings both separator styles and redundant parts to one spelling, since the result is the key of
// m_packed: "files\elements\a.jpg" and "files/elements/./a.jpg" both become
// "files/elements/a.jpg".
QString ProjectPacker::entryName(const QString& storedPath)
{
    QString name = storedPath;
    name.replace(u'\\', u'/');
    return QDir::cleanPath(name);
}

QString ProjectPacker::ExistingFile(const QString& reference) const
{
    // An absolute path outside the working folder is a file the user added on this machine
    // (a project's own references were confined to its folder when it was loaded); a relative
    // one may not lead out of the working folder, also not through a link.
    QString full = ResolveReference(m_workDir, reference);
    if (!full.isEmpty() && !QDir::isAbsolutePath(QString(reference).replace(u'\\', u'/')))
        full = ConfinedReference(m_workDir, reference);
    if (full.isEmpty() || !QFileInfo(full).isFile())
        return QString();
    return full;
}

QString ProjectPacker::PackFile(const QString& reference)
{
    const QString full = ExistingFile(reference);
    if (full.isEmpty())
        return reference;
    QString relative = RelativeToRoot(m_workDir, full);
    if (relative.isEmpty()) {
        // Looked up by the resolved path. The counter moves on only for a file not met before:
        // a.jpg, b.jpg, a.jpg give a_0.jpg, b_1.jpg and a_0.jpg again.
        relative = m_outsideNames.value(full);
        if (relative.isEmpty()) {
            const QString name = QFileInfo(full).fileName();
            relative = paths::workPath(paths::WorkPath::Elements, false) + BaseNameOf(name) + u'_' +
                       QString::number(m_counter++) + ExtensionOf(name);
            m_outsideNames.insert(full, relative);
        }
    }
    PackAs(full, relative);
    return relative;
}

bool ProjectPacker::PackAs(const QString& reference, const QString& storedPath, bool keepExisting)
{
    const QString full = ExistingFile(reference);
    if (full.isEmpty())
        return false;
    const QString name = entryName(storedPath);
    if (keepExisting && Contains(name))
        return true;
    // The packed file now stands for this name, so a staged document under it is taken away.
    QFile::remove(m_stagingDir + name);
    m_packed.insert(name, full);
    return true;
}

bool ProjectPacker::Contains(const QString& storedPath) const
{
    const QString name = entryName(storedPath);
    return m_packed.contains(name) || QFileInfo::exists(m_stagingDir + name);
}

QString ProjectPacker::StagingPathFor(const QString& storedPath)
{
    const QString name = entryName(storedPath);
    // The reverse of PackAs: the staged document takes the name over, or Entries() would let the
    // packed file win.
    m_packed.remove(name);
    QString path = m_stagingDir + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

void ProjectPacker::WriteDocument(TBaseProj& document, const QString& storedPath)
{
    document.SaveToFile(StagingPathFor(storedPath));
}

QList<ZipEntry> ProjectPacker::Entries() const
{
    QMap<QString, QString> files; // name -> source ("" for a folder)
    for (const ZipEntry& e : FolderEntries(m_stagingDir, true))
        files.insert(e.name, e.sourceFile);
    QSet<QString> folders;
    for (auto it = m_packed.cbegin(); it != m_packed.cend(); ++it) {
        // Inserted after the staged tree, so a packed file replaces a staged one of the same name.
        files.insert(it.key(), it.value());
        QString folder = it.key();
        // Walks up the parents: "files/elements/a.jpg" adds "files/elements/", then "files/". A
        // folder met before ends the walk, because its parents were added with it.
        while (true) {
            const qsizetype slash = folder.lastIndexOf(u'/');
            if (slash <= 0)
                break;
            folder.truncate(slash);
            if (folders.contains(folder))
                break;
            folders.insert(folder);
            files.insert(folder + u'/', QString());
        }
    }
    QList<ZipEntry> entries;
    entries.reserve(files.size());
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        entries.append({it.key(), it.value()});
    return entries;
}

} // namespace leafline
