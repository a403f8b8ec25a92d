// SWF header reading and writing: frame sizes, resizing, compression, bad files.
#include "import/ConverterTestPdfs.h"
#include "support/TestEnv.h"

#include "formats/swf/SWFStreamReader.h"
#include "formats/swf/SwfFormat.h"
#include "formats/swf/SwfWriter.h"
#include "foundation/Errors.h"
#include "foundation/UserNotice.h"

#include <QBuffer>

using namespace leafline;
using namespace leafline::test;

namespace {

// Keeps the notices as a list, so a test can compare their wording, number and order.
class RecordingSink : public NoticeSink {
public:
    void warning(const QString& text) override { warnings.append(text); }
    QStringList warnings;
};

// A movie with one shape on its frame, so there are tags to carry along.
QByteArray movie(int widthTwips, int heightTwips, bool compressed)
{
    // Sizes are in twips, 20 to a pixel: 11000 x 8000 is a frame of 550 x 400 pixels. The minimum
    // edges keep their defaults.
    SwfRect frame;
    frame.Xmax = widthTwips;
    frame.Ymax = heightTwips;
    SwfWriter writer(frame);
    SwfShape shape;
    shape.addRect(QRect(0, 0, 2000, 1000), shape.addFill(SwfFillStyle::solid(Qt::blue)), 0);
    writer.placeObject(writer.addShape(shape), 1);
    writer.showFrame();
    return writer.toBytes(compressed);
}

// Takes its own copy, as QBuffer needs an array it may change. The buffer is gone when the reader
// is returned, so LoadFromStream must have taken in everything the caller asks for later.
TSWFStreamReader readBytes(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TSWFStreamReader reader;
    reader.LoadFromStream(&buffer);
    return reader;
}

QByteArray writeBytes(TSWFStreamReader& reader)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    reader.SaveToStream(&buffer);
    return out;
}

class SwfStreamReaderTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The previous sink is kept so that TearDown can put it back; otherwise the program would
        // be left pointing at a member of a destroyed fixture.
        m_previous = setNoticeSink(&sink);
    }
    void TearDown() override { setNoticeSink(m_previous); }

    RecordingSink sink;

private:
    NoticeSink* m_previous = nullptr;
};

} // namespace

TEST_F(SwfStreamReaderTest, ReadsFrameSizeAndHeaderSize)
{
    TSWFStreamReader reader = readBytes(movie(11000, 8000, false));
    ASSERT_TRUE(reader.valid());
    EXPECT_FALSE(reader.compressed());
    EXPECT_EQ(reader.width(), 550);
    EXPECT_EQ(reader.height(), 400);
    // 11000 lies between 8192 and 16384 and needs 14 bits; the sign bit makes it 15. All four
    // edges share this width.
    EXPECT_EQ(swf::rectBits(reader.FrameRect()), 15);
    // Eight bytes for signature, version and length, then 5 + 4 * 15 = 65 bits rounded up to 9
    // bytes for the rectangle, then two bytes each for rate and frame count: 8 + 9 + 4 = 21.
    EXPECT_EQ(reader.headerSize(), 21);
    // The rate is a fixed-point number with eight fraction bits, so 12 frames a second reads as 12
    // * 256.
    EXPECT_EQ(reader.frameRate(), 12 * 256);
    EXPECT_EQ(reader.frameCount(), 1);
}

TEST_F(SwfStreamReaderTest, ResizeChangesOnlyTheFrameAndTheLength)
{
    const QString source = root() + "movie.swf";
    const QString target = root() + "sized.swf";
    const QByteArray original = movie(11000, 8000, false);
    WriteFile(source, original);

    // The new size is given in pixels, so 1000 x 700 becomes 20000 x 14000 twips in the frame.
    ResizeSwf(source, target, 1000, 700);

    const QByteArray resized = ReadFile(target);
    TSWFStreamReader reader = readBytes(resized);
    EXPECT_EQ(reader.FrameRect().Xmax, 20000);
    EXPECT_EQ(reader.FrameRect().Ymax, 14000);
    // 20000 needs 15 bits and a sign bit. The rectangle then takes 5 + 4 * 16 = 69 bits, which
    // still fit in 9 bytes, so the header length does not change.
    EXPECT_EQ(swf::rectBits(reader.FrameRect()), 16);
    EXPECT_EQ(reader.fileLength(), quint32(resized.size()));
    // Tags after the header (21 bytes before and after) are byte-identical.
    EXPECT_EQ(reader.headerSize(), 21);
    EXPECT_EQ(resized.mid(21), original.mid(21));
    EXPECT_EQ(reader.Body(), readBytes(original).Body());
}

