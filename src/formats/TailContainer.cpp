/*
 * Builds and takes apart files that carry extra data at their end, each piece followed by its
 * 32-bit length. Writers assemble the result in a temporary file beside the output and swap it in
 * only after every write has succeeded. Readers peel pieces off the end, so the piece added last
 * comes out first. Writer and reader must agree on the byte order of the length, as nothing in the
 * file records it.
 */
#include "formats/TailContainer.h"
#include "foundation/QelLog.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace leafline {
namespace {

QByteArray lengthBytes(quint32 length, bool bigEndian)
{
    QByteArray bytes(4, '\0');
    if (bigEndian)
        qToBigEndian(length, bytes.data());
    else
        qToLittleEndian(length, bytes.data());
    return bytes;
}

bool copyInto(QFile& out, const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    char buffer[1 << 16];
    qint64 n = 0;
    while ((n = in.read(buffer, sizeof buffer)) > 0)
        if (out.write(buffer, n) != n)
            return false;
    // read() returns 0 at the end of the file and -1 on an error, so a broken read is not taken
    // for a complete copy.
    return n == 0;
}

bool replaceWith(const QString& temporary, const QString& output)
{
    // QFile::rename() does not overwrite an existing file, so the old output has to go first.
    QFile::remove(output);
    return QFile::rename(temporary, output);
}

} // namespace

// Turns book.exe into book_tmp.exe and a bare book into book_tmp. The directory is unchanged,
// which keeps the later rename within it.
QString TemporarySibling(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QStringLiteral("_tmp") + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

bool AppendToFile(const QString& base, const QString& appended, const QString& output, bool bigEndian)
{
    if (!QFileInfo::exists(base)) {
        LogMessage(QStringLiteral("File do not exist, please check:") + base);
        return false;
    }
    const qint64 length = QFileInfo(appended).size();
    if (!QFileInfo::exists(appended) || length > 0xFFFFFFFFLL) {
        LogMessage(QStringLiteral("File do not exist, please check:") + appended);
        return false;
    }
    // Since output is untouched until the copy is complete, base and output may be the same file.
    const QString temporary = TemporarySibling(output);
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LogMessage(QStringLiteral("Error when create file"));
        return false;
    }
    const bool ok = copyInto(out, base) && copyInto(out, appended) &&
                    out.write(lengthBytes(static_cast<quint32>(length), bigEndian)) == 4;
    out.close();
    if (!ok) {
        LogMessage(QStringLiteral("Error when create file"));
        QFile::remove(temporary);
        return false;
    }
    return replaceWith(temporary, output);
}

bool WriteStubWithTitle(const QString& stub, const QString& title, const QString& output)
{
    if (!QFileInfo::exists(stub)) {
        LogMessage(QStringLiteral("File do not exist, please check:") + stub);
        return false;
    }
    const QString temporary = TemporarySibling(output);
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = title.toUtf8();
    const bool ok = copyInto(out, stub) && out.write(text) == text.size() &&
                    out.write(lengthBytes(static_cast<quint32>(text.size()), false)) == 4;
    out.close();
    // Keep the program runnable: the stub's permissions go with it.
    out.setPermissions(QFile::permissions(stub));
    if (!ok) {
        QFile::remove(temporary);
        return false;
    }
    return replaceWith(temporary, output);
}

std::optional<QByteArray> TakeTail(const QByteArray& data, bool bigEndian, QByteArray* rest)
{
    if (data.size() < 4)
        return std::nullopt;
    const char* end = data.constData() + data.size() - 4;
    const quint32 length = bigEndian ? qFromBigEndian<quint32>(end) : qFromLittleEndian<quint32>(end);
    // Compared as 64-bit values before the narrowing below. With 10 bytes and a stored length of
    // 3, start is 3: the tail is bytes 3 to 5 and the rest bytes 0 to 2.
    if (qint64(length) > data.size() - 4)
        return std::nullopt;
    const qsizetype start = data.size() - 4 - static_cast<qsizetype>(length);
    // rest must not point to data itself, because it is assigned before the tail is cut out.
    if (rest)
        *rest = data.left(start);
    return data.mid(start, length);
}

// Expects title, icon and movie in that order at the end, all with little-endian lengths. An empty
// piece still counts as present; only a length that does not fit gives nullopt.
std::optional<ProjectorPayload> ReadProjectorPayload(const QByteArray& executable)
{
    QByteArray rest;
    const auto swf = TakeTail(executable, false, &rest);
    if (!swf)
        return std::nullopt;
    QByteArray beforeIcon;
    const auto icon = TakeTail(rest, false, &beforeIcon);
    if (!icon)
        return std::nullopt;
    const auto title = TakeTail(beforeIcon, false);
    if (!title)
        return std::nullopt;
    return ProjectorPayload{QString::fromUtf8(*title), *icon, *swf};
}

} // namespace leafline
