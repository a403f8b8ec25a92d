/*
 * Converts between the references written in project documents and absolute paths on disk, and
 * splits file names. All of it is plain text work apart from ConfinedReference, which hands over
 * to ConfinedPath, and the notice shown to the user.
 */
#include "storage/StoredPaths.h"

#include "foundation/ConfinedPath.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"

#include <QDir>
#include <QFileInfo>

namespace leafline::storage {
bool IsWebAddress(const QString& value) { return value.contains(QLatin1String("://")); }

QString ResolveReference(const QString& root, const QString& reference)
{
    if (reference.isEmpty())
        return QString();
    QString native = reference;
    native.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(native))
        return QDir::cleanPath(native);
    const QString base = FolderPrefix(root);
    QString full = QDir::cleanPath(base + native);
    // cleanPath drops a trailing slash, so one is added for the comparison: "." still counts as
    // inside root, while "..\x" loses the prefix and gives an empty path.
    if (!(full + u'/').startsWith(base))
        return QString();
    return full;
}

QString ConfinedReference(const QString& root, const QString& reference) { return ConfinedPath(root, reference); }

void NoticeDroppedReferences(int count)
{
    if (count <= 0)
        return;
    QString text = GetConstText(QStringLiteral("CONST_PROJECT_OUTSIDE_REFERENCES"));
    if (text.isEmpty())
        text = QStringLiteral("This project names %1 files outside its own folder. They were left out and not read.");
    showWarning(text.arg(count));
}

QString RelativeToRoot(const QString& root, const QString& absolutePath)
{
    const QString base = FolderPrefix(root);
    const QString full = QDir::cleanPath(absolutePath);
    if (!full.startsWith(base) || full.size() == base.size())
        return QString();
    QString rest = full.mid(base.size());
    rest.replace(u'/', u'\\');
    return rest;
}

QString ReferenceFileName(const QString& reference)
{
    QString native = reference;
    native.replace(u'\\', u'/');
    // Takes the text after the last slash, so "a\b\" gives an empty name.
    QString name = native.section(u'/', -1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

QString BaseNameOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot in first place starts no extension. ExtensionOf uses the same test, so the two results
    // joined give the file name again.
    return dot <= 0 ? fileName : fileName.left(dot);
}

QString ExtensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot <= 0 ? QString() : fileName.mid(dot);
}

} // namespace leafline::storage
