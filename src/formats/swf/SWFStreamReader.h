#pragma once
// SWF file header: frame size and copies of a movie with another frame size.
//
// Only the header is interpreted; the tags after it are carried through byte for byte.
// Both uncompressed ("FWS") and zlib-compressed ("CWS") files are read and written.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

class QIODevice;

namespace leafline {

// A frame rectangle in twips (20 per pixel).
struct SwfRect {
    qint32 Xmin = 0;
    qint32 Xmax = 0;
    qint32 Ymin = 0;
    qint32 Ymax = 0;
};

class TSWFStreamReader {
public:
    using ProgressCallback = std::function<void(int percent)>;

    TSWFStreamReader() = default;
    explicit TSWFStreamReader(const QString& path);

    void LoadFromFile(const QString& path);
    void LoadFromStream(QIODevice* stream);
    void SaveToFile(const QString& path);
    void SaveToStream(QIODevice* stream);

    bool valid() const { return m_valid; }
    bool compressed() const { return m_compressed; }
    void setCompressed(bool on) { m_compressed = on; }
    quint8 version() const { return m_version; }
    void setVersion(quint8 version) { m_version = version; }
    quint32 fileLength() const { return m_fileLength; }
    const SwfRect& FrameRect() const { return m_frame; }
    void setFrameRect(const SwfRect& rect) { m_frame = rect; }
    quint16 frameRate() const { return m_frameRate; }
    void setFrameRate(quint16 rate) { m_frameRate = rate; }
    quint16 frameCount() const { return m_frameCount; }
    void setFrameCount(quint16 count) { m_frameCount = count; }
    const QByteArray& Body() const { return m_body; }
    void setBody(const QByteArray& body) { m_body = body; }

    int width() const { return (m_frame.Xmax - m_frame.Xmin) / 20; }
    int height() const { return (m_frame.Ymax - m_frame.Ymin) / 20; }
    void setWidth(int w) { m_frame.Xmax = m_frame.Xmin + 20 * w; }
    void setHeight(int h) { m_frame.Ymax = m_frame.Ymin + 20 * h; }
    int headerSize() const;

    void setProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }

private:
    // The frame rectangle, rate and count at the start of data; the rest is the body.
    void readHeaderFields(const QByteArray& data);

    bool m_valid = false;
    bool m_compressed = false;
    quint8 m_version = 8;
    quint32 m_fileLength = 0;
    SwfRect m_frame;
    quint16 m_frameRate = 0;
    quint16 m_frameCount = 0;
    QByteArray m_body;
    ProgressCallback m_progress;
};

// Frame size of an SWF file in pixels. A missing file or one without the ".swf" extension
// is reported to the user and leaves width and height as they were.
void GetSwfSize(const QString& path, int& width, int& height);
// Writes a copy of source with a new frame size (pixels); the tags stay as they are.
void ResizeSwf(const QString& source, const QString& target, int width, int height);

// Inflates a zlib stream; stops at its end or at maxSize bytes. Raises LeaflineError when the
// stream is damaged, or when it ends before it is complete unless allowIncomplete is set
// (then the bytes up to the damage are returned).
QByteArray InflateSwfBody(const QByteArray& compressed, qint64 maxSize, bool allowIncomplete = false);

} // namespace leafline
