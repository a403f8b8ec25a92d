/*
 * Reads and writes ZIP archives through libzip. Both extraction functions open an archive, from a
 * file or from memory, and hand it to extractOpened, which first sums the declared sizes of the
 * whole archive and then unpacks entry by entry below the target. SafeEntryPath turns entry names
 * into relative paths or rejects them. In the other direction, FolderEntries lists a folder tree
 * in the form that WriteZip takes. Failures leave as LeaflineError, and the libzip handle is
 * released on the way out.
 */
#include "foundation/ZipArchive.h"
#include "foundation/Errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <zip.h>

namespace leafline {
namespace {

QString zipError(zip_t* archive) { return QString::fromUtf8(zip_strerror(archive)); }

// Reads all entries of an opened archive into target.
ExtractResult extractOpened(zip_t* za, const QString& target, const ExtractLimits& limits)
{
    ExtractResult result;
    QDir().mkpath(target);
    // The canonical form has links and ".." resolved. The check of each entry's parent folder
    // further down compares canonical paths with it, so root has to be taken after mkpath:
    // canonicalPath is empty for a folder that does not exist.
    const QString root = QDir(target).canonicalPath();
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count > limits.maxEntries)
        throw LeaflineError(QStringLiteral("The archive has too many entries (%1).").arg(count));
    // What the archive may unpack to, measured against its compressed bytes; checked on the
    // sizes the entries declare before anything is written (and each entry is held to its
    // declared size while it is read).
    qint64 compressed = 0;
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            continue;
        compressed += static_cast<qint64>(st.comp_size);
        declared += static_cast<qint64>(st.size);
    }
    // With the default limits, 1 MiB of compressed data gives 50 MiB, which the floor raises to 64
    // MiB; 10 MiB gives 500 MiB; 200 MiB would give 10000 MiB and is cut to the 8 GiB of
    // maxTotalBytes.
    const qint64 allowed =
        std::min<qint64>(limits.maxTotalBytes,
                         std::max<qint64>(limits.totalFloorBytes, qint64(double(compressed) * limits.maxTotalRatio)));
    if (declared > allowed)
        throw LeaflineError(
            QStringLiteral("The archive unpacks to %1 bytes, more than it may (%2).").arg(declared).arg(allowed));
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            continue;
        const QString name = QString::fromUtf8(st.name);

        // Symbolic links (Unix mode in the external attributes) are never unpacked.
        zip_uint8_t os = 0;
        zip_uint32_t attributes = 0;
        // For entries made on Unix the upper 16 bits of the attributes hold the file mode, and the
        // mask 0170000 keeps its type bits. A link with mode 0120777 gives 0120000 and is refused;
        // a regular file with 0100644 gives 0100000 and passes.
        if (zip_file_get_external_attributes(za, static_cast<zip_uint64_t>(i), 0, &os, &attributes) == 0 &&
            os == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0170000) == 0120000) {
            result.refused << name;
            continue;
        }
        const QString relative = SafeEntryPath(name);
        if (relative.isEmpty()) {
            result.refused << name;
            continue;
        }
        const QString path = root + u'/' + relative;
        // The test uses the raw name because SafeEntryPath drops the trailing slash. A folder is
        // created but not counted in extracted.
        if (name.endsWith(u'/')) {
            QDir().mkpath(path);
            continue;
        }
        const qint64 size = static_cast<qint64>(st.size);
        total += size;
        // The ratio of a single entry counts only above 1 MiB, as small repetitive files can
        // compress very well. By default, 2 MiB packed into 2000 bytes is about 1049 to 1 and
        // stops the extraction. The comp_size test keeps the division away from zero.
        const bool suspicious =
            size > (1 << 20) && st.comp_size > 0 && double(size) / double(st.comp_size) > limits.maxRatio;
        if (total > allowed || suspicious) {
            result.refused << name;
            throw LeaflineError(QStringLiteral("The archive unpacks to more than it may (entry %1).").arg(name));
        }
        // A folder on the way may itself be a link planted earlier: check where it resolves.
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
        // Comparing with root plus "/" keeps a sibling out: for root "/tmp/out", the folder
        // "/tmp/out2" starts with the same text but is not inside. The file itself is tested too,
        // because opening an existing link for writing would write to the file it points to.
        if (!(parent == root || parent.startsWith(root + u'/')) || QFileInfo(path).isSymLink()) {
            result.refused << name;
            continue;
        }
        zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (!zf)
            throw LeaflineError(QStringLiteral("Cannot read %1 from the archive: %2").arg(name, zipError(za)));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(zf);
            throw LeaflineError(QStringLiteral("Cannot write %1: %2").arg(path, out.errorString()));
        }
        char buffer[1 << 16];
        qint64 written = 0;
        zip_int64_t n = 0;
        while ((n = zip_fread(zf, buffer, sizeof buffer)) > 0) {
            // Counting comes before writing, so the block that passes the declared size never
            // reaches the disk.
            written += n;
            if (written > size) // the header lied about the size
                break;
            out.write(buffer, n);
        }
        zip_fclose(zf);
        // A negative n is a read or checksum error from libzip. Either case ends the whole
        // extraction, unlike a refused entry, which is only listed.
        if (n < 0 || written > size)
            throw LeaflineError(QStringLiteral("The archive entry %1 is damaged.").arg(name));
        ++result.extracted;
    }
    return result;
}

} // namespace

// Backslashes count as separators, so "..\x" is caught like "../x". Any ".." part rejects the
// name, even in "a/../b" where the result would stay inside. "./files//book.xml" becomes
// "files/book.xml". A name with nothing left, such as "./", also gives the empty string, which
// callers must treat as a refusal.
QString SafeEntryPath(const QString& entryName)
{
    QString name = entryName;
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/') || (name.size() >= 2 && name[1] == u':'))
        return QString();
    QStringList parts;
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return QString();
        if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(u'/');
}

