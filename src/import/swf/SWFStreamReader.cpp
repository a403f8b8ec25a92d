/*
 * Splits a SWF movie into its header fields and a body that is carried along as unparsed bytes,
 * and joins them again on saving. TBitsEngine reads and writes the bit fields and little-endian
 * numbers, and TSWFStreamReader uses it on the plain stream or on the inflated data. Since the
 * body is not interpreted, resizing comes down to a new frame rectangle in front of the same
 * bytes. Damaged or short data raises LeaflineError, whereas a wrong signature only leaves the
 * reader invalid.
 */
#include "import/swf/SWFStreamReader.h"

#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/UserNotice.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <zlib.h>

namespace leafline {

namespace {

[[noreturn]] void readError()
{
    throw LeaflineError(QStringLiteral("Stream read error"));
}

// Number of bits up to the highest one set: 5 gives 3, 0 gives 0.
int bitLength(quint32 v)
{
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// A movie larger than this after inflating is refused rather than held in memory.
constexpr qint64 MaxBodySize = qint64(1) << 30;

} // namespace

// ---------------------------------------------------------------------------------------
// TBitsEngine

TBitsEngine::TBitsEngine(QIODevice* stream) : m_stream(stream) {}

void TBitsEngine::WriteBits(quint32 value, int n)
{
    // Bits go out highest first and gather in m_buffer across calls. WriteByte goes straight to
    // the stream, so FlushBits has to come before whole bytes are written. WriteBits(5, 3) leaves
    // 101 waiting, and FlushBits(true) then writes 10100000, which is 0xA0.
    for (int i = n - 1; i >= 0; --i) {
        m_buffer = quint8((m_buffer << 1) | ((value >> i) & 1u));
        if (++m_bitCount == 8) {
            WriteByte(m_buffer);
            m_buffer = 0;
            m_bitCount = 0;
        }
    }
}

void TBitsEngine::FlushBits(bool pad)
{
    // While writing, m_bitCount is the number of bits gathered; while reading, it is the number
    // still unread. One engine should therefore serve one direction at a time. Without pad,
    // waiting bits are dropped.
    if (m_bitCount > 0 && pad) {
        const quint8 byte = quint8(m_buffer << (8 - m_bitCount));
        m_bitCount = 0;
        WriteByte(byte);
    }
    m_buffer = 0;
    m_bitCount = 0;
}

int TBitsEngine::RectBits(const SwfRect& r)
{
    quint32 largest = 0;
    // Widening to 64 bits first lets std::abs take the smallest 32-bit value without overflow. The
    // extra bit holds the sign: 11000 needs 14 bits, so the result is 15. WriteRect stores this
    // number in 5 bits, which holds up to 31, so coordinates must stay below 2^30 in size.
    for (qint32 v : {r.Xmin, r.Xmax, r.Ymin, r.Ymax})
        largest = std::max(largest, quint32(std::abs(qint64(v))));
    return largest == 0 ? 0 : bitLength(largest) + 1;
}

void TBitsEngine::WriteRect(const SwfRect& r)
{
    const int n = RectBits(r);
    WriteBits(quint32(n), 5);
    for (qint32 v : {r.Xmin, r.Xmax, r.Ymin, r.Ymax})
        WriteBits(quint32(v), n);
    FlushBits(true);
}

void TBitsEngine::WriteByte(quint8 value)
{
    if (!m_stream->putChar(char(value)))
        throw LeaflineError(QStringLiteral("Stream write error"));
}

void TBitsEngine::WriteWord(quint16 value)
{
    WriteByte(quint8(value & 0xFF));
    WriteByte(quint8(value >> 8));
}

void TBitsEngine::WriteDWord(quint32 value)
{
    WriteWord(quint16(value & 0xFFFF));
    WriteWord(quint16(value >> 16));
}

quint8 TBitsEngine::ReadByte()
{
    char c = 0;
    if (!m_stream->getChar(&c))
        readError();
    return quint8(c);
}

quint16 TBitsEngine::ReadWord()
{
    // The low byte has its own statement because C++ does not fix the order in which the operands
    // of | are evaluated; both reads in one expression could swap the bytes.
    const quint16 lo = ReadByte();
    return quint16(lo | (quint16(ReadByte()) << 8));
}

quint32 TBitsEngine::ReadDWord()
{
    const quint32 lo = ReadWord();
    return lo | (quint32(ReadWord()) << 16);
}

quint32 TBitsEngine::ReadBits(int n)
{
    quint32 value = 0;
    for (int i = 0; i < n; ++i) {
        // A new byte is fetched only when the last one is used up, so a field may begin in the
        // middle of a byte.
        if (m_bitCount == 0) {
            m_buffer = ReadByte();
            m_bitCount = 8;
        }
        --m_bitCount;
        value = (value << 1) | ((m_buffer >> m_bitCount) & 1u);
    }
    return value;
}

qint32 TBitsEngine::ReadSignedBits(int n)
{
    const quint32 v = ReadBits(n);
    // Fills the upper bits with ones when the sign bit is set: the 5 bits 11101 read as 29 and
    // become -3. Widths of 0 and 32 are left out, as there is nothing to extend and the shifts
    // would be undefined.
    if (n > 0 && n < 32 && (v & (1u << (n - 1))))
        return qint32(v | (~0u << n));
    return qint32(v);
}

SwfRect TBitsEngine::ReadRect()
{
    SwfRect r;
    const int n = int(ReadBits(5));
    r.Xmin = ReadSignedBits(n);
    r.Xmax = ReadSignedBits(n);
    r.Ymin = ReadSignedBits(n);
    r.Ymax = ReadSignedBits(n);
    // Drops the padding bits, so the next bit read starts on a fresh byte.
    m_bitCount = 0;
    return r;
}

// ---------------------------------------------------------------------------------------
// Inflating

QByteArray InflateSwfBody(const QByteArray& compressed, qint64 maxSize, bool allowIncomplete)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw LeaflineError(QStringLiteral("Cannot start decompressing"));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());

