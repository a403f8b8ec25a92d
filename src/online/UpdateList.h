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

// Where a resource is kept: downloadFolder + the url's last "/"-separated segment. Empty when
// that segment is not a plain file name ("..", empty, a path of its own).
QString DownloadFileFor(const QString& url, const QString& downloadFolder);

} // namespace leafline
