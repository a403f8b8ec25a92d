#pragma once
// ZIP archives (libzip): project files, the installation's .dll archives, published ZIPs and
// the containers appended to packaged books. Extraction is confined to its target folder.
#include <QString>
#include <QStringList>
#include <functional>

namespace leafline {

enum class ZipCompression {
    Stored,
    Deflate9
};

struct ZipEntry {
    QString name;       // path inside the archive with "/" ("files/data/", "book.xml")
    QString sourceFile; // file on disk; empty for a directory entry
};

// Writes the entries into archive (under a temporary name, renamed when complete).
// Throws LeaflineError on failure; an older archive of that name then stays as it was.
void WriteZip(const QString& archive, const QList<ZipEntry>& entries, ZipCompression compression);

// The entries for a folder tree: files and, with directoryEntries, one entry per folder,
// names relative to folder. exclude names files (absolute paths) that are left out.
QList<ZipEntry> FolderEntries(const QString& folder, bool directoryEntries, const QStringList& exclude = {});

struct ExtractLimits {
    qint64 maxTotalBytes = 8LL * 1024 * 1024 * 1024; // all entries together
    qint64 maxEntries = 200000;
    double maxRatio = 1000.0; // uncompressed : compressed, for entries above 1 MiB
    // All entries together against the archive's compressed bytes: many small entries that
    // each pass maxRatio's 1 MiB floor still may not unpack to more than this multiple of
    // the archive (pictures hardly compress, text about ten to one), nor to more than
    // totalFloorBytes when that is larger.
    double maxTotalRatio = 50.0;
    qint64 totalFloorBytes = 64LL * 1024 * 1024;
};

struct ExtractResult {
    int extracted = 0;
    QStringList refused; // entries that would leave the target, links, or over a limit
};

// Unpacks every entry of archive below target (created when missing), keeping folders and
// overwriting files. Entries that would land outside target (absolute paths, "..",
// symbolic links) are skipped and listed; the limits guard against archive bombs.
// Throws LeaflineError when the archive cannot be opened or read.
ExtractResult ExtractZip(const QString& archive, const QString& target, const ExtractLimits& limits = {});
// The same for an archive held in memory.
ExtractResult ExtractZipData(const QByteArray& data, const QString& target, const ExtractLimits& limits = {});

// True when the file starts like a ZIP archive.
bool LooksLikeZip(const QString& file);

// The relative path of an archive entry when it stays inside its target, or empty.
QString SafeEntryPath(const QString& entryName);

} // namespace leafline
