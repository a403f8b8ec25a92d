// Movies made by the SWF writer, drawn back by the SWF renderer.
#include "converters/SwfRenderer.h"
#include "formats/swf/SwfFormat.h"
#include "formats/swf/SwfWriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>

#include <functional>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

constexpr int Px = 20; // twips per pixel

// Every movie of these tests has a 100 x 100 pixel frame.
SwfRect frame100()
{
    SwfRect r;
    // 2000 twips each way.
    r.Xmax = r.Ymax = 100 * Px;
    return r;
}

// A movie that load() refuses gives a null image, which the caller notices by its size. At the
// default size one picture pixel is one movie pixel, so probes can use movie coordinates.
QImage draw(const QByteArray& movie, int size = 100)
{
    SwfRenderer renderer;
    if (!renderer.load(movie))
        return QImage();
    return renderer.render(QSize(size, size));
}

// Compares each channel on its own. The tolerance takes up JPEG loss, smoothed edges and gradient
// steps, yet stays far below the 255 that separates the test colours in at least one channel.
bool near(QRgb c, QColor expected, int tolerance = 40)
{
    return std::abs(qRed(c) - expected.red()) <= tolerance && std::abs(qGreen(c) - expected.green()) <= tolerance &&
           std::abs(qBlue(c) - expected.blue()) <= tolerance;
}

// Red and green above blue and yellow: four different colours, so a mirrored, turned or shifted
// picture puts a wrong one under some probe.
QImage quadrants()
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    img.setPixel(0, 1, qRgb(0, 0, 255));
    img.setPixel(1, 1, qRgb(255, 255, 0));
    return img;
}

QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}

// The point is in pixels of the drawn picture, not in twips.
struct Probe {
    QPoint at;
    QColor color;
};

// build adds everything but the closing showFrame(), which the test loop calls itself.
struct DrawCase {
    const char* name;
    std::function<void(SwfWriter&)> build;
    std::vector<Probe> probes;
};

// A one-shape movie: the shape gets filled by the fill the callback adds.
std::function<void(SwfWriter&)> oneShape(std::function<void(SwfWriter&, SwfShape&)> fill,
                                         QTransform placement = QTransform())
{
    // Captured by value, because the returned function runs long after oneShape's parameters are
    // gone.
    return [=](SwfWriter& w) {
        SwfShape shape;
        // Runs before addShape, so a bitmap the callback adds is in the movie ahead of the shape
        // that refers to it.
        fill(w, shape);
        w.placeObject(w.addShape(shape), 1, placement);
    };
}

} // namespace