TEST_F(SwfStreamReaderTest, CompressedVersion5IsWrittenBackAsVersion6)
{
    QByteArray bytes = movie(11000, 8000, true);
    // Byte 3 is the version, right after the three signature letters. Compression belongs to
    // version 6 and later, so this header contradicts itself: it can be read, but it is written
    // back as 6.
    bytes[3] = 5;
    TSWFStreamReader reader = readBytes(bytes);
    ASSERT_TRUE(reader.compressed());
    EXPECT_EQ(reader.version(), 5);
    const QByteArray body = reader.Body();

    const QByteArray written = writeBytes(reader);
    EXPECT_TRUE(written.startsWith("CWS"));
    EXPECT_EQ(written[3], 6);
    TSWFStreamReader again = readBytes(written);
    EXPECT_EQ(again.Body(), body);
    EXPECT_EQ(again.width(), 550);
    // The length field counts the header and the unpacked body, not the smaller number of bytes in
    // the compressed file.
    EXPECT_EQ(again.fileLength(), quint32(body.size() + again.headerSize()));
}

TEST_F(SwfStreamReaderTest, CompressionReportsProgressUpTo100)
{
    SwfRect frame;
    frame.Xmax = frame.Ymax = 2000;
    TSWFStreamReader reader;
    reader.setFrameRect(frame);
    // The body is filler that nobody parses as tags; it only gives the compressor enough data to
    // report progress on.
    reader.setBody(QByteArray(300 * 1024, 'x'));
    reader.setCompressed(true);
    QList<int> reported;
    reader.setProgressCallback([&](int percent) { reported.append(percent); });
    writeBytes(reader);
    ASSERT_FALSE(reported.isEmpty());
    // Equal neighbours are allowed, but a percentage may not fall back.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.last(), 100);
}

TEST_F(SwfStreamReaderTest, RectanglesSurviveTheBitFields)
{
    // Values are Xmin, Xmax, Ymin, Ymax. They cover an empty rectangle, negative edges, and -16384
    // and 16383, the two ends of what 15 signed bits can hold.
    const QList<SwfRect> cases = {
        {0, 0, 0, 0}, {0, 11000, 0, 8000}, {-200, 300, -1, 1}, {-16384, 16383, 5, 7}, {0, 1, 0, 0},
    };
    for (const SwfRect& r : cases) {
        swf::ByteWriter writer;
        writer.rect(r);
        // The marker shows that the reader stops at the same byte as the writer. {0, 1, 0, 0}
        // takes 5 + 4 * 2 = 13 bits, so three padding bits must be skipped before the marker is
        // read.
        writer.u16(0xBEEF);
        const QByteArray bytes = writer.take();

        swf::ByteReader reader(bytes);
        const SwfRect back = reader.rect();
        EXPECT_EQ(back.Xmin, r.Xmin);
        EXPECT_EQ(back.Xmax, r.Xmax);
        EXPECT_EQ(back.Ymin, r.Ymin);
        EXPECT_EQ(back.Ymax, r.Ymax);
        EXPECT_EQ(reader.u16(), 0xBEEF) << "rectangle " << r.Xmin << " " << r.Xmax;
        EXPECT_FALSE(reader.failed());
    }
    swf::ByteWriter zero;
    // With nothing to store, the field width is 0 and only the five-bit count remains, padded to
    // one zero byte.
    zero.rect(SwfRect());
    EXPECT_EQ(zero.take(), QByteArray(1, '\0'));
}

