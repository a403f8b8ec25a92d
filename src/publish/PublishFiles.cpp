/*
 * Copies files and folder trees over existing ones and checks names for plain characters. The tree
 * copy recurses into folders and leaves each file to the file copy.
 */
#include "publish/PublishFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace leafline {

bool CopyFileReplacing(const QString& file, const QString& target)
{
    if (!QFileInfo(file).isFile())
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Copying a file onto itself must stop here, or the removal below would delete the only copy.
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    // QFile::copy does not overwrite, so the old file has to go first.
    QFile::remove(target);
    return QFile::copy(file, target);
}

bool CopyTreeReplacing(const QString& source, const QString& target)
{
    const QDir from(source);
    if (!from.exists() || !QDir().mkpath(target))
        return false;
    bool ok = true;
    const QFileInfoList entries = from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString to = QDir(target).filePath(entry.fileName());
        if (entry.isSymLink())
            continue; // never follow links out of the tree
        if (entry.isDir())
            ok = CopyTreeReplacing(entry.absoluteFilePath(), to) && ok;
        else
            ok = CopyFileReplacing(entry.absoluteFilePath(), to) && ok;
    }
    return ok;
}

bool IsPlainName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // Letters and digits of any script pass, not just ASCII.
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            return false;
    }
    return true;
}

} // namespace leafline
