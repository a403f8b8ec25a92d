/*
 * Turns shapes, pictures and placements into a finished SWF movie. A shape gathers styles and
 * contours in twips, and encoding it works out which side of each edge is filled before writing
 * one continuous run of bit records. The movie writer wraps each item in a tag, appends it to a
 * shared tag buffer and gives every defined character the next id, which callers then pass on when
 * placing it. Tags keep the order of the calls, so define a character before placing it and place
 * it before the frame is shown. Serialising works on a copy of the tag data, so the writer can be
 * serialised again or extended afterwards.
 */
#include "formats/swf/SwfWriter.h"

#include "foundation/Errors.h"
#include "foundation/FileUtils.h"

#include <QBuffer>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <zlib.h>

namespace leafline {

using swf::ByteWriter;
using swf::signedBits;
using swf::unsignedBits;

// ---------------------------------------------------------------------------------------
// Fill styles

SwfFillStyle SwfFillStyle::solid(const QColor& color)
{
    SwfFillStyle f;
    f.color = color;
    return f;
}

SwfFillStyle SwfFillStyle::linearGradient(const QGradientStops& stops, const QTransform& matrix)
{
    SwfFillStyle f;
    f.kind = Kind::LinearGradient;
    f.stops = stops;
    f.matrix = matrix;
    return f;
}

SwfFillStyle SwfFillStyle::radialGradient(const QGradientStops& stops, const QTransform& matrix)
{
    SwfFillStyle f = linearGradient(stops, matrix);
    f.kind = Kind::RadialGradient;
    return f;
}

SwfFillStyle SwfFillStyle::bitmap(quint16 bitmapId, const QTransform& matrix, bool clipped)
{
    SwfFillStyle f;
    f.kind = clipped ? Kind::ClippedBitmap : Kind::RepeatingBitmap;
    f.bitmapId = bitmapId;
    f.matrix = matrix;
    return f;
}

// ---------------------------------------------------------------------------------------
// Shapes

int SwfShape::addFill(const SwfFillStyle& fill)
{
    // The size after the insertion is the 1-based index of the new style, leaving 0 free to mean
    // none.
    m_fills.push_back(fill);
    return int(m_fills.size());
}

int SwfShape::addLine(const SwfLineStyle& line)
{
    m_lines.push_back(line);
    return int(m_lines.size());
}

void SwfShape::moveTo(QPoint p, int fill, int line)
{
    // Starts a new contour; edges added later go to the last one. Indexes are clamped against the
    // styles present now, so add styles before the contours that use them: asking for fill 3 when
    // one exists gives fill 1. The clamp is also what keeps the lookup in bounds() valid and the
    // indexes within the field widths chosen by encode().
    Contour c;
    c.fill = std::clamp(fill, 0, int(m_fills.size()));
    c.line = std::clamp(line, 0, int(m_lines.size()));
    c.start = p;
    m_contours.push_back(std::move(c));
}

void SwfShape::lineTo(QPoint p)
{
    if (m_contours.empty())
        moveTo(QPoint(), 0, 0);
    m_contours.back().edges.push_back(Edge{false, QPoint(), p});
}

void SwfShape::curveTo(QPoint control, QPoint anchor)
{
    if (m_contours.empty())
        moveTo(QPoint(), 0, 0);
    m_contours.back().edges.push_back(Edge{true, control, anchor});
}

void SwfShape::addRect(const QRect& r, int fill, int line)
{
    // Uses x + width because QRect::right() is one less, for historical reasons in Qt. A rectangle
    // at 0 with width 100 must reach 100, not 99.
    const int x0 = r.x(), y0 = r.y(), x1 = r.x() + r.width(), y1 = r.y() + r.height();
    moveTo(QPoint(x0, y0), fill, line);
    lineTo(QPoint(x1, y0));
    lineTo(QPoint(x1, y1));
    lineTo(QPoint(x0, y1));
    lineTo(QPoint(x0, y0));
}

void SwfShape::addPath(const QPainterPath& path, int fill, int line)
{
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            moveTo(QPointF(e).toPoint(), fill, line);
            current = e;
        } else if (e.isLineTo()) {
            lineTo(QPointF(e).toPoint());
            // Qt stores a cubic as three elements: the first control point, then the second
            // control point and the end point as data elements. Hence the look-ahead by two here
            // and the i += 2 at the end; a curve lacking its data elements is skipped.
            current = e;
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            // Cubic Bezier: split into four pieces, each close to a quadratic one.
            const QPointF p0 = current, c1 = e, c2 = path.elementAt(i + 1), p3 = path.elementAt(i + 2);
            constexpr int pieces = 4;
            auto at = [&](double t) {
                const double u = 1 - t;
                return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
            };
            // Derivative with respect to t over the whole cubic. A quarter piece spans t1 - t0 =
            // 0.25, so the slope is scaled by that span, then halved because a quadratic leaves
            // its start at twice the vector to its control point. Averaging the estimates from
            // both ends gives one control point.
            auto slope = [&](double t) {
                const double u = 1 - t;
                return 3 * u * u * (c1 - p0) + 6 * u * t * (c2 - c1) + 3 * t * t * (p3 - c2);
            };
            for (int k = 0; k < pieces; ++k) {
                const double t0 = double(k) / pieces, t1 = double(k + 1) / pieces;
                // Neighbouring pieces evaluate the same t at their joint, so they round to the
                // same twip and no gap opens.
                const QPointF a = at(t0), b = at(t1);
                // The usual mid-point approximation of a cubic piece by a quadratic one.
                const QPointF q = ((a + slope(t0) * (t1 - t0) / 2) + (b - slope(t1) * (t1 - t0) / 2)) / 2;
                curveTo(q.toPoint(), b.toPoint());
            }
            current = p3;
            i += 2;
        }
    }
}

