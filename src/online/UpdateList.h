#pragma once
// The resource list the vendor publishes (downloadable template packages and the like): its
// reading, and the comparison of the local copy (update.xml) with a freshly fetched one.
#include <QList>
#include <QString>

namespace leafline {

struct TUpdateItem {
    QString version;
    QString value; // the name shown in the list
    QString url;   // its last segment is the local file name
    int state = 0; // 2: not listed
    // What the download is checked against before anything of it is used.
    qint64 size = -1;
    QString sha256; // hexadecimal
    bool listed() const { return state != 2; }
};

struct TUpdate {
    QString version;
    QList<TUpdateItem> items;
    // The number of entries the list shows (state not 2).
    int listedCount() const;
};

// Orders two version texts part by part as numbers ("4.0.0.1" < "9.0.0" < "10.0"): -1, 0, 1.
// A text that does not start with a number counts as the lowest version.
int CompareVersionParts(const QString& a, const QString& b);

// Reads a resource list (the document element's name is not compared). False with the reason
// in *error when the file cannot be read or is not well-formed XML.
bool ReadUpdateList(const QString& file, TUpdate* list, QString* error);

struct ResourceListComparison {
    bool newer = false;
    int count = 0;
};

// Compares the local list with a downloaded one: newer when the downloaded list's version is
// higher (count: its entries), otherwise count is the local list's listed entries. A list that
// cannot be read is logged ("the file update.xml is wrong!") and gives not newer, count 0 —
// except a missing local list (the first run), where a readable downloaded list is newer.
ResourceListComparison CompareResourceLists(const QString& localFile, const QString& downloadedFile);

// The start-up check's last step: compares the local list with the fetched one, copies the
// fetched one over the local list when it is newer, and deletes the fetched file.
ResourceListComparison AdoptFetchedList(const QString& localFile, const QString& fetchedFile);

// A row of the download window: what the user sees and what its button does.
struct DownloadRow {
    TUpdateItem item;
    QString file;       // where the download is kept
    bool ready = false; // downloaded and not older than the list's version: "Setup"
};
// The rows for the listed entries of list (entries without a usable local name are left
// out). A download counts as ready when its file exists and the version recorded beside it
// (RecordDownloadedVersion) is not lower than the entry's.
QList<DownloadRow> DownloadRows(const TUpdate& list, const QString& downloadFolder);
// Notes beside a finished download which version of its entry it is.
void RecordDownloadedVersion(const QString& file, const QString& version);

// Where a resource is kept: downloadFolder + the url's last "/"-separated segment. Empty when
// that segment is not a plain file name ("..", empty, a path of its own).
QString DownloadFileFor(const QString& url, const QString& downloadFolder);

} // namespace leafline