    QByteArray out;
    // Reaching this limit ends the loop and counts as complete, so a small maxSize yields just the
    // beginning of the movie without an error.
    const qint64 limit = std::min(maxSize, MaxBodySize);
    int rc = Z_OK;
    while (rc == Z_OK && out.size() < limit) {
        const qint64 chunk = std::min<qint64>(limit - out.size(), 256 * 1024);
        const qsizetype before = out.size();
        out.resize(before + chunk);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        zs.avail_out = uInt(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Cuts the array back to what inflate produced: with a chunk of 262144 and 62144 bytes
        // left free, it grows by 200000.
        out.resize(before + (chunk - zs.avail_out));
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break; // input used up without the end of the stream
    }
    const bool complete = rc == Z_STREAM_END || out.size() >= limit;
    inflateEnd(&zs);
    // With allowIncomplete the bytes inflated so far are returned, even when the data turned out
    // to be damaged.
    if (!complete && !allowIncomplete) {
        if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_NEED_DICT)
            throw LeaflineError(QStringLiteral("The compressed SWF data is damaged"));
        throw LeaflineError(QStringLiteral("The compressed SWF data is incomplete"));
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// TSWFStreamReader

TSWFStreamReader::TSWFStreamReader(const QString& path)
{
    LoadFromFile(path);
}

void TSWFStreamReader::LoadFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw LeaflineError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()));
    LoadFromStream(&f);
}

void TSWFStreamReader::readHeaderFields(QIODevice* stream)
{
    // The engine reads no byte ahead, so afterwards the stream stands on the first byte of the
    // body.
    TBitsEngine bits(stream);
    m_frame = bits.ReadRect();
    m_frameRate = bits.ReadWord();
    m_frameCount = bits.ReadWord();
}

void TSWFStreamReader::LoadFromStream(QIODevice* stream)
{
    // All fields are reset first, so a reader can be loaded again and keeps nothing of the earlier
    // movie when the new one is refused.
    m_valid = false;
    m_compressed = false;
    m_version = 8;
    m_fileLength = 0;
    m_frame = SwfRect();
    m_frameRate = 0;
    m_frameCount = 0;
    m_body.clear();

    // Peeking leaves the position alone, so a stream that is not a SWF is returned unread. The
    // three ReadByte calls below then step over the signature.
    const QByteArray start = stream->peek(4);
    const QByteArray signature = start.left(3);
    if (start.size() < 4 || (signature != "FWS" && signature != "CWS"))
        return;
    m_valid = true;
    m_compressed = signature == "CWS";

    TBitsEngine bits(stream);
    bits.ReadByte();
    bits.ReadByte();
    bits.ReadByte();
    m_version = bits.ReadByte();
    m_fileLength = bits.ReadDWord();

    // Only the first 8 bytes are plain in both forms. In a compressed movie the frame, rate and
    // count are inside the zlib data and can be read only after inflating.
    if (!m_compressed) {
        readHeaderFields(stream);
        m_body = stream->readAll();
        return;
    }
    // The declared length is not trusted: the whole zlib stream is the movie.
    QByteArray inflated = InflateSwfBody(stream->readAll(), MaxBodySize);
    QBuffer buffer(&inflated);
    buffer.open(QIODevice::ReadOnly);
    readHeaderFields(&buffer);
    m_body = inflated.mid(buffer.pos());
}

int TSWFStreamReader::headerSize() const
{
    // The 8 bytes before the rectangle, the rectangle rounded up to whole bytes, and 4 bytes for
    // rate and count. With n = 15 the rectangle has 65 bits, so (65 + 7) / 8 = 9 bytes and 21 in
    // total.
    const int n = TBitsEngine::RectBits(m_frame);
    return 8 + (5 + 4 * n + 7) / 8 + 4;
}

void TSWFStreamReader::SaveToFile(const QString& path)
{
    // The movie is built in memory first, so an error while compressing leaves the target file
    // untouched.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(&buffer);
    if (!WriteFileAtomically(path, data))
        throw LeaflineError(QStringLiteral("Cannot create file \"%1\".").arg(path));
}