TEST(SwfRendererTest, DrawsWhatTheWriterWrites)
{
    const QColor white = Qt::white;
    const QRect full(0, 0, 100 * Px, 100 * Px);
    // A clipped bitmap fill that stretches a 2 x 2 picture over the frame (50 px per pixel).
    auto stretchedBitmap = [](bool jpeg) {
        return [jpeg](SwfWriter& w, SwfShape& s) {
            // The JPEG is enlarged to 100 x 100 first, since compression would smear the four
            // colours of a 2 x 2 picture into each other. Both scales end at the same 2000 twips:
            // 100 pixels of 20, or 2 pixels of 1000.
            const quint16 id = jpeg ? w.addJpeg(jpegOf(quadrants().scaled(100, 100))) : w.addBitmap(quadrants());
            const double scale = jpeg ? Px : 50.0 * Px;
            s.addRect(QRect(0, 0, 100 * Px, 100 * Px),
                      s.addFill(SwfFillStyle::bitmap(id, QTransform::fromScale(scale, scale), true)), 0);
        };
    };
    // The centre of each quadrant, as far as possible from the blended borders.
    const std::vector<Probe> quadrantProbes = {
        {{25, 25}, Qt::red}, {{75, 25}, Qt::green}, {{25, 75}, Qt::blue}, {{75, 75}, Qt::yellow}};
    // A SWF gradient spans 32768 units around the origin. It is scaled to 2000 twips and then
    // moved by 1000, so -16384 lands on 0 and 16384 on the right edge of the frame. The left
    // factor applies first, so swapping the two would shrink the shift too.
    const QTransform gradientAcross =
        QTransform::fromScale(100.0 * Px / 32768.0, 100.0 * Px / 32768.0) * QTransform::fromTranslate(50 * Px, 50 * Px);

    const std::vector<DrawCase> cases = {
        {"solid box",
         oneShape([](SwfWriter&, SwfShape& s) {
             s.addRect(QRect(10 * Px, 10 * Px, 40 * Px, 40 * Px), s.addFill(SwfFillStyle::solid(Qt::red)), 0);
         }),
         {{{30, 30}, Qt::red}, {{80, 80}, white}}},
        {"linear gradient",
         oneShape([&](SwfWriter&, SwfShape& s) {
             // The grey follows x: about 9 at pixel 3, 128 in the middle and 249 at pixel 97, all
             // within the tolerance of the probes.
             s.addRect(full, s.addFill(SwfFillStyle::linearGradient({{0, Qt::black}, {1, Qt::white}}, gradientAcross)),
                       0);
         }),
         {{{3, 50}, Qt::black}, {{50, 50}, QColor(128, 128, 128)}, {{97, 50}, Qt::white}}},
        {"radial gradient",
         oneShape([&](SwfWriter&, SwfShape& s) {
             // The last colour is reached 50 pixels from the centre. The probe at 2,2 is about 67
             // away and checks that this colour goes on beyond the gradient.
             s.addRect(full, s.addFill(SwfFillStyle::radialGradient({{0, Qt::red}, {1, Qt::blue}}, gradientAcross)), 0);
         }),
         {{{50, 50}, Qt::red}, {{2, 2}, Qt::blue}}},
        {"lossless bitmap", oneShape(stretchedBitmap(false)), quadrantProbes},
        {"JPEG bitmap", oneShape(stretchedBitmap(true)), quadrantProbes},
        {"repeating bitmap",
         oneShape([](SwfWriter& w, SwfShape& s) {
             const quint16 id = w.addBitmap(quadrants());
             // 25 px per bitmap pixel: the 2 x 2 picture repeats twice in each direction.
             s.addRect(QRect(0, 0, 100 * Px, 100 * Px),
                       s.addFill(SwfFillStyle::bitmap(id, QTransform::fromScale(25 * Px, 25 * Px), false)), 0);
         }),
         {{{12, 12}, Qt::red}, {{62, 12}, Qt::red}, {{87, 87}, Qt::yellow}}},
        {"line",
         oneShape([](SwfWriter&, SwfShape& s) {
             // Four pixels wide around y = 50, so it covers about 48 to 52 and the probe at y = 40
             // stays white.
             const int line = s.addLine(SwfLineStyle{4 * Px, Qt::blue});
             s.moveTo(QPoint(5 * Px, 50 * Px), 0, line);
             s.lineTo(QPoint(95 * Px, 50 * Px));
         }),
         {{{50, 50}, Qt::blue}, {{50, 40}, white}}},
        {"curves",
         oneShape([](SwfWriter&, SwfShape& s) {
             QPainterPath circle;
             circle.addEllipse(QRectF(10 * Px, 10 * Px, 80 * Px, 80 * Px));
             // The radius is 40. The probe at 14,14 lies inside the bounding box but about 51 from
             // the centre, so it tells a circle from a square; 50,12 is 38 away and still inside.
             s.addPath(circle, s.addFill(SwfFillStyle::solid(Qt::green)), 0);
         }),
         {{{50, 50}, Qt::green}, {{14, 14}, white}, {{50, 12}, Qt::green}}},
        {"hole",
         oneShape([](SwfWriter&, SwfShape& s) {
             QPainterPath ring;
             ring.addRect(QRectF(10 * Px, 10 * Px, 80 * Px, 80 * Px));
             // Both rectangles run the same way round, so the hole comes from the path's odd-even
             // rule.
             ring.addRect(QRectF(30 * Px, 30 * Px, 40 * Px, 40 * Px));
             s.addPath(ring, s.addFill(SwfFillStyle::solid(Qt::red)), 0);
         }),
         {{{20, 50}, Qt::red}, {{50, 50}, white}}},
        {"placement matrix",
         oneShape(
             [](SwfWriter&, SwfShape& s) {
                 s.addRect(QRect(0, 0, 25 * Px, 25 * Px), s.addFill(SwfFillStyle::solid(Qt::red)), 0);
             },
             QTransform::fromScale(2, 2) * QTransform::fromTranslate(50 * Px, 50 * Px)),
         {{{75, 75}, Qt::red}, {{25, 25}, white}, {{45, 75}, white}}},
        {"depth order and background",
         [](SwfWriter& w) {
             w.addBackgroundColor(Qt::black);
             SwfShape under, over;
             under.addRect(QRect(0, 0, 60 * Px, 60 * Px), under.addFill(SwfFillStyle::solid(Qt::red)), 0);
             over.addRect(QRect(40 * Px, 40 * Px, 60 * Px, 60 * Px), over.addFill(SwfFillStyle::solid(Qt::blue)), 0);
             const quint16 u = w.addShape(under), o = w.addShape(over);
             // The upper shape is placed first, so a renderer that draws in order of placement
             // instead of depth shows red at 50,50, where the two overlap.
             w.placeObject(o, 2);
             w.placeObject(u, 1);
         },
         {{{20, 20}, Qt::red}, {{50, 50}, Qt::blue}, {{90, 10}, Qt::black}}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        SwfWriter writer(frame100());
        c.build(writer);
        writer.showFrame();
        // The same writer gives the plain and the compressed movie, and both have to pass the same
        // probes.
        for (bool compressed : {false, true}) {
            const QImage image = draw(writer.toBytes(compressed));
            // Stops here when the movie was refused, as the pixels of a null image cannot be read.
            ASSERT_EQ(image.size(), QSize(100, 100));
            for (const Probe& p : c.probes)
                EXPECT_TRUE(near(image.pixel(p.at), p.color))
                    << "at " << p.at.x() << "," << p.at.y() << " found " << qPrintable(QColor(image.pixel(p.at)).name())
                    << " expected " << qPrintable(p.color.name());
        }
    }
}

TEST(SwfRendererTest, FrameIsStretchedToTheRequestedSize)
{
    SwfRect frame;
    frame.Xmax = 200 * Px;
    frame.Ymax = 100 * Px;
    SwfWriter writer(frame);
    SwfShape s;
    // The right half of the frame. Drawn 40 wide, the 200 pixels shrink to a fifth, so red covers
    // 20 .. 40, while the height shrinks to two fifths.
    s.addRect(QRect(100 * Px, 0, 100 * Px, 100 * Px), s.addFill(SwfFillStyle::solid(Qt::red)), 0);
    writer.placeObject(writer.addShape(s), 1);
    writer.showFrame();
    SwfRenderer renderer;
    ASSERT_TRUE(renderer.load(writer.toBytes(false)));
    EXPECT_EQ(renderer.frameSize(), QSize(200, 100));
    EXPECT_EQ(renderer.drawableCount(), 1);
    const QImage img = renderer.render(QSize(40, 40));
    EXPECT_TRUE(near(img.pixel(30, 20), Qt::red));
    EXPECT_TRUE(near(img.pixel(10, 20), Qt::white));
}

TEST(SwfRendererTest, MovieFilesCarryTheirRole)
{
    for (bool compressed : {false, true}) {
        const QByteArray movie = MakeMovieSwf(800, 600, QStringLiteral("framework"), compressed);
        // The first letter of the signature tells a compressed movie from a plain one.
        EXPECT_TRUE(movie.startsWith(compressed ? "CWS" : "FWS"));
        SwfRenderer renderer;
        ASSERT_TRUE(renderer.load(movie));
        EXPECT_EQ(renderer.frameSize(), QSize(800, 600));
        EXPECT_EQ(renderer.metadata(), QStringLiteral("<movie xmlns=\"urn:leafline:movie\" role=\"framework\"/>"));
        EXPECT_EQ(renderer.drawableCount(), 0);
        EXPECT_FALSE(renderer.damaged());
    }
    // Tag by tag: FileAttributes with the metadata flag, Metadata, ShowFrame, End.
    const QByteArray movie = MakeMovieSwf(800, 600, QStringLiteral("player"), false);
    swf::ByteReader header(movie);
    // Signature, version and file length take 8 bytes. The frame rectangle is packed in bits and
    // has no fixed length, so it is read instead of skipped; frame rate and frame count take the
    // last 4.
    header.skip(8);
    header.rect();
    header.skip(4);
    swf::ByteReader tags(header.current(), header.remaining());
    QList<quint16> codes;
    swf::TagHeader h;
    // The first tag is read apart from the others because its content is checked as well as its
    // code.
    const QByteArray attributes = swf::readTag(tags, h);
    codes.append(h.code);
    EXPECT_EQ(quint8(attributes.at(0)), swf::FileAttributesHasMetadata);
    while (!tags.atEnd()) {
        swf::readTag(tags, h);
        codes.append(h.code);
    }
    // The order matters as much as the set: FileAttributes has to come first and End last.
    EXPECT_EQ(codes, QList<quint16>({swf::TagFileAttributes, swf::TagMetadata, swf::TagShowFrame, swf::TagEnd}));
}

TEST(SwfRendererTest, DamagedMoviesGiveAnEmptyOrPartialFrame)
{
    SwfWriter writer(frame100());
    SwfShape s;
    s.addRect(QRect(0, 0, 50 * Px, 50 * Px), s.addFill(SwfFillStyle::solid(Qt::red)), 0);
    const quint16 shape = writer.addShape(s);
    // The movie holds plain shapes and a JPEG, so the cuts and the random bytes below hit several
    // kinds of tag.
    const quint16 picture = writer.addJpeg(jpegOf(quadrants().scaled(64, 64)));
    SwfShape p;
    p.addRect(QRect(50 * Px, 50 * Px, 50 * Px, 50 * Px),
              p.addFill(SwfFillStyle::bitmap(picture, QTransform::fromScale(Px, Px), true)), 0);
    writer.placeObject(shape, 1);
    writer.placeObject(writer.addShape(p), 2);
    writer.showFrame();
    const QByteArray good = writer.toBytes(false);

    SwfRenderer renderer;
    // Cut anywhere after the header: no crash, the frame keeps its size.
    for (qsizetype cut = 21; cut < good.size(); cut += 7) {
        // One renderer loads all the damaged movies in turn, so damaged() and the frame have to
        // describe the latest load and nothing left from an earlier one.
        ASSERT_TRUE(renderer.load(good.left(cut))) << cut;
        EXPECT_EQ(renderer.render(QSize(100, 100)).size(), QSize(100, 100));
        // The last two bytes are the End tag; a movie that lacks no more than that need not count
        // as damaged.
        EXPECT_TRUE(renderer.damaged() || cut >= good.size() - 2) << cut;
    }
    // Random damage: every outcome is a clean load or a clean refusal.
    QRandomGenerator random(4711);
    for (int round = 0; round < 300; ++round) {
        QByteArray bad = good;
        // Offsets start at 8, which leaves signature, version and length as they were; the damage
        // goes into the frame header and the tags.
        for (int k = 0; k < 3; ++k)
            bad[random.bounded(8, int(bad.size()))] = char(random.bounded(256));
        // Nothing is expected of the result; the round passes when loading and drawing come to an
        // end without a crash.
        if (renderer.load(bad))
            renderer.render(QSize(50, 50));
    }
    // Compressed and cut: the inflated part is drawn.
    const QByteArray packed = writer.toBytes(true);
    // Unlike a cut header, a cut compressed stream has to load: the frame size stands at its
    // beginning and can still be inflated.
    ASSERT_TRUE(renderer.load(packed.left(packed.size() - 40)));
    EXPECT_EQ(renderer.frameSize(), QSize(100, 100));

    // Refusals: too short for a header, another file type, and a header that ends inside the frame
    // rectangle. The last one passes its length because the text would otherwise end at the first
    // zero byte.
    EXPECT_FALSE(renderer.load("FWS"));
    EXPECT_FALSE(renderer.load("GIF89a......"));
    EXPECT_FALSE(renderer.load(QByteArray("FWS\x09\x00\x00\x00\x00\xF8", 9))); // header cut
}
