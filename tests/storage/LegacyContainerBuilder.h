#pragma once
// Builds project files of the older format for tests: blobs (data followed by its 32-bit
// little-endian length), then the book document and the project document as the last two
// blobs. The documents refer to blobs by pos_/size_ attribute pairs, which blobRef() writes.
#include "formats/LegacyContainer.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

namespace leafline::test {

class LegacyContainerBuilder {
public:
    // Appends a blob and returns its reference: pos just after its length field, size = length + 4.
    BlobRef add(const QByteArray& data)
    {
        appendBlob(data);
        return BlobRef{static_cast<quint32>(m_body.size()), static_cast<quint32>(data.size() + 4)};
    }

    // ' pos_<suffix>="…" size_<suffix>="…"' for an element's attributes.
    static QString attributes(const BlobRef& blob, const QString& suffix = QString())
    {
        return QStringLiteral(" pos_%1=\"%2\" size_%1=\"%3\"").arg(suffix).arg(blob.pos).arg(blob.size);
    }

    QByteArray finish(const QByteArray& bookXml, const QByteArray& projectXml) const
    {
        LegacyContainerBuilder copy = *this;
        copy.appendBlob(bookXml);
        copy.appendBlob(projectXml);
        return copy.m_body;
    }

    void write(const QString& path, const QByteArray& bookXml, const QByteArray& projectXml) const
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(finish(bookXml, projectXml));
    }

private:
    void appendBlob(const QByteArray& data)
    {
        m_body += data;
        char length[4];
        qToLittleEndian<quint32>(static_cast<quint32>(data.size()), length);
        m_body.append(length, 4);
    }

    QByteArray m_body;
};

} // namespace leafline::test
