#include "foundation/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace leafline {

bool CopyFileReplacing(const QString& file, const QString& target)
{
    if (!QFileInfo(file).isFile())
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    QFile::remove(target);
    return QFile::copy(file, target);
}

namespace {

// Walks the tree below source into target: folders are made, links are never followed out of
// the tree, and every file is handed to placeFile with its target path. False when source
// does not exist, a folder cannot be made or a file could not be placed.
template <typename PlaceFile>
bool mergeTree(const QString& source, const QString& target, const PlaceFile& placeFile)
{
    const QDir from(source);
    if (!from.exists() || !QDir().mkpath(target))
        return false;
    bool ok = true;
    const QFileInfoList entries = from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString to = QDir(target).filePath(entry.fileName());
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            ok = mergeTree(entry.absoluteFilePath(), to, placeFile) && ok;
        else
            ok = placeFile(entry.absoluteFilePath(), to) && ok;
    }
    return ok;
}

} // namespace

bool CopyTreeReplacing(const QString& source, const QString& target)
{
    return mergeTree(source, target, CopyFileReplacing);
}

bool MoveTreeReplacing(const QString& source, const QString& target)
{
    return mergeTree(source, target, [](const QString& file, const QString& to) {
        if (QFileInfo(to).isDir())
            return false;
        QFile::remove(to);
        return QFile::rename(file, to);
    });
}

bool IsPlainName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            return false;
    }
    return true;
}

} // namespace leafline
