/*
 * Turns the XML resource list into TUpdate values, decides whether a fetched list replaces the
 * local copy, and derives the rows of the download window. AdoptFetchedList relies on
 * CompareResourceLists, which reads both files and orders their versions with CompareVersionParts.
 * DownloadRows then combines a list with the download folder, where a small note beside each
 * package tells which version it is.
 */
#include "online/UpdateList.h"
#include "foundation/QelLog.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVersionNumber>

namespace leafline {

int CompareVersionParts(const QString& a, const QString& b)
{
    // fromString stops at the first part that is not a number; without a leading number it gives a
    // null version, which sorts below "0". A longer version is the higher one when the common
    // parts match: "9.0" < "9.0.0".
    const QVersionNumber x = QVersionNumber::fromString(a.trimmed());
    const QVersionNumber y = QVersionNumber::fromString(b.trimmed());
    return x < y ? -1 : y < x ? 1 : 0;
}

int TUpdate::listedCount() const
{
    int n = 0;
    for (const TUpdateItem& item : items)
        n += item.listed() ? 1 : 0;
    return n;
}

bool ReadUpdateList(const QString& file, TUpdate* list, QString* error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(file, in.errorString());
        return false;
    }
    QDomDocument doc;
    QString why;
    if (!doc.setContent(&in, &why)) {
        *error = QStringLiteral("%1 is not a resource list: %2").arg(file, why);
        return false;
    }
    // The caller's list is reset only from here on, so a file that cannot be opened or parsed
    // leaves it as it was.
    const QDomElement root = doc.documentElement();
    *list = TUpdate();
    list->version = root.attribute(QStringLiteral("version"));
    for (QDomElement e = root.firstChildElement(QStringLiteral("UpdateItem")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("UpdateItem"))) {
        TUpdateItem item;
        item.version = e.attribute(QStringLiteral("version"));
        item.value = e.attribute(QStringLiteral("value"));
        item.url = e.attribute(QStringLiteral("url"));
        // A missing or non-numeric state becomes 0, so the entry is listed.
        item.state = e.attribute(QStringLiteral("state")).toInt();
        bool ok = false;
        const qint64 size = e.attribute(QStringLiteral("size")).toLongLong(&ok);
        // -1 stands for a size that is missing or not a number.
        item.size = ok ? size : -1;
        item.sha256 = e.attribute(QStringLiteral("sha256")).trimmed().toLower();
        list->items.append(item);
    }
    return true;
}

ResourceListComparison CompareResourceLists(const QString& localFile, const QString& downloadedFile)
{
    TUpdate local;
    TUpdate downloaded;
    QString error;
    const bool firstRun = !QFileInfo::exists(localFile);
    // On a first run with an unreadable download this falls through: reading the missing local
    // list fails too, and the result is not newer, count 0.
    if (firstRun && ReadUpdateList(downloadedFile, &downloaded, &error))
        return {true, static_cast<int>(downloaded.items.size())};
    if (!ReadUpdateList(localFile, &local, &error) || !ReadUpdateList(downloadedFile, &downloaded, &error)) {
        LogMessage(QStringLiteral("the file update.xml is wrong!"));
        LogMessage(error);
        return {};
    }
    if (CompareVersionParts(downloaded.version, local.version) > 0)
        return {true, static_cast<int>(downloaded.items.size())};
    return {false, local.listedCount()};
}

ResourceListComparison AdoptFetchedList(const QString& localFile, const QString& fetchedFile)
{
    const ResourceListComparison result = CompareResourceLists(localFile, fetchedFile);
    if (result.newer) {
        QDir().mkpath(QFileInfo(localFile).path());
        // QFile::copy does not overwrite an existing file, so the old list has to go first.
        QFile::remove(localFile);
        if (!QFile::copy(fetchedFile, localFile))
            LogMessage(QStringLiteral("Cannot write %1").arg(localFile));
    }
    QFile::remove(fetchedFile);
    return result;
}

namespace {

// "pack.zip" gets the note "pack.zip.version". TDownloadForm::setup builds the same name itself,
// so change both together.
QString versionNote(const QString& file) { return file + QStringLiteral(".version"); }

bool notOlder(const QString& recorded, const QString& wanted)
{
    // No note means the version is unknown, which counts as older. Recorded "1.2" against wanted
    // "1.10" gives -1, so that download is not ready.
    return !recorded.isEmpty() && CompareVersionParts(recorded, wanted) >= 0;
}

} // namespace

QList<DownloadRow> DownloadRows(const TUpdate& list, const QString& downloadFolder)
{
    QList<DownloadRow> rows;
    for (const TUpdateItem& item : list.items) {
        if (!item.listed())
            continue;
        DownloadRow row;
        row.item = item;
        row.file = DownloadFileFor(item.url, downloadFolder);
        // Skipped entries make a row's index differ from its index in list.items.
        if (row.file.isEmpty())
            continue;
        if (QFileInfo(row.file).isFile()) {
            QFile note(versionNote(row.file));
            const QString recorded =
                note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.readAll()).trimmed() : QString();
            row.ready = notOlder(recorded, item.version.isEmpty() ? QStringLiteral("0") : item.version);
        }
        rows.append(row);
    }
    return rows;
}

void RecordDownloadedVersion(const QString& file, const QString& version)
{
    // WriteOnly truncates, so the note of an earlier download is replaced.
    QFile note(versionNote(file));
    if (note.open(QIODevice::WriteOnly))
        note.write(version.toUtf8());
}

QString DownloadFileFor(const QString& url, const QString& downloadFolder)
{
    // Decoding comes before the cut: "/packs/a%2Fb.zip" becomes "/packs/a/b.zip" and yields
    // "b.zip", so an encoded slash cannot end up in the name.
    const QString path = QUrl(url).path(QUrl::FullyDecoded);
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'\\') ||
        name.startsWith(u'.'))
        return {};
    return QDir(downloadFolder).filePath(name);
}

} // namespace leafline
