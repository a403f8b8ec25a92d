/*
 * Packs numbers, colours, rectangles and transforms into SWF's mix of little-endian byte fields
 * and most-significant-bit-first bit fields, and unpacks them again. Both directions keep a
 * position inside the current byte. Byte-sized writes first pad out a started byte, and byte-sized
 * reads drop what is left of one, so callers can switch between the two kinds freely. The writer
 * picks field widths with the bit-count helpers before it emits a record. The reader carries a
 * sticky failure flag, which lets callers run a series of reads and check the result once.
 */
#include "formats/swf/SwfFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace leafline::swf {

int unsignedBits(quint64 v)
{
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// The extra bit is the sign. Negative values are complemented first, so -2 becomes 1 and needs 2
// bits, while 2 needs 3. Zero and -1 both need 1.
int signedBits(qint64 v) { return v < 0 ? unsignedBits(quint64(~v)) + 1 : unsignedBits(quint64(v)) + 1; }

// Works from magnitudes, so a coordinate of 5500 takes 13 bits plus a sign bit, 14 in all. A
// negative power of two gets one bit more than signedBits would give: -4 yields 4, not 3. An
// all-zero rectangle gets width 0, and its coordinates then take no space.
int rectBits(const SwfRect& r)
{
    quint64 largest = 0;
    for (qint32 v : {r.Xmin, r.Xmax, r.Ymin, r.Ymax})
        largest = std::max(largest, quint64(std::abs(qint64(v))));
    return largest == 0 ? 0 : unsignedBits(largest) + 1;
}

// ---------------------------------------------------------------------------------------

void ByteWriter::u8(quint8 v)
{
    flushBits();
    m_data.append(char(v));
}

void ByteWriter::u16(quint16 v)
{
    u8(quint8(v & 0xFF));
    u8(quint8(v >> 8));
}

void ByteWriter::u32(quint32 v)
{
    u16(quint16(v & 0xFFFF));
    u16(quint16(v >> 16));
}

void ByteWriter::cstring(const QByteArray& utf8)
{
    flushBits();
    m_data += utf8;
    m_data.append('\0');
}

// Emits the lowest n bits of value, highest first, and stores a byte whenever eight have gathered.
// With n = 0 nothing is written. Negative numbers work through sbits because their two's
// complement low bits are what the field holds.
void ByteWriter::bits(quint32 value, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        m_bitBuffer = (m_bitBuffer << 1) | ((value >> i) & 1u);
        if (++m_bitCount == 8) {
            m_data.append(char(m_bitBuffer & 0xFF));
            m_bitBuffer = 0;
            m_bitCount = 0;
        }
    }
}

// Pads the open byte with zeros on the right: pending bits 101 become 0xA0. Does nothing on a byte
// boundary, so repeated calls add no bytes.
void ByteWriter::flushBits()
{
    if (m_bitCount > 0) {
        m_data.append(char((m_bitBuffer << (8 - m_bitCount)) & 0xFF));
        m_bitBuffer = 0;
        m_bitCount = 0;
    }
}

void ByteWriter::rect(const SwfRect& r)
{
    flushBits();
    const int n = rectBits(r);
    bits(quint32(n), 5);
    for (qint32 v : {r.Xmin, r.Xmax, r.Ymin, r.Ymax})
        sbits(v, n);
    flushBits();
}

void ByteWriter::matrix(const QTransform& m)
{
    flushBits();
    // Converts to 16.16 fixed point, where 1.0 is 65536. Comparing these integers below means a
    // scale that rounds to exactly 1 counts as no scale and is left out.
    auto fixed = [](double v) { return qint32(std::lround(v * 65536.0)); };
    const qint32 sx = fixed(m.m11()), sy = fixed(m.m22());
    const qint32 r0 = fixed(m.m12()), r1 = fixed(m.m21());
    const bool hasScale = sx != 65536 || sy != 65536;
    bits(hasScale ? 1 : 0, 1);
    if (hasScale) {
        const int n = std::max(signedBits(sx), signedBits(sy));
        bits(quint32(n), 5);
        sbits(sx, n);
        sbits(sy, n);
    }
    const bool hasRotate = r0 != 0 || r1 != 0;
    bits(hasRotate ? 1 : 0, 1);
    if (hasRotate) {
        const int n = std::max(signedBits(r0), signedBits(r1));
        bits(quint32(n), 5);
        sbits(r0, n);
        sbits(r1, n);
    }
    // The translation is in whole twips, not 16.16. Its width field has no presence flag in front,
    // so a zero translation is expressed by width 0.
    const qint32 tx = qint32(std::lround(m.dx())), ty = qint32(std::lround(m.dy()));
    const int n = (tx == 0 && ty == 0) ? 0 : std::max(signedBits(tx), signedBits(ty));
    bits(quint32(n), 5);
    sbits(tx, n);
    sbits(ty, n);
    flushBits();
}

void ByteWriter::rgb(const QColor& c)
{
    u8(quint8(c.red()));
    u8(quint8(c.green()));
    u8(quint8(c.blue()));
}

void ByteWriter::rgba(const QColor& c)
{
    rgb(c);
    u8(quint8(c.alpha()));
}

void ByteWriter::tag(quint16 code, const QByteArray& body)
{
    flushBits();
    // The low six bits hold the length, and 0x3F there announces a separate 32-bit length. A
    // 3-byte body under code 9 gives 9 * 64 + 3 = 0x0243; a body of exactly 63 bytes already needs
    // the long form.
    if (body.size() < 0x3F) {
        u16(quint16((code << 6) | quint16(body.size())));
    } else {
        u16(quint16((code << 6) | 0x3F));
        u32(quint32(body.size()));
    }
    m_data += body;
}