void TSWFStreamReader::SaveToStream(QIODevice* stream)
{
    SwfRect rect = m_frame;
    if (rect.Xmin > rect.Xmax)
        std::swap(rect.Xmin, rect.Xmax);
    if (rect.Ymin > rect.Ymax)
        std::swap(rect.Ymin, rect.Ymax);
    // The ordered rectangle goes back into the object, so its fields match what is written. The
    // length below is that of the uncompressed movie with its header, in the compressed form too.
    m_frame = rect;
    m_fileLength = quint32(m_body.size() + headerSize());

    TBitsEngine bits(stream);
    if (!m_compressed) {
        bits.WriteByte('F');
        bits.WriteByte('W');
        bits.WriteByte('S');
        bits.WriteByte(m_version);
        bits.WriteDWord(m_fileLength);
        bits.WriteRect(rect);
        bits.WriteWord(m_frameRate);
        bits.WriteWord(m_frameCount);
        if (stream->write(m_body) != m_body.size())
            throw LeaflineError(QStringLiteral("Stream write error"));
        return;
    }

    // Compressed movies exist only from SWF version 6 on, so a lower number is raised, in the
    // object as well.
    m_version = std::max<quint8>(m_version, 6);
    bits.WriteByte('C');
    bits.WriteByte('W');
    bits.WriteByte('S');
    bits.WriteByte(m_version);
    bits.WriteDWord(m_fileLength);

    QByteArray head;
    {
        QBuffer hb(&head);
        hb.open(QIODevice::WriteOnly);
        TBitsEngine hbits(&hb);
        hbits.WriteRect(rect);
        hbits.WriteWord(m_frameRate);
        hbits.WriteWord(m_frameCount);
    }

    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw LeaflineError(QStringLiteral("Cannot start compressing"));
    QByteArray out(256 * 1024, Qt::Uninitialized);
    // Repeats while deflate fills the whole output buffer, since more may be waiting, and on
    // Z_FINISH until the stream's end is reached. Z_BUF_ERROR only means that there was nothing
    // left to do and is not treated as a failure. The lambda frees the zlib state itself before
    // raising, as z_stream has no destructor.
    auto pump = [&](const char* data, qsizetype size, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        zs.avail_in = uInt(size);
        int rc = Z_OK;
        do {
            zs.next_out = reinterpret_cast<Bytef*>(out.data());
            zs.avail_out = uInt(out.size());
            rc = deflate(&zs, flush);
            const qsizetype produced = out.size() - zs.avail_out;
            if (rc == Z_STREAM_ERROR || stream->write(out.constData(), produced) != produced) {
                deflateEnd(&zs);
                throw LeaflineError(QStringLiteral("Stream write error"));
            }
        } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    };

    pump(head.constData(), head.size(), Z_NO_FLUSH);
    const qsizetype chunk = 64 * 1024;
    // The lower bound of 1 avoids dividing by zero or a negative number for tiny bodies. A body of
    // 100022 bytes has the base 100000: the first chunk reports 66, the second 100. The cap is
    // needed because the last quotient can exceed 100.
    const double progressBase = std::max<double>(1.0, double(m_body.size()) - 22.0);
    for (qsizetype pos = 0; pos < m_body.size(); pos += chunk) {
        const qsizetype n = std::min(chunk, m_body.size() - pos);
        pump(m_body.constData() + pos, n, Z_NO_FLUSH);
        if (m_progress)
            m_progress(int(std::min<long>(100, std::lrint(double(pos + n) / progressBase * 100.0))));
    }
    // Without new input this makes zlib hand out what it still holds and close the stream.
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&zs);
}

// ---------------------------------------------------------------------------------------
// Helpers

namespace {

bool checkSwfPath(const QString& path)
{
    // Refuses with a warning to the user instead of an exception. Only existence and the
    // extension, in either case, are tested, not the content.
    if (!QFileInfo::exists(path)) {
        showWarning(path + QStringLiteral(" do not exist."));
        return false;
    }
    if (QFileInfo(path).suffix().compare(QLatin1String("swf"), Qt::CaseInsensitive) != 0) {
        showWarning(path + QStringLiteral(" is not a SWF File."));
        return false;
    }
    return true;
}

} // namespace

void GetSwfSize(const QString& path, int& width, int& height)
{
    // A refused path leaves width and height as they were, so callers must give them a value
    // first.
    if (!checkSwfPath(path))
        return;
    TSWFStreamReader reader(path);
    width = reader.width();
    height = reader.height();
}

void ResizeSwf(const QString& source, const QString& target, int width, int height)
{
    if (!checkSwfPath(source))
        return;
    // The source is read whole and closed before anything is written, so source and target may be
    // the same file.
    TSWFStreamReader reader(source);
    reader.setWidth(width);
    reader.setHeight(height);
    reader.SaveToFile(target);
}

} // namespace leafline
