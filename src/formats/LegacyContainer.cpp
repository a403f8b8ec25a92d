/*
 * Locates the parts of an old container from its end backwards. The project document's start marks
 * where the book document's length field ends, and the book document's start bounds the body that
 * holds the blobs. These offsets stay in members, and a blob request triggers the document reading
 * itself if it has not happened yet. Damaged document lengths throw, while a bad blob reference is
 * logged and skipped.
 */
#include "formats/LegacyContainer.h"

#include "foundation/Errors.h"
#include "foundation/QelLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

namespace leafline {

LegacyContainer::LegacyContainer(const QString& file) : m_file(file)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw LeaflineError(QStringLiteral("Cannot open %1: %2").arg(file, m_file.errorString()));
    m_size = m_file.size();
}

// The 32-bit length stored in the 4 bytes that end at endOffset.
quint32 LegacyContainer::readLength(qint64 endOffset)
{
    if (endOffset < 4 || endOffset > m_size || !m_file.seek(endOffset - 4))
        throw LeaflineError(QStringLiteral("The container ends before a length field."));
    const QByteArray bytes = m_file.read(4);
    if (bytes.size() != 4)
        throw LeaflineError(QStringLiteral("The container cannot be read."));
    return qFromLittleEndian<quint32>(bytes.constData());
}

QByteArray LegacyContainer::ReadProjectDocument()
{
    m_projectLength = readLength(m_size);
    // The lengths are held as qint64, so an oversized one gives a negative start instead of
    // wrapping. In a 1000-byte file with a stored length of 200 the document starts at 796.
    m_projectStart = m_size - 4 - m_projectLength;
    if (m_projectStart < 0 || m_projectLength > MaxDocumentBytes)
        throw LeaflineError(QStringLiteral("The project document's length (%1) does not fit the file (%2 bytes).")
                                .arg(m_projectLength)
                                .arg(m_size));
    m_file.seek(m_projectStart);
    return m_file.read(m_projectLength);
}

QByteArray LegacyContainer::ReadBookDocument()
{
    if (m_projectLength == 0 && m_projectStart == 0)
        ReadProjectDocument();
    m_bookLength = readLength(m_projectStart);
    m_bookStart = m_projectStart - 4 - m_bookLength;
    if (m_bookStart < 0 || m_bookLength > MaxDocumentBytes)
        throw LeaflineError(QStringLiteral("The book document's length (%1) does not fit the file.").arg(m_bookLength));
    m_file.seek(m_bookStart);
    // Set only after both lengths have passed, so after a failure BodySize() tries again and
    // throws instead of returning 0.
    m_documentsRead = true;
    return m_file.read(m_bookLength);
}

qint64 LegacyContainer::BodySize()
{
    if (!m_documentsRead)
        ReadBookDocument();
    return m_bookStart;
}

bool LegacyContainer::check(const BlobRef& blob)
{
    const qint64 pos = blob.pos;
    const qint64 size = blob.size;
    const qint64 body = BodySize();
    // A reference with pos 104 and size 104 covers data bytes 0 to 99 and the length field at 100
    // to 103. A pos below size would start before the file.
    if (size < 4 || pos < size || pos > body) {
        LogMessage(QStringLiteral("Skipped a blob outside the container (pos %1, size %2, body %3 bytes)")
                       .arg(pos)
                       .arg(size)
                       .arg(body));
        return false;
    }
    if (readLength(pos) != static_cast<quint32>(size - 4)) {
        LogMessage(QStringLiteral("Skipped a blob whose stored length disagrees (pos %1, size %2)").arg(pos).arg(size));
        return false;
    }
    // Every byte of the body may be handed out about twice (an old book's page picture is
    // also its element's thumbnail); more means references that repeat without end.
    if (m_handedOut + size - 4 > 2 * body + (1 << 20)) {
        LogMessage(QStringLiteral("Skipped a blob: the container's references add up to more than it holds"));
        return false;
    }
    // Reads and writes share this total, charged before the data is copied. With a 10 MiB body it
    // may reach 21 MiB.
    m_handedOut += size - 4;
    return true;
}

QByteArray LegacyContainer::ReadBlob(const BlobRef& blob)
{
    if (!blob.present() || !check(blob))
        return QByteArray();
    m_file.seek(qint64(blob.pos) - blob.size);
    return m_file.read(qint64(blob.size) - 4);
}

bool LegacyContainer::WriteBlob(const BlobRef& blob, const QString& target)
{
    if (!blob.present() || !check(blob))
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile replaces target only in commit(), so an exception in the loop leaves an existing
    // target as it was. A failed write() makes commit() return false.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw LeaflineError(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
    m_file.seek(qint64(blob.pos) - blob.size);
    qint64 left = qint64(blob.size) - 4;
    while (left > 0) {
        const QByteArray chunk = m_file.read(qMin<qint64>(left, 1 << 20));
        if (chunk.isEmpty())
            throw LeaflineError(QStringLiteral("The container cannot be read."));
        out.write(chunk);
        left -= chunk.size();
    }
    if (!out.commit())
        throw LeaflineError(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
    return true;
}

} // namespace leafline
