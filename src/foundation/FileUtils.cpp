/*
 * Provides the file and folder work of the program: copying and deleting trees, listing names,
 * splitting paths, reading INI values and writing small files. The functions keep no state between
 * calls and report failure through their result or by leaving an output unchanged. Two copy rules
 * meet here: a tree copy merges and keeps files already in the target, while the copy of a single
 * named file replaces it.
 */
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

namespace leafline {
namespace {

// Stops at one character so that the root "/" survives; "/a/b//" becomes "/a/b".
QString stripTrailingSeparator(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\')))
        p.chop(1);
    return p;
}

// Deletes the contents of dir, then dir. Returns false as soon as something stays.
bool deleteTree(const QString& dir)
{
    QDir d(dir);
    // On Unix the System flag also lists broken links and special files; left out, they would make
    // the rmdir at the end fail.
    const QFileInfoList entries =
        d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        // A link to a folder is removed as a link, so the tree it points to is not entered.
        if (e.isDir() && !e.isSymLink()) {
            if (!deleteTree(e.absoluteFilePath()))
                return false;
        } else {
            QFile f(e.absoluteFilePath());
            f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
            if (!f.remove())
                return false; // the pass over this folder stops here
        }
    }
    return d.rmdir(d.absolutePath());
}

} // namespace

// The result speaks for source itself: once it can be read the answer is true, whatever happens to
// single entries below it.
bool CopyFolder(const QString& source, const QString& target)
{
    QDir src(source);
    if (!src.exists() || !src.isReadable())
        return false;
    QDir().mkpath(target);
    const QFileInfoList entries = src.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        const QString dest = QDir(target).filePath(e.fileName());
        // Links are not descended into, so a link pointing back up the tree cannot cause endless
        // recursion.
        if (e.isDir() && !e.isSymLink()) {
            CopyFolder(e.absoluteFilePath(), dest);
        } else if (!QFileInfo::exists(dest)) {
            QFile::copy(e.absoluteFilePath(), dest);
        }
    }
    return true;
}

bool DeleteFolder(const QString& folder)
{
    // QDir takes an empty path as the current directory, so it must be stopped here. A path that
    // is not a folder also counts as done.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return true;
    return deleteTree(stripTrailingSeparator(folder));
}

bool ShellCopy(const QString& sourceFolder, const QString& name, const QString& targetFolder)
{
    if (!QDir().mkpath(targetFolder))
        return false;
    const QFileInfo src(QDir(sourceFolder).filePath(name));
    // Only the last part of name is kept: "sub/a.txt" lands as a.txt directly in targetFolder.
    const QString dest = QDir(targetFolder).filePath(src.fileName());
    if (src.isDir())
        return CopyFolder(src.absoluteFilePath(), dest);
    if (!src.exists())
        return false;
    // QFile::copy refuses to overwrite, so the old file has to go first.
    if (QFileInfo::exists(dest))
        QFile::remove(dest);
    return QFile::copy(src.absoluteFilePath(), dest);
}

// Results follow the order of the extension list and are sorted by name within each extension.
// "jpg; .png" searches "*.jpg", then "*.png". Matching ignores case, and an extension given twice
// adds its files twice.
void FindFiles(const QString& folder, const QString& extensions, QStringList& result, bool fullPath)
{
    static const QRegularExpression separators(QStringLiteral("[,;|]"));
    const QDir dir(folder);
    for (QString ext : extensions.split(separators)) {
        ext = ext.trimmed();
        if (ext.isEmpty())
            continue;
        if (!ext.startsWith(u'.'))
            ext.prepend(u'.');
        const QStringList names = dir.entryList({QStringLiteral("*") + ext}, QDir::Files, QDir::Name);
        for (const QString& n : names) {
            if (n.startsWith(u'.'))
                continue;
            result << (fullPath ? dir.filePath(n) : n);
        }
    }
}

void ListSubfolders(const QString& folder, QStringList& result)
{
    const QDir dir(folder);
    // For a missing folder result keeps what it held.
    if (!dir.exists())
        return;
    result.clear();
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& n : names)
        if (n != QLatin1String(".svn"))
            result << n;
}

QString ParentFolder(const QString& path)
{
    const QString p = stripTrailingSeparator(path);
    // Both separators count, whichever comes last. "/a/b/" gives "/a/", and a bare "b" gives an
    // empty string.
    const qsizetype cut = std::max(p.lastIndexOf(u'/'), p.lastIndexOf(u'\\'));
    return cut < 0 ? QString() : p.left(cut + 1);
}

QString LastFolderName(const QString& path)
{
    const QString p = stripTrailingSeparator(path);
    const qsizetype cut = std::max(p.lastIndexOf(u'/'), p.lastIndexOf(u'\\'));
    // Without a separator cut is -1, so mid(0) returns the whole text; "/a/b/" gives "b".
    return p.mid(cut + 1);
}

// Section and key are compared without regard to case, and the first match wins. Keys ahead of the
// first section header are not found, as inSection starts false.
QString ReadIniString(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    if (!QFileInfo::exists(file))
        return defaultValue;
    // A small reader of our own: QSettings would interpret escapes and quotes.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return defaultValue;
    bool inSection = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Only the first "=" splits the line, so "a=b=c" gives "b=c". A key with nothing after "="
        // returns an empty string, not the default.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return defaultValue;
}

QString FileVersionString(const QString& file, bool shortForm)
{
    const QFileInfo info(file);
    if (!info.exists() || !info.isExecutable())
        return QString();
    const QString dir = info.absolutePath();
    // absolutePath() has no trailing separator, so AppDir's is cleaned off before comparing.
    const bool ours = dir == QDir::cleanPath(paths::AppDir()) || dir == QCoreApplication::applicationDirPath();
    if (!ours)
        return QString();
    return shortForm ? paths::ProgramVersion() : paths::ProgramVersionLong();
}

void WriteAutorun(const QString& folder, const QString& programFile, const QString& iconFile)
{
    QDir().mkpath(folder);
    const QString ico = QDir(folder).filePath(QStringLiteral("ico.ico"));
    // An icon already in the folder is kept.
    if (!QFileInfo::exists(ico)) {
        if (QFileInfo::exists(iconFile)) {
            QFile::copy(iconFile, ico);
        } else {
            const QString own = paths::AppDir() + QStringLiteral("leafline.png");
            if (QFileInfo::exists(own))
                QFile::copy(own, ico);
        }
    }
    const QByteArray text = "[autorun]\r\nopen=" + QFileInfo(programFile).fileName().toUtf8() + "\r\nicon=ico.ico\r\n";
    WriteFileAtomically(QDir(folder).filePath(QStringLiteral("autorun.inf")), text);
}

bool WriteFileAtomically(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(data) != data.size()) {
        // Drops the partly written temporary file; path keeps its old content.
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace leafline
