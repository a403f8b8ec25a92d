#pragma once
// Tag codes and the byte and bit encodings of the SWF file format, for the movie writer and
// the renderer. The reader never reads past its data: a read beyond the end gives zeros and
// marks the reader as failed, so damaged files end a parse instead of crashing it.
#include "formats/swf/SWFStreamReader.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTransform>
#include <QtGlobal>

namespace leafline::swf {

enum TagCode : quint16 {
    TagEnd = 0,
    TagShowFrame = 1,
    TagDefineShape = 2,
    TagPlaceObject = 4,
    TagRemoveObject = 5,
    TagDefineBits = 6,
    TagJPEGTables = 8,
    TagSetBackgroundColor = 9,
    TagDefineBitsLossless = 20,
    TagDefineBitsJPEG2 = 21,
    TagDefineShape2 = 22,
    TagPlaceObject2 = 26,
    TagRemoveObject2 = 28,
    TagDefineShape3 = 32,
    TagDefineBitsJPEG3 = 35,
    TagDefineBitsLossless2 = 36,
    TagDefineSprite = 39,
    TagFileAttributes = 69,
    TagPlaceObject3 = 70,
    TagMetadata = 77,
    TagDefineShape4 = 83,
    TagDefineBitsJPEG4 = 90,
};

enum FillType : quint8 {
    FillSolid = 0x00,
    FillLinearGradient = 0x10,
    FillRadialGradient = 0x12,
    FillFocalGradient = 0x13,
    FillRepeatingBitmap = 0x40,
    FillClippedBitmap = 0x41,
    FillRepeatingBitmapHard = 0x42,
    FillClippedBitmapHard = 0x43,
};

constexpr int TwipsPerPixel = 20;
constexpr quint32 FileAttributesHasMetadata = 0x10;

// Number of bits of a signed field that holds v.
int signedBits(qint64 v);
// Number of bits of an unsigned field that holds v.
int unsignedBits(quint64 v);
// Number of bits of each field of a RECT record that holds every coordinate of r.
int rectBits(const SwfRect& r);

class ByteWriter {
public:
    void u8(quint8 v);
    void u16(quint16 v);
    void u32(quint32 v);
    void bytes(const QByteArray& data)
    {
        flushBits();
        m_data += data;
    }
    void cstring(const QByteArray& utf8);
    void bits(quint32 value, int n);
    void sbits(qint32 value, int n) { bits(quint32(value), n); }
    void flushBits();
    void rect(const SwfRect& r);
    // SWF MATRIX record; translation in twips.
    void matrix(const QTransform& m);
    void rgb(const QColor& c);
    void rgba(const QColor& c);
    // Appends a complete tag (short or long header as the length needs).
    void tag(quint16 code, const QByteArray& body);

    const QByteArray& data() const { return m_data; }
    QByteArray take();

private:
    QByteArray m_data;
    quint32 m_bitBuffer = 0;
    int m_bitCount = 0;
};

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const char* data, qsizetype size) : m_data(data), m_size(size) { }
    explicit ByteReader(const QByteArray& data) : ByteReader(data.constData(), data.size()) { }

    quint8 u8();
    quint16 u16();
    quint32 u32();
    QByteArray bytes(qsizetype n);
    QByteArray rest();
    QByteArray cstring();
    void skip(qsizetype n);
    quint32 bits(int n);
    qint32 sbits(int n);
    // Fixed-point 16.16 value stored in n bits.
    double fbits(int n) { return sbits(n) / 65536.0; }
    void align() { m_bitCount = 0; }
    SwfRect rect();
    QTransform matrix();
    QColor rgb();
    QColor rgba();
    QColor argb();

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_pos >= m_size; }
    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_failed ? 0 : m_size - m_pos; }
    const char* current() const { return m_data + m_pos; }

private:
    bool need(qsizetype n);

    const char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_pos = 0;
    quint8 m_bitBuffer = 0;
    int m_bitCount = 0;
    bool m_failed = false;
};

struct TagHeader {
    quint16 code = 0;
    qsizetype length = 0;
    bool truncated = false; // the tag claims more bytes than the data holds
};
// Reads the next tag header and returns the tag's body (cut at the end of the data).
QByteArray readTag(ByteReader& reader, TagHeader& header);

} // namespace leafline::swf