TEST_F(SwfStreamReaderTest, GetSwfSizeChecksNameAndExistence)
{
    const QString upper = root() + "x.SWF";
    WriteFile(upper, movie(11000, 8000, true));
    const QString text = root() + "x.txt";
    // The content is a real movie, so the refusal can only come from the file name.
    WriteFile(text, movie(11000, 8000, false));
    const QString missing = root() + "missing.swf";

    int w = -1, h = -1;
    GetSwfSize(upper, w, h);
    EXPECT_EQ(w, 550);
    EXPECT_EQ(h, 400);

    // The value 7 is a marker: calls that fail must leave both numbers as they were.
    w = h = 7;
    GetSwfSize(text, w, h);
    GetSwfSize(missing, w, h);
    ResizeSwf(missing, root() + "out.swf", 10, 10);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 7);
    // One warning for each failed call, in call order; the missing file is named twice, first by
    // GetSwfSize and then by ResizeSwf.
    EXPECT_EQ(sink.warnings,
              QStringList({text + " is not a SWF File.", missing + " do not exist.", missing + " do not exist."}));
    EXPECT_FALSE(QFile::exists(root() + "out.swf"));
}

TEST_F(SwfStreamReaderTest, NonSwfLoadsEmptyAndResizesToAHeaderOnlyFile)
{
    const QString source = root() + "fake.swf";
    WriteFile(source, "GIF89a not a movie at all");
    TSWFStreamReader reader(source);
    EXPECT_FALSE(reader.valid());
    EXPECT_EQ(reader.width(), 0);
    EXPECT_EQ(reader.height(), 0);

    // Resizing a file that is no movie does not fail. It writes an uncompressed header with the
    // new frame and no tags after it.
    ResizeSwf(source, root() + "header.swf", 100, 50);
    const QByteArray header = ReadFile(root() + "header.swf");
    TSWFStreamReader written = readBytes(header);
    EXPECT_TRUE(header.startsWith("FWS"));
    EXPECT_EQ(written.width(), 100);
    EXPECT_EQ(written.height(), 50);
    EXPECT_TRUE(written.Body().isEmpty());
    EXPECT_EQ(header.size(), written.headerSize());
}

TEST_F(SwfStreamReaderTest, DamagedFilesRaiseAndLyingLengthsDoNotMatter)
{
    const QByteArray good = movie(11000, 8000, true);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool raises;
    };
    QByteArray lyingLong = movie(11000, 8000, false);
    // Bytes 4 to 7 hold the length with the lowest byte first, so byte 7 weighs most.
    lyingLong[4] = char(0xFF);
    lyingLong[7] = char(0x7F); // claims about 2 GB
    QByteArray lyingShort = good;
    // The length field now says 10, less than the header alone, yet the size must still be read
    // correctly.
    lyingShort[4] = 10;
    lyingShort[5] = lyingShort[6] = lyingShort[7] = 0;
    QByteArray garbled = good;
    // Starts at 10 to spare the 8 plain header bytes and the two-byte zlib header, so the damage
    // is met only while unpacking.
    for (int i = 10; i < garbled.size(); ++i)
        garbled[i] = char(0xA5 ^ i);
    // The cut headers are built with an explicit length, because a plain string would end at the
    // first zero byte.
    const QList<Case> cases = {
        {"truncated zlib stream", good.left(good.size() / 2), true},
        {"damaged zlib stream", garbled, true},
        {"header cut after the signature", QByteArray("FWS\x08\x10", 5), true},
        {"rectangle cut", QByteArray("FWS\x08\x20\x00\x00\x00\x78", 9), true},
        {"length far too large", lyingLong, false},
        {"length too small", lyingShort, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root() + "bad.swf";
        WriteFile(path, c.bytes);
        int w = 0, h = 0;
        if (c.raises) {
            EXPECT_THROW(GetSwfSize(path, w, h), LeaflineError);
        } else {
            EXPECT_NO_THROW(GetSwfSize(path, w, h));
            EXPECT_EQ(w, 550);
            EXPECT_EQ(h, 400);
        }
    }
}
