#include "foundation/ConfinedPath.h"

#include <QDir>
#include <QFileInfo>

namespace leafline {
QString FolderPrefix(const QString& folder)
{
    QString d = QDir::cleanPath(folder);
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}

bool LiesInside(const QString& root, const QString& path)
{
    const QString base = FolderPrefix(root);
    const QString full = QDir::cleanPath(path);
    if (!(full + u'/').startsWith(base))
        return false;
    // Symbolic links are followed: the deepest part of the path that exists must still lie
    // below the real root.
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (realRoot.isEmpty())
        return true; // the root does not exist yet, so nothing below it does
    QString existing = full;
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink() && existing.size() > base.size())
        existing = QFileInfo(existing).path();
    if (QFileInfo(existing).isSymLink() && !QFileInfo::exists(existing))
        return false; // a dangling link: where it leads is not known
    const QString real = QFileInfo(existing).canonicalFilePath();
    return real == realRoot || real.startsWith(FolderPrefix(realRoot));
}

QString ConfinedPath(const QString& root, const QString& reference)
{
    if (reference.isEmpty())
        return QString();
    QString native = reference;
    native.replace(u'\\', u'/');
    const QString full =
        QDir::isAbsolutePath(native) ? QDir::cleanPath(native) : QDir::cleanPath(FolderPrefix(root) + native);
    return LiesInside(root, full) ? full : QString();
}

} // namespace leafline
