/*
 * Turns the files a book reads at run time into scripts, so they can be loaded without fetching.
 * Text descriptions are bundled into one object keyed by path, while page movies and word files
 * each get a script beside them. File lists are built relative to the book's root, and those
 * relative paths serve both to read the files and as the keys the scripts hand over. Contents are
 * read at the moment of the call, so the sources must be in their final state by then.
 */
#include "publish/OfflineCopies.h"
#include "foundation/PathGetter.h"

#include "foundation/FileUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace leafline {
namespace {

// A file that cannot be opened gives the same empty result as an empty file, so it ends up as an
// empty entry and not as a failure.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files below root/folder matching the name filters, as paths relative to root.
QStringList filesBelow(const QString& root, const QString& folder, const QStringList& filters, bool recursive)
{
    // A missing folder simply yields an empty list. Root and folder are joined as they are, so
    // root must end with a slash.
    QStringList found;
    QDirIterator it(root + folder, filters, QDir::Files,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    // Directory iteration promises no order; sorting gives the same list for the same files.
    found.sort();
    return found;
}

// A JSON string literal of text.
QByteArray jsonString(const QString& text)
{
    // The text is wrapped in a one-element array and the two brackets are cut off again: a"b
    // becomes ["a\"b"] and then "a\"b". This relies on the compact form, which adds no white
    // space.
    const QByteArray array = QJsonDocument(QJsonArray{QJsonValue(text)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The script copy F + ".js" of every SWF file below root/folder.
bool writeBinaryScripts(const QString& root, const QString& folder)
{
    // The filter does not match names ending in .swf.js, so a second run replaces the scripts and
    // does not wrap them again.
    for (const QString& file : filesBelow(root, folder, {QStringLiteral("*.swf")}, true)) {
        // Base64 contains no quotes or backslashes and can stand between plain quotes; the path
        // can need escaping and goes through jsonString.
        const QByteArray script =
            "LeaflineOffline(" + jsonString(file) + ", \"" + readAll(root + file).toBase64() + "\");\n";
        QFile out(root + file + QStringLiteral(".js"));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(script) != script.size())
            return false;
    }
    return true;
}

// The script copy F + ".js" of every word file below root/folder: its text as a string, read
// by the text layer of a book opened from disk.
bool writeWordScripts(const QString& root, const QString& folder)
{
    for (const QString& file : filesBelow(root, folder, {QStringLiteral("*.words")}, true)) {
        const QByteArray script = "LeaflineOfflineWords(" + jsonString(file) + ", " +
                                  jsonString(QString::fromUtf8(readAll(root + file))) + ");\n";
        QFile out(root + file + QStringLiteral(".js"));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(script) != script.size())
            return false;
    }
    return true;
}

} // namespace

QByteArray OfflineFilesScript(const QString& root, const QStringList& relativePaths)
{
    QJsonObject files;
    // QJsonObject keeps its keys sorted, so the order of the list has no effect, and a path listed
    // twice gives one entry.
    for (const QString& path : relativePaths)
        files.insert(path, QString::fromUtf8(readAll(root + path)));
    return "var LeaflineBookFiles = " + QJsonDocument(files).toJson(QJsonDocument::Compact) + ";\n";
}

QStringList PlayerDescriptionFiles(const QString& bookRoot)
{
    QStringList files;
    if (QFile::exists(bookRoot + QStringLiteral("book.xml")))
        files << QStringLiteral("book.xml");
    files << filesBelow(bookRoot, paths::bookRelative(paths::WorkPath::Data), {QStringLiteral("*.xml")}, false);
    files << filesBelow(bookRoot, paths::bookRelative(paths::WorkPath::SearchIndex), {QStringLiteral("*.txt")}, false);
    files << filesBelow(bookRoot, paths::bookRelative(paths::WorkPath::FilesLangs), {QStringLiteral("*.xml")}, true);
    // Gallery documents and playlists of page elements.
    files << filesBelow(bookRoot, paths::bookRelative(paths::WorkPath::Elements), {QStringLiteral("*.xml")}, false);
    return files;
}

bool WritePlayerOfflineCopies(const QString& bookRoot)
{
    if (!WriteFileAtomically(paths::bookPath(bookRoot, paths::WorkPath::OfflineScript),
                             OfflineFilesScript(bookRoot, PlayerDescriptionFiles(bookRoot))))
        return false;
    // The first failure ends the chain; scripts already written stay on disk.
    return writeBinaryScripts(bookRoot, paths::bookRelative(paths::WorkPath::FilesPages)) &&
           writeWordScripts(bookRoot, paths::bookRelative(paths::WorkPath::FilesPages)) &&
           writeBinaryScripts(bookRoot, paths::bookRelative(paths::WorkPath::Elements));
}

bool WriteMobileOfflineCopies(const QString& mobileRoot)
{
    const QString elements = paths::bookRelative(paths::WorkPath::Elements);
    // Not recursive: the language files below data/langs are added by the next line, so they are
    // not read twice.
    QStringList files = filesBelow(mobileRoot, QStringLiteral("data"), {QStringLiteral("*.xml")}, false);
    files << filesBelow(mobileRoot, QStringLiteral("data/langs"), {QStringLiteral("*.xml")}, true);
    files << filesBelow(mobileRoot, elements, {QStringLiteral("*.xml")}, false);
    return WriteFileAtomically(mobileRoot + QStringLiteral("data/bookdata.js"),
                               OfflineFilesScript(mobileRoot, files)) &&
           writeWordScripts(mobileRoot, QStringLiteral("content/pages")) &&
           writeWordScripts(mobileRoot, QStringLiteral("editions")) && writeBinaryScripts(mobileRoot, elements);
}

} // namespace leafline
