/*
 * Loads a SWF movie as header fields plus an uninterpreted body, lets the fields be changed and
 * writes the movie back. Loading checks the signature, inflates the rest when it is compressed and
 * splits it in readHeaderFields; saving recomputes the length and, for a compressed movie, packs
 * frame fields and body into one zlib stream. Data with another signature raises no error and
 * shows only in valid(), while failed reads and writes raise LeaflineError.
 */
#include "formats/swf/SWFStreamReader.h"
#include "formats/swf/SwfFormat.h"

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

[[noreturn]] void readError() { throw LeaflineError(QStringLiteral("Stream read error")); }

// A movie larger than this after inflating is refused rather than held in memory.
constexpr qint64 MaxBodySize = qint64(1) << 30;

} // namespace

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
    // A caller can lower the bound but not raise it above MaxBodySize. With a limit of 0 the loop
    // is skipped and the result is empty.
    const qint64 limit = std::min(maxSize, MaxBodySize);
    int rc = Z_OK;
    while (rc == Z_OK && out.size() < limit) {
        // The last step is cut to what the limit leaves, so out never grows past it: a limit of
        // 300 KiB is filled in steps of 256 and 44 KiB.
        const qint64 chunk = std::min<qint64>(limit - out.size(), qint64{256} * 1024);
        const qsizetype before = out.size();
        out.resize(before + chunk);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        zs.avail_out = uInt(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        // avail_out is the part zlib left unused. Cutting it off keeps only real output, including
        // the bytes made before an error in this step, which allowIncomplete returns.
        out.resize(before + (chunk - zs.avail_out));
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break; // input used up without the end of the stream
    }
    const bool complete = rc == Z_STREAM_END || out.size() >= limit;
    // Released before the throws below, so the zlib state is freed on those paths too.
    inflateEnd(&zs);
    if (!complete && !allowIncomplete) {
        if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_NEED_DICT)
            throw LeaflineError(QStringLiteral("The compressed SWF data is damaged"));
        throw LeaflineError(QStringLiteral("The compressed SWF data is incomplete"));
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// TSWFStreamReader

TSWFStreamReader::TSWFStreamReader(const QString& path) { LoadFromFile(path); }

void TSWFStreamReader::LoadFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw LeaflineError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()));
    LoadFromStream(&f);
}

void TSWFStreamReader::readHeaderFields(const QByteArray& data)
{
    // The frame rectangle is packed in bits and varies in size, so the start of the tags is known
    // only from the reader's position after the two 16-bit fields.
    swf::ByteReader reader(data);
    m_frame = reader.rect();
    m_frameRate = reader.u16();
    m_frameCount = reader.u16();
    if (reader.failed())
        readError();
    m_body = data.mid(reader.pos());
}

void TSWFStreamReader::LoadFromStream(QIODevice* stream)
{
    // Everything read from a movie is reset first, so a reader used again shows nothing of the
    // earlier one when the new data is refused. The progress callback stays.
    m_valid = false;
    m_compressed = false;
    m_version = 8;
    m_fileLength = 0;
    m_frame = SwfRect();
    m_frameRate = 0;
    m_frameCount = 0;
    m_body.clear();

    // peek() leaves the bytes in the stream, so the read of the 8-byte start below still begins at
    // the signature.
    const QByteArray start = stream->peek(4);
    const QByteArray signature = start.left(3);
    if (start.size() < 4 || (signature != "FWS" && signature != "CWS"))
        return;
    m_valid = true;
    m_compressed = signature == "CWS";

    // These 8 bytes are uncompressed in both forms: signature (3), version (1), length (4).
    swf::ByteReader head(stream->read(8));
    head.skip(3);
    m_version = head.u8();
    m_fileLength = head.u32();
    if (head.failed())
        readError();
    // The declared length of a compressed movie is not trusted: the whole zlib stream is the movie.
    readHeaderFields(m_compressed ? InflateSwfBody(stream->readAll(), MaxBodySize) : stream->readAll());
}

// Bytes before the tags: the fixed 8, the rectangle (a 5-bit field width and four values of n
// bits, rounded up to whole bytes) and 4 for rate and count. With n = 15 the rectangle has 65
// bits, (65 + 7) / 8 = 9 bytes, and the header 21.
int TSWFStreamReader::headerSize() const
{
    const int n = swf::rectBits(m_frame);
    return 8 + (5 + 4 * n + 7) / 8 + 4;
}