void WriteZip(const QString& archive, const QList<ZipEntry>& entries, ZipCompression compression)
{
    QDir().mkpath(QFileInfo(archive).absolutePath());
    // The temporary file lies in the archive's own folder, so the final rename does not have to
    // cross file systems.
    const QString temporary = archive + QStringLiteral(".part");
    QFile::remove(temporary);
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        throw LeaflineError(QStringLiteral("Cannot create %1 (error %2)").arg(archive).arg(error));
    // Every exit between zip_open and zip_close must go through here: it drops the handle without
    // writing, removes the partial file and throws, so the code after a call to it is not reached.
    const auto fail = [&](const QString& message) {
        zip_discard(za);
        QFile::remove(temporary);
        throw LeaflineError(message);
    };
    for (const ZipEntry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        if (e.sourceFile.isEmpty()) {
            QByteArray dir = name;
            if (!dir.endsWith('/'))
                dir += '/';
            // Unlike files, folders are added without ZIP_FL_OVERWRITE, so naming the same folder
            // twice makes the write fail.
            if (zip_dir_add(za, dir.constData(), ZIP_FL_ENC_UTF_8) < 0)
                fail(QStringLiteral("Cannot add %1: %2").arg(e.name, zipError(za)));
            continue;
        }
        // Start 0 and length -1 mean the whole file. libzip reads the contents only in zip_close,
        // so the source files must stay in place and unchanged until then.
        zip_source_t* src = zip_source_file(za, QFile::encodeName(e.sourceFile).constData(), 0, -1);
        if (!src)
            fail(QStringLiteral("Cannot read %1: %2").arg(e.sourceFile, zipError(za)));
        // A later file entry with the same name replaces the earlier one. On success the archive
        // takes over src; only after a failure is it still ours to free.
        const zip_int64_t index = zip_file_add(za, name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            fail(QStringLiteral("Cannot add %1: %2").arg(e.name, zipError(za)));
        }
        const zip_int32_t method = compression == ZipCompression::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), method,
                                 compression == ZipCompression::Stored ? 0 : 9);
    }
    // The compressing and writing happen here, so unreadable source files and a full disk can show
    // up only now. A failed zip_close leaves the handle open, hence the zip_discard.
    if (zip_close(za) != 0) {
        const QString message = QStringLiteral("Cannot write %1: %2").arg(archive, zipError(za));
        zip_discard(za);
        QFile::remove(temporary);
        throw LeaflineError(message);
    }
    if (entries.isEmpty()) {
        // libzip writes no file for an empty archive: write the end record ourselves.
        QFile f(temporary);
        // The 4 signature bytes and 18 zero bytes make the 22-byte end record of an archive with
        // no entries. If the file cannot be opened, the rename below finds nothing to move and
        // throws.
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    }
    // QFile::rename does not replace an existing file, so the old archive has to go first. It is
    // touched only once the new one is complete.
    QFile::remove(archive);
    if (!QFile::rename(temporary, archive))
        throw LeaflineError(QStringLiteral("Cannot write %1").arg(archive));
}

QList<ZipEntry> FolderEntries(const QString& folder, bool directoryEntries, const QStringList& exclude)
{
    QList<ZipEntry> entries;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    // The iterator gives no fixed order. Sorting makes the result repeatable and puts a folder
    // before its contents, since its path is a prefix of theirs.
    paths.sort();
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isSymLink())
            continue;
        const QString name = root.relativeFilePath(path);
        if (info.isDir()) {
            // The empty source file is what tells WriteZip to add a folder. Without
            // directoryEntries, empty folders leave no trace in the list.
            if (directoryEntries)
                entries.append({name + u'/', QString()});
        } else if (!exclude.contains(info.absoluteFilePath())) {
            entries.append({name, info.absoluteFilePath()});
        }
    }
    return entries;
}

ExtractResult ExtractZip(const QString& archive, const QString& target, const ExtractLimits& limits)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!za)
        throw LeaflineError(QStringLiteral("%1 is not a readable ZIP archive (error %2)").arg(archive).arg(error));
    try {
        ExtractResult r = extractOpened(za, target, limits);
        // The archive was only read, so zip_discard releases it without any attempt to write
        // changes back.
        zip_discard(za);
        return r;
    } catch (...) {
        zip_discard(za);
        throw;
    }
}

ExtractResult ExtractZipData(const QByteArray& data, const QString& target, const ExtractLimits& limits)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads straight from data, which must therefore
    // stay alive until the archive is discarded; both paths below do that before returning.
    zip_source_t* src = zip_source_buffer_create(data.constData(), static_cast<zip_uint64_t>(data.size()), 0, &error);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    if (!za) {
        // An opened archive owns its source, but after a failed open it still belongs to the
        // caller.
        if (src)
            zip_source_free(src);
        const QString message = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw LeaflineError(QStringLiteral("Not a readable ZIP archive: %1").arg(message));
    }
    zip_error_fini(&error);
    try {
        ExtractResult r = extractOpened(za, target, limits);
        zip_discard(za);
        return r;
    } catch (...) {
        zip_discard(za);
        throw;
    }
}

// Accepts a local file header or the end record of an empty archive, as WriteZip produces it. An
// archive with other data in front of it gives false, as does a file that is too short or cannot
// be opened.
bool LooksLikeZip(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    return head == QByteArray("PK\x03\x04", 4) || head == QByteArray("PK\x05\x06", 4);
}

} // namespace leafline