// Control points count as if they were on the outline. A quadratic curve stays inside the triangle
// of its three points, so the box may be larger than needed but does not cut a curve off.
QRect SwfShape::bounds() const
{
    bool any = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](QPoint p) {
        // The first point sets the box outright; starting from the zeros above would drag the
        // origin into every shape.
        if (!any) {
            x0 = x1 = p.x();
            y0 = y1 = p.y();
            any = true;
            return;
        }
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    };
    int pad = 0;
    for (const Contour& c : m_contours) {
        add(c.start);
        for (const Edge& e : c.edges) {
            if (e.curve)
                add(e.control);
            add(e.anchor);
        }
        // Half the widest line used, rounded up, is added on all four sides: a width of 21 pads by
        // 11.
        if (c.line > 0)
            pad = std::max(pad, (m_lines[size_t(c.line - 1)].width + 1) / 2);
    }
    if (!any)
        return QRect();
    // This constructor takes inclusive corners, so left() and right() return exactly these values,
    // which is how encode() reads them. Even a single point gives a non-null rectangle.
    return QRect(QPoint(x0 - pad, y0 - pad), QPoint(x1 + pad, y1 + pad));
}

namespace {

void writeGradient(ByteWriter& w, const QGradientStops& stops)
{
    QGradientStops use = stops;
    // Picks eight stops at even steps through the list, keeping the first and last. With 15 stops
    // the step is 14 / 7 = 2, giving indexes 0, 2, 4 up to 14.
    if (use.size() > 8) {
        QGradientStops picked;
        for (int i = 0; i < 8; ++i)
            picked.append(use[qsizetype(std::lround(double(i) * double(use.size() - 1) / 7.0))]);
        use = picked;
    }
    if (use.isEmpty())
        use = {{0.0, Qt::black}, {1.0, Qt::white}};
    w.bits(0, 2); // pad
    w.bits(0, 2); // normal RGB interpolation
    // The count shares one byte with the two mode fields above, so the limit of eight fits its 4
    // bits and the stops begin on a byte boundary.
    w.bits(quint32(use.size()), 4);
    for (const QGradientStop& s : use) {
        w.u8(quint8(std::clamp<long>(std::lround(s.first * 255.0), 0, 255)));
        w.rgba(s.second);
    }
}

void writeFill(ByteWriter& w, const SwfFillStyle& f)
{
    using Kind = SwfFillStyle::Kind;
    switch (f.kind) {
    case Kind::Solid:
        w.u8(swf::FillSolid);
        w.rgba(f.color);
        break;
    case Kind::LinearGradient:
    case Kind::RadialGradient:
        w.u8(f.kind == Kind::LinearGradient ? swf::FillLinearGradient : swf::FillRadialGradient);
        w.matrix(f.matrix);
        writeGradient(w, f.stops);
        break;
    case Kind::RepeatingBitmap:
    case Kind::ClippedBitmap: {
        const bool clipped = f.kind == Kind::ClippedBitmap;
        quint8 type = clipped ? swf::FillClippedBitmap : swf::FillRepeatingBitmap;
        // The unsmoothed variants lie two above the smoothed ones: 0x40 becomes 0x42 and 0x41
        // becomes 0x43.
        if (!f.smoothed)
            type += 2;
        w.u8(type);
        w.u16(f.bitmapId);
        w.matrix(f.matrix);
        break;
    }
    }
}

void writeCount(ByteWriter& w, size_t n)
{
    // 0xFF is the marker for a 16-bit count, so 254 is the largest count in one byte and 255 is
    // written as FF FF 00.
    if (n < 0xFF) {
        w.u8(quint8(n));
    } else {
        w.u8(0xFF);
        w.u16(quint16(std::min<size_t>(n, 0xFFFF)));
    }
}

constexpr int MaxEdgeBits = 17; // the edge records hold at most 15 + 2 bits per delta

void writeStraight(ByteWriter& w, qint64 dx, qint64 dy)
{
    // The width is stored as n - 2 in 4 bits, which sets both the minimum of 2 and the maximum of
    // 17. Deltas from -65536 to 65535 fit.
    const int n = std::max({signedBits(dx), signedBits(dy), 2});
    if (n > MaxEdgeBits) {
        // The second half takes the remainder, so odd deltas lose nothing: 100001 needs 18 bits
        // and becomes 50000 and 50001, which fit in 17.
        const qint64 hx = dx / 2, hy = dy / 2;
        writeStraight(w, hx, hy);
        writeStraight(w, dx - hx, dy - hy);
        return;
    }
    w.bits(1, 1); // edge
    w.bits(1, 1); // straight
    w.bits(quint32(n - 2), 4);
    // Horizontal and vertical edges store one delta and a bit telling which axis it is. An edge of
    // no length takes the vertical form with delta 0.
    if (dx == 0 || dy == 0) {
        w.bits(0, 1);
        w.bits(dx == 0 ? 1 : 0, 1);
        w.sbits(qint32(dx == 0 ? dy : dx), n);
    } else {
        w.bits(1, 1);
        w.sbits(qint32(dx), n);
        w.sbits(qint32(dy), n);
    }
}

void writeCurve(ByteWriter& w, QPoint from, QPoint control, QPoint anchor)
{
    // The format measures the control point from the current position and the anchor from the
    // control point, not both from the start. Subtracting in 64 bits keeps far-apart points from
    // overflowing.
    const qint64 cx = qint64(control.x()) - from.x(), cy = qint64(control.y()) - from.y();
    const qint64 ax = qint64(anchor.x()) - control.x(), ay = qint64(anchor.y()) - control.y();
    const int n = std::max({signedBits(cx), signedBits(cy), signedBits(ax), signedBits(ay), 2});
    if (n > MaxEdgeBits) {
        // Split at t = 1/2 (de Casteljau) until the deltas fit.
        const QPoint m1 = (from + control) / 2, m2 = (control + anchor) / 2, mid = (m1 + m2) / 2;
        // Both halves use the same rounded mid, and the last one ends on the original anchor, so
        // rounding may bend the curve slightly but cannot shift the edges that follow.
        writeCurve(w, from, m1, mid);
        writeCurve(w, mid, m2, anchor);
        return;
    }
    w.bits(1, 1);
    w.bits(0, 1);
    w.bits(quint32(n - 2), 4);
    w.sbits(qint32(cx), n);
    w.sbits(qint32(cy), n);
    w.sbits(qint32(ax), n);
    w.sbits(qint32(ay), n);
}

} // namespace