// The movie is built whole in memory before path is touched, so an error while compressing leaves
// an existing file as it was.
void TSWFStreamReader::SaveToFile(const QString& path)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(&buffer);
    if (!WriteFileAtomically(path, data))
        throw LeaflineError(QStringLiteral("Cannot create file \"%1\".").arg(path));
}

// Saving also updates the object: m_frame gets its edges in order, m_fileLength is recomputed and
// m_version may rise.
void TSWFStreamReader::SaveToStream(QIODevice* stream)
{
    SwfRect rect = m_frame;
    if (rect.Xmin > rect.Xmax)
        std::swap(rect.Xmin, rect.Xmax);
    if (rect.Ymin > rect.Ymax)
        std::swap(rect.Ymin, rect.Ymax);
    m_frame = rect;
    // The length counts the uncompressed movie, header included, in both forms; m_frame has to be
    // in its final state because headerSize() measures it.
    m_fileLength = quint32(m_body.size() + headerSize());

    swf::ByteWriter frame;
    frame.rect(rect);
    frame.u16(m_frameRate);
    frame.u16(m_frameCount);
    const QByteArray head = frame.take();

    // SWF allows zlib compression from version 6 on, so version 5 is raised to 6 and version 8
    // stays.
    if (m_compressed)
        m_version = std::max<quint8>(m_version, 6);
    swf::ByteWriter start;
    start.bytes(m_compressed ? QByteArrayLiteral("CWS") : QByteArrayLiteral("FWS"));
    start.u8(m_version);
    start.u32(m_fileLength);
    // In a compressed movie the frame fields belong inside the zlib stream, so there they are left
    // to pump() below.
    if (!m_compressed)
        start.bytes(head);
    const QByteArray opening = start.take();
    if (stream->write(opening) != opening.size())
        throw LeaflineError(QStringLiteral("Stream write error"));
    if (!m_compressed) {
        if (stream->write(m_body) != m_body.size())
            throw LeaflineError(QStringLiteral("Stream write error"));
        return;
    }

    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw LeaflineError(QStringLiteral("Cannot start compressing"));
    QByteArray out(qsizetype{256} * 1024, Qt::Uninitialized);
    // Feeds one block to deflate and writes what comes out. A full output buffer may mean more is
    // waiting, so the loop repeats until room is left, and with Z_FINISH until the stream has
    // ended. The zlib state is released before a throw, since the final deflateEnd() is then not
    // reached.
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
    const qsizetype chunk = qsizetype{64} * 1024;
    // The floor of 1 keeps short bodies from dividing by zero or less. The base is smaller than
    // most bodies, so the share can pass 100 and is capped: a body of 1022 bytes gives 1022 /
    // 1000, 102 after rounding, reported as 100.
    const double progressBase = std::max<double>(1.0, double(m_body.size()) - 22.0);
    for (qsizetype pos = 0; pos < m_body.size(); pos += chunk) {
        const qsizetype n = std::min(chunk, m_body.size() - pos);
        pump(m_body.constData() + pos, n, Z_NO_FLUSH);
        if (m_progress)
            m_progress(int(std::min<long>(100, std::lrint(double(pos + n) / progressBase * 100.0))));
    }
    // Writes out what deflate still holds and closes the stream; without it the inflating side
    // would find the data incomplete.
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&zs);
}

// ---------------------------------------------------------------------------------------
// Helpers

namespace {

// Judges by the name alone, in either case of letters ("Book.SWF" passes); the signature is looked
// at only on loading.
bool checkSwfPath(const QString& path)
{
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

// Sizes are whole pixels with the rest dropped: 205 twips give 10. Errors while loading reach the
// caller as LeaflineError.
void GetSwfSize(const QString& path, int& width, int& height)
{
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
    TSWFStreamReader reader(source);
    // Only the right and bottom edges move, so the top left corner stays: with Xmin 100 and a
    // width of 300, Xmax becomes 6100.
    reader.setWidth(width);
    reader.setHeight(height);
    reader.SaveToFile(target);
}

} // namespace leafline
