/*
 * Turns the choices of a save dialog into a checked file path and an outcome, looking at the disk
 * only to see whether the file exists and creating nothing.
 */
#include "storage/SaveTarget.h"
#include "foundation/PathGetter.h"

#include <QDir>
#include <QFileInfo>

namespace leafline {

QString ProjectManagerFolder() { return paths::UserDataDir() + QStringLiteral("project/"); }

QString CoverPictureOf(const QString& projectFile)
{
    const QFileInfo info(projectFile);
    // completeBaseName cuts only the last suffix, so "x/a.b.ll" gives "x/a.b.jpg".
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".jpg");
}

SaveTarget ResolveSaveTarget(const SaveChoice& choice)
{
    SaveTarget t;
    QString name = choice.name.trimmed().left(kMaxProjectNameLength);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place is kept: "a.b.ll" becomes "a.b", but ".ll" stays ".ll".
    if (dot > 0)
        name = name.left(dot);
    name = name.trimmed();
    // The name becomes a folder and a file name: it must stay one plain name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
        name.contains(u'\\') || name.contains(QChar(0)))
        return t;
    QString folder;
    if (choice.toProjectManager) {
        folder = ProjectManagerFolder();
    } else {
        folder = choice.directory.trimmed();
        if (folder.isEmpty())
            return t;
        if (!folder.endsWith(u'/'))
            folder += u'/';
    }
    // Filled only once all checks have passed, so a refused target keeps its default outcome and
    // an empty file.
    t.name = name;
    t.inProjectManager = choice.toProjectManager;
    t.file = QDir::cleanPath(folder + name + u'/' + name + QStringLiteral(".ll"));
    t.outcome = QFileInfo::exists(t.file) ? SaveTarget::Outcome::Exists : SaveTarget::Outcome::Ready;
    return t;
}

} // namespace leafline