// Hands over the finished bytes and leaves the writer empty, ready for reuse.
QByteArray ByteWriter::take()
{
    flushBits();
    QByteArray out;
    out.swap(m_data);
    return out;
}

// ---------------------------------------------------------------------------------------

bool ByteReader::need(qsizetype n)
{
    // The started byte has already been counted in m_pos, so clearing the bit count is enough to
    // move to the next whole byte.
    m_bitCount = 0;
    if (m_failed || n > m_size - m_pos) {
        m_failed = true;
        return false;
    }
    return true;
}

quint8 ByteReader::u8()
{
    if (!need(1))
        return 0;
    return quint8(m_data[m_pos++]);
}

quint16 ByteReader::u16()
{
    if (!need(2))
        return 0;
    const quint16 v = quint16(quint8(m_data[m_pos]) | (quint8(m_data[m_pos + 1]) << 8));
    m_pos += 2;
    return v;
}

quint32 ByteReader::u32()
{
    // The low half is read in its own statement because the order of two calls inside one
    // expression is not fixed.
    const quint32 lo = u16();
    return lo | (quint32(u16()) << 16);
}

QByteArray ByteReader::bytes(qsizetype n)
{
    if (n < 0 || !need(n))
        return {};
    QByteArray out(m_data + m_pos, n);
    m_pos += n;
    return out;
}

QByteArray ByteReader::rest() { return bytes(remaining()); }

QByteArray ByteReader::cstring()
{
    m_bitCount = 0;
    if (m_failed)
        return {};
    const char* start = m_data + m_pos;
    const char* end = static_cast<const char*>(memchr(start, 0, size_t(m_size - m_pos)));
    if (!end) {
        m_failed = true;
        return {};
    }
    QByteArray out(start, end - start);
    m_pos += (end - start) + 1;
    return out;
}

void ByteReader::skip(qsizetype n)
{
    if (n < 0 || !need(n))
        return;
    m_pos += n;
}

quint32 ByteReader::bits(int n)
{
    quint32 value = 0;
    for (int i = 0; i < n; ++i) {
        if (m_bitCount == 0) {
            // Running out part way through a field discards the bits gathered so far and returns
            // 0, not a partial value.
            if (m_failed || m_pos >= m_size) {
                m_failed = true;
                return 0;
            }
            m_bitBuffer = quint8(m_data[m_pos++]);
            m_bitCount = 8;
        }
        --m_bitCount;
        value = (value << 1) | ((m_bitBuffer >> m_bitCount) & 1u);
    }
    return value;
}

qint32 ByteReader::sbits(int n)
{
    const quint32 v = bits(n);
    // Fills the bits above the field with ones when its top bit is set: 11110 in 5 bits is 30 and
    // becomes -2. Widths 0 and 32 skip this, since shifting by them here would be undefined and
    // neither needs extending.
    if (n > 0 && n < 32 && (v & (1u << (n - 1))))
        return qint32(v | (~0u << n));
    return qint32(v);
}

SwfRect ByteReader::rect()
{
    align();
    SwfRect r;
    const int n = int(bits(5));
    r.Xmin = sbits(n);
    r.Xmax = sbits(n);
    r.Ymin = sbits(n);
    r.Ymax = sbits(n);
    align();
    return r;
}

QTransform ByteReader::matrix()
{
    align();
    // These defaults stand for the optional parts, so a record without scale or rotation reads as
    // the identity.
    double sx = 1.0, sy = 1.0, r0 = 0.0, r1 = 0.0;
    if (bits(1)) {
        const int n = int(bits(5));
        sx = fbits(n);
        sy = fbits(n);
    }
    if (bits(1)) {
        const int n = int(bits(5));
        r0 = fbits(n);
        r1 = fbits(n);
    }
    const int n = int(bits(5));
    const double tx = sbits(n);
    const double ty = sbits(n);
    align();
    return QTransform(sx, r0, r1, sy, tx, ty);
}

QColor ByteReader::rgb()
{
    // Separate declarators are evaluated left to right, which keeps the byte order; calls placed
    // directly in the QColor arguments would have no such guarantee.
    const int r = u8(), g = u8(), b = u8();
    return QColor(r, g, b);
}

QColor ByteReader::rgba()
{
    const int r = u8(), g = u8(), b = u8(), a = u8();
    return QColor(r, g, b, a);
}

QColor ByteReader::argb()
{
    const int a = u8(), r = u8(), g = u8(), b = u8();
    return QColor(r, g, b, a);
}

QByteArray readTag(ByteReader& reader, TagHeader& header)
{
    header = TagHeader();
    const quint16 codeAndLength = reader.u16();
    if (reader.failed())
        return {};
    header.code = quint16(codeAndLength >> 6);
    header.length = codeAndLength & 0x3F;
    if (header.length == 0x3F)
        header.length = reader.u32();
    if (reader.failed())
        return {};
    // A cut-off body is returned as far as it goes and reported through truncated, without marking
    // the reader as failed. Asking for the claimed length would fail and lose those bytes.
    const qsizetype available = std::min<qsizetype>(header.length, reader.remaining());
    header.truncated = available < header.length;
    return reader.bytes(available);
}

} // namespace leafline::swf