QByteArray SwfShape::encode() const
{
    ByteWriter w;
    const QRect b = bounds();
    SwfRect r;
    if (!b.isNull()) {
        r.Xmin = b.left();
        r.Xmax = b.right();
        r.Ymin = b.top();
        r.Ymax = b.bottom();
    }
    w.rect(r);
    writeCount(w, m_fills.size());
    for (const SwfFillStyle& f : m_fills)
        writeFill(w, f);
    writeCount(w, m_lines.size());
    for (const SwfLineStyle& l : m_lines) {
        w.u16(l.width);
        w.rgba(l.color);
    }
    // Wide enough for the highest index, with 0 for none included: three fills need 2 bits for 0
    // to 3. With an empty list the width is 0 and the index fields below vanish.
    const int fillBits = unsignedBits(m_fills.size());
    const int lineBits = unsignedBits(m_lines.size());
    // From here to the end the records form one unaligned bit stream. Use bits() and sbits() alone
    // in this part, as any byte-sized write would insert padding between records.
    w.bits(quint32(fillBits), 4);
    w.bits(quint32(lineBits), 4);

    // Contours follow the even-odd rule of the shape's outline: a contour inside an odd number
    // of other contours of the same fill is a hole. Edges carry the fill as fill style 1 on
    // their right side and as fill style 0 on their left side (y pointing down).
    std::vector<QPolygonF> polygons;
    polygons.reserve(m_contours.size());
    for (const Contour& c : m_contours) {
        QPolygonF poly;
        // The control points join the polygon as plain corners, so the direction and nesting tests
        // below work on an approximation of curved outlines.
        poly << c.start;
        for (const Edge& e : c.edges) {
            if (e.curve)
                poly << e.control;
            poly << e.anchor;
        }
        polygons.push_back(poly);
    }
    for (size_t index = 0; index < m_contours.size(); ++index) {
        const Contour& c = m_contours[index];
        const QPolygonF& poly = polygons[index];
        // Shoelace sum, twice the signed area. The modulo joins the last point to the first, so
        // open contours count as closed. With y pointing down, the square (0,0), (10,0), (10,10),
        // (0,10) gives +200 and is clockwise on screen.
        double area = 0;
        for (qsizetype i = 0; i < poly.size(); ++i) {
            const QPointF& p0 = poly[i];
            const QPointF& p1 = poly[(i + 1) % poly.size()];
            area += p0.x() * p1.y() - p1.x() * p0.y();
        }
        int containing = 0;
        if (c.fill > 0) {
            // Nesting is judged by the contour's first point, which assumes that contours of one
            // fill do not cross. Three nested squares with the same fill are contained 0, 1 and 2
            // times, making them filled, hole and filled.
            for (size_t other = 0; other < m_contours.size(); ++other)
                if (other != index && m_contours[other].fill == c.fill &&
                    polygons[other].containsPoint(poly.first(), Qt::OddEvenFill))
                    ++containing;
        }
        const bool hole = containing % 2 == 1;
        const bool insideOnRight = area >= 0; // clockwise on screen
        // A hole has its fill outside, so the side flips. A clockwise outer contour has fill on
        // its right, and a clockwise hole has it on its left; reversing a contour changes the sign
        // of area and gives the same picture.
        const bool fillOnRight = insideOnRight != hole;
        const int fill1 = fillOnRight ? c.fill : 0;
        const int fill0 = fillOnRight ? 0 : c.fill;

        // Each contour sets every style and its position afresh, including zeros, so nothing
        // carries over from the contour before it.
        w.bits(0, 1); // style change
        w.bits(0, 1); // no new styles
        w.bits(1, 1); // line style
        w.bits(1, 1); // fill style 1
        w.bits(1, 1); // fill style 0
        w.bits(1, 1); // move to
        // The start point is relative to the shape's origin, not to the end of the previous
        // contour. A zero coordinate still counts as one bit, so the width here is at least 1.
        const int mb = std::max(signedBits(c.start.x()), signedBits(c.start.y()));
        w.bits(quint32(mb), 5);
        w.sbits(c.start.x(), mb);
        w.sbits(c.start.y(), mb);
        w.bits(quint32(fill0), fillBits);
        w.bits(quint32(fill1), fillBits);
        w.bits(quint32(c.line), lineBits);

        // Edges are stored relative to the pen position, so it has to follow every anchor,
        // including those of edges that were split.
        QPoint at = c.start;
        for (const Edge& e : c.edges) {
            if (e.curve)
                writeCurve(w, at, e.control, e.anchor);
            else
                writeStraight(w, qint64(e.anchor.x()) - at.x(), qint64(e.anchor.y()) - at.y());
            at = e.anchor;
        }
    }
    // A style change record with no flag set marks the end, and take() then pads the last byte.
    w.bits(0, 6); // end of shape
    return w.take();
}

