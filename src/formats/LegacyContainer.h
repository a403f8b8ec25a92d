#pragma once
// The project files of older program versions: one container of blobs, described by two
// XML documents at its end.
//
//   blob      := data, then the data's length (32-bit little-endian)
//   container := blob* , book document blob, project document blob
//
// The documents name their blobs by pairs of attributes pos_X / size_X: pos is the offset just
// after the blob's length field, size the data length + 4. Everything is read from the end;
// offsets and lengths come from the file and are checked against it before anything is read.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace leafline {

struct BlobRef {
    quint32 pos = 0;
    quint32 size = 0;
    bool present() const { return pos != 0 && size != 0; }
};

class LegacyContainer {
public:
    // Largest document the container may hold.
    static constexpr qint64 MaxDocumentBytes = 64ll * 1024 * 1024;

    // Opens file for reading. Throws LeaflineError when it cannot be opened.
    explicit LegacyContainer(const QString& file);

    // The project document (the last blob) and the book document (the one before it).
    // Throw LeaflineError when the lengths at the end do not fit the file.
    QByteArray ReadProjectDocument();
    QByteArray ReadBookDocument();

    // The bytes before the book document: where every other blob must lie.
    qint64 BodySize();

    // Writes a blob's data to target. False (nothing written) when the reference does not
    // fit the body, its stored length disagrees, or the container has already given out
    // more than it holds (the same bytes referenced over and over); the reason is logged.
    bool WriteBlob(const BlobRef& blob, const QString& target);
    // The blob's data, with the same checks (empty when refused).
    QByteArray ReadBlob(const BlobRef& blob);

    qint64 fileSize() const { return m_size; }

private:
    quint32 readLength(qint64 endOffset);
    bool check(const BlobRef& blob);
    void readDocuments();

    QFile m_file;
    qint64 m_size = 0;
    bool m_documentsRead = false;
    qint64 m_projectStart = 0, m_projectLength = 0;
    qint64 m_bookStart = 0, m_bookLength = 0;
    qint64 m_handedOut = 0;
};

} // namespace leafline