// ---------------------------------------------------------------------------------------
// Movies

SwfWriter::SwfWriter(const SwfRect& frame, quint8 version, double frameRate)
    : m_frame(frame), m_version(version),
      m_frameRate(quint16(std::clamp<long>(std::lround(frameRate * 256.0), 0, 0xFFFF)))
{ }

void SwfWriter::addFileAttributes(bool hasMetadata)
{
    ByteWriter body;
    body.u32(hasMetadata ? swf::FileAttributesHasMetadata : 0);
    m_tags.tag(swf::TagFileAttributes, body.take());
}

void SwfWriter::addBackgroundColor(const QColor& color)
{
    ByteWriter body;
    body.rgb(color);
    m_tags.tag(swf::TagSetBackgroundColor, body.take());
}

void SwfWriter::addMetadata(const QString& xml)
{
    ByteWriter body;
    body.cstring(xml.toUtf8());
    m_tags.tag(swf::TagMetadata, body.take());
}

quint16 SwfWriter::addJpeg(const QByteArray& jpeg)
{
    // Ids start at 1 and are shared by pictures, bitmaps and shapes. The returned value is what
    // placeObject and SwfFillStyle::bitmap expect.
    const quint16 id = m_nextId++;
    ByteWriter body;
    body.u16(id);
    body.bytes(jpeg);
    m_tags.tag(swf::TagDefineBitsJPEG2, body.take());
    return id;
}

quint16 SwfWriter::addBitmap(const QImage& image)
{
    // The tag stores colours already multiplied by alpha, and this conversion also gives each
    // pixel a fixed 32-bit layout.
    const QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (img.width() > 0xFFFF || img.height() > 0xFFFF)
        throw LeaflineError(QStringLiteral("Bitmap too large for an SWF file"));
    QByteArray pixels;
    pixels.reserve(qsizetype(img.width()) * img.height() * 4);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Writing the channels one by one gives alpha, red, green, blue on any machine,
            // whereas copying QRgb memory would follow the processor's byte order.
            pixels.append(char(qAlpha(line[x])));
            pixels.append(char(qRed(line[x])));
            pixels.append(char(qGreen(line[x])));
            pixels.append(char(qBlue(line[x])));
        }
    }
    // Holds the buffer's capacity going in and the real compressed length coming out, which is why
    // the array is shrunk afterwards.
    uLongf packedSize = compressBound(uLong(pixels.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(pixels.constData()), uLong(pixels.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        throw LeaflineError(QStringLiteral("Cannot compress a bitmap"));
    packed.resize(qsizetype(packedSize));

    // The id is taken after the checks that can throw, so a rejected bitmap uses none up.
    const quint16 id = m_nextId++;
    ByteWriter body;
    body.u16(id);
    body.u8(5); // 32-bit ARGB
    body.u16(quint16(img.width()));
    body.u16(quint16(img.height()));
    body.bytes(packed);
    m_tags.tag(swf::TagDefineBitsLossless2, body.take());
    return id;
}

quint16 SwfWriter::addShape(const SwfShape& shape)
{
    const quint16 id = m_nextId++;
    ByteWriter body;
    body.u16(id);
    body.bytes(shape.encode());
    m_tags.tag(swf::TagDefineShape3, body.take());
    return id;
}

void SwfWriter::placeObject(quint16 characterId, quint16 depth, const QTransform& matrix)
{
    ByteWriter body;
    // The flags decide which fields follow, and the order is fixed: depth, character, matrix. The
    // move flag is off, so this puts a new character at the depth and does not change one already
    // there.
    body.u8(0x06); // has character, has matrix
    body.u16(depth);
    body.u16(characterId);
    body.matrix(matrix);
    m_tags.tag(swf::TagPlaceObject2, body.take());
}

void SwfWriter::showFrame()
{
    // The tag has an empty body; the count kept beside it goes into the file header and has to
    // match the number of these tags.
    m_tags.tag(swf::TagShowFrame, QByteArray());
    ++m_frameCount;
}

QByteArray SwfWriter::toBytes(bool compressed) const
{
    QByteArray body = m_tags.data();
    // Code 0 with length 0 encodes as two zero bytes. They go onto the local copy, so m_tags stays
    // open for more tags.
    body.append('\0').append('\0'); // End
    TSWFStreamReader file;
    file.setVersion(m_version);
    file.setFrameRect(m_frame);
    // The rate is already in 1/256 frames per second, as the constructor converted it: 12.0 is
    // 3072.
    file.setFrameRate(m_frameRate);
    file.setFrameCount(m_frameCount);
    file.setBody(body);
    file.setCompressed(compressed);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    file.SaveToStream(&buffer);
    return out;
}

void SwfWriter::save(const QString& path, bool compressed) const
{
    if (!WriteFileAtomically(path, toBytes(compressed)))
        throw LeaflineError(QStringLiteral("Cannot create file \"%1\".").arg(path));
}

// ---------------------------------------------------------------------------------------

QString MovieMetadata(const QString& role)
{
    // Escaping keeps quotes, ampersands and angle brackets in the role from ending the attribute
    // or breaking the XML.
    return QStringLiteral("<movie xmlns=\"urn:leafline:movie\" role=\"%1\"/>").arg(role.toHtmlEscaped());
}

QByteArray MakeMovieSwf(int widthPx, int heightPx, const QString& role, bool compressed)
{
    SwfRect frame;
    // The header stores twips, so a movie of 100 by 50 pixels gets a frame of 2000 by 1000.
    frame.Xmax = widthPx * swf::TwipsPerPixel;
    frame.Ymax = heightPx * swf::TwipsPerPixel;
    SwfWriter writer(frame);
    // File attributes have to be the first tag, and the flag passed here announces the metadata
    // tag added next, so change both calls together.
    writer.addFileAttributes(true);
    writer.addMetadata(MovieMetadata(role));
    writer.showFrame();
    return writer.toBytes(compressed);
}

} // namespace leafline
