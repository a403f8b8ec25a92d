/*
 * Reads the first frame of an SWF movie and paints it with QPainter. Loading fills dictionaries of
 * bitmaps and characters and a display list that maps depths to placements; sprites get a display
 * list of their own but share the dictionaries. Nothing is painted while loading: drawing walks
 * the lists in depth order, looks characters up by id, and turns the edges of a shape into paths
 * at that moment. Matrices and colour transforms are combined on the way down. Coordinates stay in
 * twips until the matrix for the target area is applied.
 */
#include "converters/SwfRenderer.h"

#include "converters/PictureCodecs.h"
#include "formats/swf/SwfFormat.h"

#include <QFile>
#include <QGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <variant>
#include <vector>

namespace leafline {

using namespace swf;

namespace {

// Limit for lossless bitmaps, equal to 8192 by 8192 pixels.
constexpr qint64 MaxBitmapPixels = qint64(64) * 1024 * 1024;
// Placements name characters by id and are resolved only when drawn, so a sprite can contain
// itself. Drawing, outlining and counting stop at this depth, as does the parsing of nested
// sprites.
constexpr int MaxNesting = 32;

// A colour change per channel: multiply first, then add. The added part is on the scale of 0 to
// 255; the default leaves colours as they are.
struct ColorTransform {
    double mult[4] = {1, 1, 1, 1}; // r g b a
    double add[4] = {0, 0, 0, 0};

    bool isIdentity() const
    {
        for (int i = 0; i < 4; ++i)
            if (mult[i] != 1 || add[i] != 0)
                return false;
        return true;
    }
    QColor apply(const QColor& c) const
    {
        // Rounds and clamps, so strong transforms saturate instead of wrapping: 200 with factor
        // 0.5 and 20 added gives 120.
        auto ch = [&](int v, int i) { return std::clamp(int(std::lround(v * mult[i] + add[i])), 0, 255); };
        return QColor(ch(c.red(), 0), ch(c.green(), 1), ch(c.blue(), 2), ch(c.alpha(), 3));
    }
    // This transform applied after inner.
    ColorTransform after(const ColorTransform& inner) const
    {
        // The outer factor also scales the inner addition. With inner (0.5, 10) and outer (2, 5)
        // the result is (1, 25): 100 becomes 125, the same as going through 60 step by step.
        ColorTransform r;
        for (int i = 0; i < 4; ++i) {
            r.mult[i] = inner.mult[i] * mult[i];
            r.add[i] = inner.add[i] * mult[i] + add[i];
        }
        return r;
    }
};

// The flag for additions comes before the one for factors, but the factors themselves come first
// in the data. Factors are fixed-point with 8 fraction bits, so 128 means 0.5. Without alpha, the
// alpha channel keeps factor 1 and addition 0.
ColorTransform readColorTransform(ByteReader& r, bool withAlpha)
{
    ColorTransform cx;
    r.align();
    const bool hasAdd = r.bits(1), hasMult = r.bits(1);
    const int n = int(r.bits(4));
    const int channels = withAlpha ? 4 : 3;
    if (hasMult)
        for (int i = 0; i < channels; ++i)
            cx.mult[i] = r.sbits(n) / 256.0;
    if (hasAdd)
        for (int i = 0; i < channels; ++i)
            cx.add[i] = r.sbits(n);
    r.align();
    return cx;
}

// Which fields count depends on type: color for solid fills, stops, spread and focal for
// gradients, bitmapId for bitmaps. The matrix leads from gradient or bitmap space to the shape's
// own coordinates.
struct FillDef {
    quint8 type = FillSolid;
    QColor color = Qt::black;
    QGradientStops stops;
    quint8 spread = 0;
    double focal = 0;
    QTransform matrix;
    quint16 bitmapId = 0;
};

// The width is in twips, so the default of 20 is one pixel. When hasFill is set, fill is used in
// place of color.
struct LineDef {
    double width = 20;
    QColor color = Qt::black;
    bool hasFill = false;
    FillDef fill;
};

// A directed piece of outline in twips. control has a meaning only when curve is set, as the
// control point of a quadratic curve.
struct Edge {
    QPoint from;
    QPoint control;
    QPoint to;
    bool curve = false;
};

// Styles with the geometry that uses them. Style numbers in the file start at 1 and count within
// one group, so a shape that brings new styles midway opens another group, which is drawn over the
// earlier ones.
struct StyleGroup {
    std::vector<FillDef> fills;
    std::vector<LineDef> lines;
    std::vector<std::vector<Edge>> fillEdges; // per fill style (index 0 = style 1)
    std::vector<QPainterPath> linePaths;      // per line style
};

struct ShapeDef {
    std::vector<StyleGroup> groups;
};

// One entry of a display list. A clipDepth above 0 makes the character a mask for the depths up to
// that value instead of something to paint. The list is an ordered map, and its order by depth is
// the order of painting.
struct Placement {
    quint16 characterId = 0;
    QTransform matrix;
    ColorTransform color;
    quint16 clipDepth = 0;
};
using DisplayList = std::map<quint16, Placement>;

struct SpriteDef {
    DisplayList list;
};

using Character = std::variant<ShapeDef, SpriteDef>;

// Packs both coordinates into one key, x in the upper half. The cast of y to unsigned keeps the
// sign of a negative y from spreading into x, so different points have different keys.
qint64 pointKey(QPoint p) { return (qint64(p.x()) << 32) ^ quint32(p.y()); }

// Colours carry alpha from shape version 3 on; reading the wrong length would shift everything
// that follows.
FillDef readFill(ByteReader& r, int shapeVersion)
{
    FillDef f;
    f.type = r.u8();
    switch (f.type) {
    case FillSolid:
        f.color = shapeVersion >= 3 ? r.rgba() : r.rgb();
        break;
    case FillLinearGradient:
    case FillRadialGradient:
    case FillFocalGradient: {
        f.matrix = r.matrix();
        r.align();
        f.spread = quint8(r.bits(2));
        r.bits(2); // interpolation mode
        const int count = int(r.bits(4));
        for (int i = 0; i < count && !r.failed(); ++i) {
            // Stop positions are stored as one byte, so 255 is the far end at 1.0.
            const double ratio = r.u8() / 255.0;
            const QColor c = shapeVersion >= 3 ? r.rgba() : r.rgb();
            f.stops.append({ratio, c});
        }
        // The focal point follows the stops, as signed fixed-point with 8 fraction bits: 128 is
        // halfway to the edge.
        if (f.type == FillFocalGradient)
            f.focal = qint16(r.u16()) / 256.0;
        break;
    }
    case FillRepeatingBitmap:
    case FillClippedBitmap:
    case FillRepeatingBitmapHard:
    case FillClippedBitmapHard:
        f.bitmapId = r.u16();
        f.matrix = r.matrix();
        break;
    default:
        // An unknown type becomes an invisible solid fill, which still takes its place in the list
        // so that style numbers keep their meaning.
        f.type = FillSolid;
        f.color = Qt::transparent;
        break;
    }
    return f;
}

// A count is one byte, and from version 2 on the value 255 announces a 16-bit count behind it. In
// version 1, 255 is the count itself.
qsizetype readCount(ByteReader& r, int shapeVersion)
{
    qsizetype n = r.u8();
    if (n == 0xFF && shapeVersion >= 2)
        n = r.u16();
    return n;
}

// Fill styles come before line styles. Both loops stop when the reader fails, so a false count in
// short data cannot keep them going.
void readStyles(ByteReader& r, int shapeVersion, StyleGroup& g)
{
    const qsizetype fills = readCount(r, shapeVersion);
    for (qsizetype i = 0; i < fills && !r.failed(); ++i)
        g.fills.push_back(readFill(r, shapeVersion));
    const qsizetype lines = readCount(r, shapeVersion);
    for (qsizetype i = 0; i < lines && !r.failed(); ++i) {
        LineDef l;
        l.width = r.u16();
        if (shapeVersion >= 4) {
            // These flags fill exactly 16 bits. Those that have no effect here are still read to
            // keep the position right for the fields behind them.
            r.bits(2); // start cap
            const quint32 join = r.bits(2);
            l.hasFill = r.bits(1);
            r.bits(3); // no h-scale, no v-scale, pixel hinting
            r.bits(5); // reserved
            r.bits(1); // no close
            r.bits(2); // end cap
            // Only a miter join, value 2, is followed by a limit; it is skipped because all lines
            // are drawn with round joins.
            if (join == 2)
                r.u16(); // miter limit
            if (l.hasFill)
                l.fill = readFill(r, shapeVersion);
            else
                l.color = r.rgba();
        } else {
            l.color = shapeVersion >= 3 ? r.rgba() : r.rgb();
        }
        g.lines.push_back(l);
    }
    // Geometry lists run parallel to the styles; drawShape uses one index for both and depends on
    // the equal sizes.
    g.fillEdges.resize(g.fills.size());
    g.linePaths.resize(g.lines.size());
}

// Plays the shape's records with a pen position and three current styles, and files each edge
// under the styles in force. The reader must stand behind the character id. Data that ends early
// gives the shape as far as it was read.
ShapeDef readShape(ByteReader& r, int shapeVersion)
{
    ShapeDef shape;
    r.rect(); // bounds
    if (shapeVersion >= 4) {
        r.rect(); // edge bounds
        r.u8();   // flags
    }
    shape.groups.emplace_back();
    readStyles(r, shapeVersion, shape.groups.back());
    // Style numbers in the records are only as wide as this group needs, so both widths must be
    // known before the first record.
    int fillBits = int(r.bits(4));
    int lineBits = int(r.bits(4));

    QPoint pen;
    // Style numbers hold from one record to the next until changed; 0 means no style.
    int fill0 = 0, fill1 = 0, line = 0;
    auto addEdge = [&](const Edge& e) {
        StyleGroup& g = shape.groups.back();
        // An edge can border two fills. It is stored as it runs for fill1 and reversed for fill0,
        // so in any one list the filled side is the same and chainEdges can join the pieces head
        // to tail. Numbers beyond the list are ignored.
        if (fill1 > 0 && size_t(fill1) <= g.fillEdges.size())
            g.fillEdges[size_t(fill1 - 1)].push_back(e);
        if (fill0 > 0 && size_t(fill0) <= g.fillEdges.size())
            g.fillEdges[size_t(fill0 - 1)].push_back(Edge{e.to, e.control, e.from, e.curve});
        if (line > 0 && size_t(line) <= g.linePaths.size()) {
            QPainterPath& path = g.linePaths[size_t(line - 1)];
            // A new subpath starts only where the line was interrupted, so that consecutive edges
            // get joins instead of separate ends.
            if (path.elementCount() == 0 || path.currentPosition() != QPointF(e.from))
                path.moveTo(e.from);
            if (e.curve)
                path.quadTo(e.control, e.to);
            else
                path.lineTo(e.to);
        }
    };

    while (!r.failed()) {
        if (r.bits(1)) { // edge record
            const bool straight = r.bits(1);
            // The stored number is two less than the width in bits, so 0 stands for 2 bits.
            const int n = int(r.bits(4)) + 2;
            Edge e;
            e.from = pen;
            if (straight) {
                int dx = 0, dy = 0;
                // A set bit announces both distances. Otherwise another bit tells a vertical edge
                // from a horizontal one, and only that distance is stored.
                if (r.bits(1)) {
                    dx = r.sbits(n);
                    dy = r.sbits(n);
                } else if (r.bits(1)) {
                    dy = r.sbits(n);
                } else {
                    dx = r.sbits(n);
                }
                e.to = pen + QPoint(dx, dy);
            } else {
                e.curve = true;
                // The end point counts from the control point, not from the pen. From (100,100),
                // the distances (10,0) and (0,10) give control (110,100) and end (110,110).
                const int cx = r.sbits(n), cy = r.sbits(n), ax = r.sbits(n), ay = r.sbits(n);
                e.control = pen + QPoint(cx, cy);
                e.to = e.control + QPoint(ax, ay);
            }
            // Checked before the edge is stored, as failed reads would leave a piece with
            // meaningless coordinates.
            if (r.failed())
                break;
            addEdge(e);
            pen = e.to;
            continue;
        }
        const quint32 flags = r.bits(5);
        if (flags == 0 || r.failed())
            break; // end of shape
        const bool newStyles = flags & 0x10, lineStyle = flags & 0x08, fillStyle1 = flags & 0x04,
                   fillStyle0 = flags & 0x02, moveTo = flags & 0x01;
        if (moveTo) {
            const int n = int(r.bits(5));
            const int x = r.sbits(n);
            const int y = r.sbits(n);
            // Moves are given from the shape's origin, unlike edges, which start from the pen.
            pen = QPoint(x, y);
        }
        // The fields have to be read in this order, and the numbers here still have the widths of
        // the current group.
        if (fillStyle0)
            fill0 = int(r.bits(fillBits));
        if (fillStyle1)
            fill1 = int(r.bits(fillBits));
        if (lineStyle)
            line = int(r.bits(lineBits));
        if (newStyles && shapeVersion >= 2) {
            // Edges collected so far stay with the styles of their own group; the new group also
            // brings its own number widths.
            shape.groups.emplace_back();
            readStyles(r, shapeVersion, shape.groups.back());
            fillBits = int(r.bits(4));
            lineBits = int(r.bits(4));
            fill0 = fill1 = line = 0;
        }
    }
    return shape;
}

// Joins the edges of one fill style into contours.
QPainterPath chainEdges(const std::vector<Edge>& edges)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    std::vector<bool> used(edges.size(), false);
    // Index of edges by starting point, so the next piece of a contour is found without searching
    // the whole list. Several edges may start at one point.
    std::unordered_multimap<qint64, size_t> byStart;
    byStart.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        byStart.emplace(pointKey(edges[i].from), i);

    auto take = [&](size_t i) {
        used[i] = true;
        const Edge& e = edges[i];
        if (e.curve)
            path.quadTo(e.control, e.to);
        else
            path.lineTo(e.to);
        return e.to;
    };
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first])
            continue;
        const QPoint start = edges[first].from;
        path.moveTo(start);
        QPoint at = take(first);
        // Follows edges from end to start until the contour returns to its beginning. For A-B, C-A
        // and B-C the first edge leads to B, the third to C and the second back to A.
        while (at != start) {
            auto [lo, hi] = byStart.equal_range(pointKey(at));
            size_t next = edges.size();
            for (auto it = lo; it != hi; ++it)
                if (!used[it->second]) {
                    next = it->second;
                    break;
                }
            // Nothing continues from here, so the contour is left open and closeSubpath adds a
            // straight line to its start.
            if (next == edges.size())
                break;
            at = take(next);
        }
        path.closeSubpath();
    }
    return path;
}

QImage decodeJpegLike(QByteArray data)
{
    // Some writers put an end-of-image/start-of-image pair before the real data.
    if (data.startsWith(QByteArray("\xFF\xD9\xFF\xD8", 4)))
        data.remove(0, 4);
    // The same pair between the coding tables and the picture would end decoding too early; taking
    // it out joins both into one stream.
    const int joint = data.indexOf(QByteArray("\xFF\xD9\xFF\xD8", 4));
    if (joint > 0)
        data.remove(joint, 4);
    if (data.startsWith("\xFF\xD8")) {
        QImage img = DecodeJpeg(data);
        if (!img.isNull())
            return img;
        return QImage::fromData(data, "jpeg"); // what libjpeg alone does not read (CMYK)
    }
    // Naming the format spares Qt guessing it with every picture plugin.
    return QImage::fromData(data, data.startsWith("\x89PNG") ? "png" : data.startsWith("GIF8") ? "gif" : nullptr);
}

// The plane holds one compressed byte per pixel, row after row without padding. If it is absent or
// cannot be inflated, the picture is returned as it came.
QImage applyAlphaPlane(const QImage& image, const QByteArray& packedAlpha)
{
    if (image.isNull() || packedAlpha.isEmpty())
        return image;
    const qint64 count = qint64(image.width()) * image.height();
    QByteArray alpha;
    try {
        alpha = InflateSwfBody(packedAlpha, count, true);
    } catch (...) {
        return image;
    }
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    qint64 i = 0;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x, ++i) {
            // Pixels beyond the end of a short plane stay opaque.
            const int a = i < alpha.size() ? quint8(alpha[i]) : 255;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), a);
        }
    }
    return out;
}

// Handles three layouts: 3 is a colour table with one-byte indexes, 4 has 15-bit colours in two
// bytes, 5 has four bytes per pixel. The reader must stand behind the bitmap id. Other formats,
// empty sizes and failed inflation give a null image.
QImage decodeLossless(ByteReader& r, bool withAlpha)
{
    const int format = r.u8();
    const int w = r.u16(), h = r.u16();
    if (r.failed() || w == 0 || h == 0 || qint64(w) * h > MaxBitmapPixels)
        return {};
    int tableSize = 0;
    if (format == 3)
        tableSize = r.u8() + 1;
    const int entry = withAlpha ? 4 : 3;
    qint64 stride = 0;
    // Rows are padded to a multiple of four bytes: a width of 5 takes 8 bytes in format 3 and 12
    // in format 4.
    if (format == 3)
        stride = (qint64(w) + 3) / 4 * 4;
    else if (format == 4)
        stride = (qint64(w) * 2 + 3) / 4 * 4;
    else if (format == 5)
        stride = qint64(w) * 4;
    else
        return {};
    // The table comes first, then the rows. A 5 by 2 picture with 16 colours without alpha needs
    // 48 + 16 = 64 bytes.
    const qint64 expected = qint64(tableSize) * entry + stride * h;
    QByteArray raw;
    try {
        raw = InflateSwfBody(r.rest(), expected, true);
    } catch (...) {
        return {};
    }
    // Brings the data to the exact size, with zeros for what is missing; the loops below read by
    // computed offset and depend on this.
    raw.resize(expected, '\0');
    const uchar* p = reinterpret_cast<const uchar*>(raw.constData());

    QImage img(w, h, withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (img.isNull())
        return {};
    std::vector<QRgb> table(static_cast<size_t>(tableSize));
    for (int i = 0; i < tableSize; ++i) {
        const uchar* c = p + std::ptrdiff_t(i) * entry;
        if (withAlpha) {
            // Colour-mapped entries carry straight alpha.
            table[size_t(i)] = qPremultiply(qRgba(c[0], c[1], c[2], c[3]));
        } else {
            table[size_t(i)] = qRgb(c[0], c[1], c[2]);
        }
    }
    const uchar* pixels = p + qint64(tableSize) * entry;
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const uchar* row = pixels + stride * y;
        for (int x = 0; x < w; ++x) {
            if (format == 3) {
                const int idx = row[x];
                line[x] = idx < tableSize ? table[size_t(idx)] : qRgba(0, 0, 0, 0);
            } else if (format == 4) {
                const uchar* pixel = row + std::ptrdiff_t(x) * 2;
                // The two bytes are big-endian, with five bits per colour below an unused top bit.
                // Scaling by 255/31 makes 31 full brightness and 16 become 131.
                const int v = (pixel[0] << 8) | pixel[1];
                line[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
            } else {
                const uchar* c = row + std::ptrdiff_t(x) * 4;
                if (withAlpha) {
                    // Premultiplied already; clamp colour to alpha against broken data.
                    const int a = c[0];
                    line[x] = qRgba(std::min<int>(c[1], a), std::min<int>(c[2], a), std::min<int>(c[3], a), a);
                } else {
                    line[x] = qRgb(c[1], c[2], c[3]);
                }
            }
        }
    }
    return img;
}

} // namespace

// All that one load produces. The dictionaries are common to the root and its sprites, and a later
// definition with the same id replaces an earlier one. jpegTables must have been read before a
// bitmap that relies on it.
struct SwfRenderer::Data {
    SwfRect frame;
    QColor background = Qt::white;
    QString metadata;
    bool damaged = false;
    QByteArray jpegTables;
    std::unordered_map<quint16, QImage> bitmaps;
    std::unordered_map<quint16, Character> characters;
    DisplayList root;

    void parseTags(ByteReader& reader, DisplayList& list, int nesting);
    void placeObject(const QByteArray& body, int version, DisplayList& list);
    void defineBitmap(quint16 code, const QByteArray& body);

    bool canDraw(const Placement& p, int nesting) const;
    void drawList(QPainter& painter, const DisplayList& list, const QTransform& world, const ColorTransform& color,
                  int nesting) const;
    void drawShape(QPainter& painter, const ShapeDef& shape, const QTransform& world,
                   const ColorTransform& color) const;
    QPainterPath outline(const Placement& p, int nesting) const;
    QBrush brushFor(const FillDef& fill, const ColorTransform& color) const;
};

// Changes one depth of the given list. Version 1 has fixed fields, while later versions start with
// flags for which fields follow, so these must be read in the file's order even when their values
// are dropped.
void SwfRenderer::Data::placeObject(const QByteArray& body, int version, DisplayList& list)
{
    ByteReader r(body);
    if (version == 1) {
        Placement p;
        p.characterId = r.u16();
        const quint16 depth = r.u16();
        if (r.failed())
            return;
        p.matrix = r.matrix();
        // Version 1 has no flag for the colour transform; it is present when bytes are left over.
        if (!r.atEnd())
            p.color = readColorTransform(r, false);
        list[depth] = p;
        return;
    }
    const quint8 flags = r.u8();
    quint8 flags2 = 0;
    if (version == 3)
        flags2 = r.u8();
    const quint16 depth = r.u16();
    if (r.failed())
        return;
    const bool move = flags & 0x01, hasCharacter = flags & 0x02, hasMatrix = flags & 0x04, hasColor = flags & 0x08,
               hasRatio = flags & 0x10, hasName = flags & 0x20, hasClipDepth = flags & 0x40;
    // The name is skipped, but it has to be read to reach the fields behind it.
    if (version == 3 && ((flags2 & 0x08) || ((flags2 & 0x10) && hasCharacter)))
        r.cstring(); // class name
    Placement p;
    auto existing = list.find(depth);
    // A move begins with what the depth already holds, so fields that are not sent keep their
    // values. Otherwise the placement starts from the defaults.
    if (move && existing != list.end())
        p = existing->second;
    if (hasCharacter)
        p.characterId = r.u16();
    if (hasMatrix)
        p.matrix = r.matrix();
    if (hasColor)
        p.color = readColorTransform(r, true);
    if (hasRatio)
        r.u16();
    if (hasName)
        r.cstring();
    if (hasClipDepth)
        p.clipDepth = r.u16();
    // A record without a character for an empty depth places nothing.
    if (hasCharacter || existing != list.end())
        list[depth] = p;
}

// Only a picture that could be decoded is stored. Shapes filled with an id that has no entry are
// then drawn without that fill.
void SwfRenderer::Data::defineBitmap(quint16 code, const QByteArray& body)
{
    ByteReader r(body);
    const quint16 id = r.u16();
    if (r.failed())
        return;
    QImage img;
    switch (code) {
    case TagDefineBits: {
        QByteArray data = r.rest();
        // Here the coding tables stand in a tag of their own. Dropping the end marker of the
        // tables and the start marker of the picture turns both into one ordinary JPEG stream.
        if (!jpegTables.isEmpty()) {
            QByteArray tables = jpegTables;
            if (tables.endsWith(QByteArray("\xFF\xD9", 2)))
                tables.chop(2);
            if (data.startsWith(QByteArray("\xFF\xD8", 2)))
                data.remove(0, 2);
            data = tables + data;
        }
        img = decodeJpegLike(data);
        break;
    }
    case TagDefineBitsJPEG2:
        img = decodeJpegLike(r.rest());
        break;
    case TagDefineBitsJPEG3:
    case TagDefineBitsJPEG4: {
        const quint32 alphaOffset = r.u32();
        if (code == TagDefineBitsJPEG4)
            r.u16(); // deblocking
        // The stored length of the picture is limited to what the tag holds; the bytes behind it
        // are the alpha plane.
        const QByteArray data = r.bytes(std::min<qsizetype>(alphaOffset, r.remaining()));
        const QByteArray alpha = r.rest();
        img = decodeJpegLike(data);
        // PNG and GIF data bring their own transparency, so the plane applies to JPEG data only.
        if (!data.startsWith("\x89PNG") && !data.startsWith("GIF"))
            img = applyAlphaPlane(img, alpha);
        break;
    }
    case TagDefineBitsLossless:
    case TagDefineBitsLossless2:
        img = decodeLossless(r, code == TagDefineBitsLossless2);
        break;
    default:
        break;
    }
    if (!img.isNull())
        bitmaps[id] = img;
}

// Runs through the tags up to the first shown frame, so later frames have no effect. A sprite
// calls this again with its own list and a higher nesting, and only nesting 0 may set background
// and metadata.
void SwfRenderer::Data::parseTags(ByteReader& reader, DisplayList& list, int nesting)
{
    const bool isRoot = nesting == 0;
    while (!reader.atEnd()) {
        TagHeader h;
        const QByteArray body = readTag(reader, h);
        if (reader.failed()) {
            damaged = true;
            return;
        }
        // A shortened tag is noted but still evaluated, so that as much of the page as possible
        // appears.
        if (h.truncated)
            damaged = true;
        switch (h.code) {
        case TagEnd:
        case TagShowFrame:
            return;
        case TagSetBackgroundColor:
            if (isRoot && body.size() >= 3) {
                ByteReader r(body);
                background = r.rgb();
            }
            break;
        case TagMetadata:
            if (isRoot && metadata.isEmpty()) {
                ByteReader r(body);
                QByteArray text = r.cstring();
                // Text without a terminating zero makes the string read fail; the whole body is
                // then taken as the text.
                metadata = QString::fromUtf8(r.failed() ? body : text);
            }
            break;
        case TagJPEGTables:
            jpegTables = body;
            break;
        case TagDefineBits:
        case TagDefineBitsJPEG2:
        case TagDefineBitsJPEG3:
        case TagDefineBitsJPEG4:
        case TagDefineBitsLossless:
        case TagDefineBitsLossless2:
            defineBitmap(h.code, body);
            break;
        case TagDefineShape:
        case TagDefineShape2:
        case TagDefineShape3:
        case TagDefineShape4: {
            ByteReader r(body);
            const quint16 id = r.u16();
            const int version = h.code == TagDefineShape    ? 1
                                : h.code == TagDefineShape2 ? 2
                                : h.code == TagDefineShape3 ? 3
                                                            : 4;
            if (!r.failed())
                characters[id] = readShape(r, version);
            break;
        }
        case TagDefineSprite: {
            if (nesting >= MaxNesting)
                break;
            ByteReader r(body);
            const quint16 id = r.u16();
            r.u16(); // frame count
            if (r.failed())
                break;
            SpriteDef sprite;
            // A separate reader limited to this tag's body keeps a damaged sprite from consuming
            // the tags that follow it.
            ByteReader inner(r.current(), r.remaining());
            parseTags(inner, sprite.list, nesting + 1);
            characters[id] = std::move(sprite);
            break;
        }
        case TagPlaceObject:
            placeObject(body, 1, list);
            break;
        case TagPlaceObject2:
            placeObject(body, 2, list);
            break;
        case TagPlaceObject3:
            placeObject(body, 3, list);
            break;
        case TagRemoveObject:
        case TagRemoveObject2: {
            ByteReader r(body);
            // The older tag names the character before the depth; the depth alone is enough to
            // remove it.
            if (h.code == TagRemoveObject)
                r.u16();
            const quint16 depth = r.u16();
            if (!r.failed())
                list.erase(depth);
            break;
        }
        default:
            break;
        }
    }
    damaged = true; // the data ended before the frame did
}

// Masks do not count, nor do placements of unknown characters. A sprite counts when something
// inside it does, at any level up to the limit; a shape counts without a look at its contents.
bool SwfRenderer::Data::canDraw(const Placement& p, int nesting) const
{
    if (p.clipDepth > 0 || nesting > MaxNesting)
        return false;
    auto it = characters.find(p.characterId);
    if (it == characters.end())
        return false;
    if (std::holds_alternative<ShapeDef>(it->second))
        return true;
    for (const auto& [depth, inner] : std::get<SpriteDef>(it->second).list)
        if (canDraw(inner, nesting + 1))
            return true;
    return false;
}

// Gives the area a mask lets through, in the coordinates of the list that holds it. Only fills
// contribute, not lines. For a sprite the inner outlines are collected first, having been mapped
// by their own matrices, and the sprite's matrix is applied to the whole.
QPainterPath SwfRenderer::Data::outline(const Placement& p, int nesting) const
{
    QPainterPath result;
    auto it = characters.find(p.characterId);
    if (it == characters.end() || nesting > MaxNesting)
        return result;
    if (const ShapeDef* shape = std::get_if<ShapeDef>(&it->second)) {
        for (const StyleGroup& g : shape->groups)
            for (const auto& edges : g.fillEdges)
                if (!edges.empty())
                    result.addPath(chainEdges(edges));
    } else {
        for (const auto& [depth, inner] : std::get<SpriteDef>(it->second).list)
            result.addPath(outline(inner, nesting + 1));
    }
    return p.matrix.map(result);
}

// The colour transform goes into solid colours and gradient stops. It does not touch a bitmap
// brush, whose opacity drawShape sets on the painter.
QBrush SwfRenderer::Data::brushFor(const FillDef& fill, const ColorTransform& color) const
{
    switch (fill.type) {
    case FillSolid:
        return QBrush(color.apply(fill.color));
    case FillLinearGradient:
    case FillRadialGradient:
    case FillFocalGradient: {
        QGradientStops stops;
        for (const QGradientStop& s : fill.stops)
            stops.append({std::clamp(s.first, 0.0, 1.0), color.apply(s.second)});
        if (stops.isEmpty())
            return QBrush(Qt::NoBrush);
        std::unique_ptr<QGradient> g;
        if (fill.type == FillLinearGradient)
            g = std::make_unique<QLinearGradient>(-16384.0, 0.0, 16384.0, 0.0);
        else
            g = std::make_unique<QRadialGradient>(QPointF(0, 0), 16384.0, QPointF(fill.focal * 16384.0, 0));
        g->setStops(stops);
        g->setSpread(fill.spread == 1   ? QGradient::ReflectSpread
                     : fill.spread == 2 ? QGradient::RepeatSpread
                                        : QGradient::PadSpread);
        QBrush b(*g);
        b.setTransform(fill.matrix);
        return b;
    }
    default: {
        auto it = bitmaps.find(fill.bitmapId);
        if (it == bitmaps.end())
            return QBrush(Qt::NoBrush);
        QBrush b(it->second);
        b.setTransform(fill.matrix);
        return b;
    }
    }
}

// Paints group by group, in each the fills before the lines, so outlines lie over their areas.
// world leads from the shape's twips to the device.
void SwfRenderer::Data::drawShape(QPainter& painter, const ShapeDef& shape, const QTransform& world,
                                  const ColorTransform& color) const
{
    painter.setTransform(world);
    // For bitmaps only the alpha part of the transform takes effect, as painter opacity: factor
    // 0.5 with 51 added gives 0.7.
    const double opacity = std::clamp(color.mult[3] + color.add[3] / 255.0, 0.0, 1.0);
    for (const StyleGroup& g : shape.groups) {
        for (size_t i = 0; i < g.fills.size(); ++i) {
            if (g.fillEdges[i].empty())
                continue;
            const FillDef& fill = g.fills[i];
            const QPainterPath path = chainEdges(g.fillEdges[i]);
            // Relies on the bitmap codes being the highest ones; readFill has already turned
            // unknown codes into solid fills.
            const bool bitmap = fill.type >= FillRepeatingBitmap;
            const bool smooth = fill.type == FillRepeatingBitmap || fill.type == FillClippedBitmap;
            if (bitmap) {
                auto it = bitmaps.find(fill.bitmapId);
                if (it == bitmaps.end())
                    continue;
                painter.save();
                painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
                painter.setOpacity(painter.opacity() * opacity);
                if (fill.type == FillClippedBitmap || fill.type == FillClippedBitmapHard) {
                    // The clip must be set while the painter still has the shape's matrix, because
                    // the path is in shape coordinates. After that the matrix changes so that the
                    // picture can be drawn once from its own origin.
                    painter.setClipPath(path, Qt::IntersectClip);
                    painter.setTransform(fill.matrix * world);
                    painter.drawImage(QPointF(0, 0), it->second);
                } else {
                    painter.setPen(Qt::NoPen);
                    // A repeating bitmap is tiled by the texture brush, so the path itself is
                    // filled and no clip is needed.
                    painter.setBrush(brushFor(fill, color));
                    painter.drawPath(path);
                }
                painter.restore();
                continue;
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(brushFor(fill, color));
            painter.drawPath(path);
        }
        for (size_t i = 0; i < g.lines.size(); ++i) {
            if (g.linePaths[i].isEmpty())
                continue;
            const LineDef& line = g.lines[i];
            QPen pen(line.hasFill ? brushFor(line.fill, color) : QBrush(color.apply(line.color)), line.width);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            // Hairlines (and lines thinner than a pixel) stay one pixel wide.
            const double scale = std::sqrt(std::abs(world.determinant()));
            // The root of the determinant is the mean scale of length. A line of 20 twips at scale
            // 0.02 would be 0.4 pixels wide and is therefore raised to one; a cosmetic pen ignores
            // the matrix.
            if (line.width * scale < 1.0) {
                pen.setWidthF(1.0);
                pen.setCosmetic(true);
            }
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(g.linePaths[i]);
        }
    }
}

// Draws one list from the lowest depth up and calls itself for sprites, handing down the combined
// matrix and colour. The painter's state is saved and restored around each character, so clips do
// not leak to the next one.
void SwfRenderer::Data::drawList(QPainter& painter, const DisplayList& list, const QTransform& world,
                                 const ColorTransform& color, int nesting) const
{
    if (nesting > MaxNesting)
        return;
    struct Mask {
        quint16 until;
        QPainterPath path;
    };
    std::vector<Mask> masks;
    for (const auto& [depth, p] : list) {
        if (p.clipDepth > 0) {
            // A mask is remembered, not painted. As depths ascend, a mask at depth 3 with
            // clipDepth 7 reaches the characters at 4 to 7 and ends there.
            masks.push_back(Mask{p.clipDepth, outline(p, nesting)});
            continue;
        }
        auto it = characters.find(p.characterId);
        if (it == characters.end())
            continue;
        painter.save();
        // Mask outlines are in the coordinates of this list, so its matrix must be active while
        // clips are set. Several masks over one depth leave only their common area.
        painter.setTransform(world);
        for (const Mask& m : masks)
            if (depth <= m.until)
                painter.setClipPath(m.path, Qt::IntersectClip);
        // Qt applies the left matrix first: from character to list, then from list to device.
        // Colours go the same way, the placement's own transform before the one handed down.
        const QTransform placed = p.matrix * world;
        const ColorTransform cx = color.after(p.color);
        if (const ShapeDef* shape = std::get_if<ShapeDef>(&it->second))
            drawShape(painter, *shape, placed, cx);
        else
            drawList(painter, std::get<SpriteDef>(it->second).list, placed, cx, nesting + 1);
        painter.restore();
    }
}

// ---------------------------------------------------------------------------------------

SwfRenderer::SwfRenderer() : d(std::make_unique<Data>()) { }
// Defined here, where Data is a complete type, as deleting it through the pointer requires.
SwfRenderer::~SwfRenderer() = default;

bool SwfRenderer::loadFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1: %2").arg(path, f.errorString());
        return false;
    }
    return load(f.readAll(), error);
}

// Starts from fresh data, so nothing of an earlier movie remains even when loading fails. Only a
// bad signature, header or compression fails; damage among the tags still returns true and shows
// in damaged().
bool SwfRenderer::load(const QByteArray& file, QString* error)
{
    d = std::make_unique<Data>();
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (file.size() < 8 || !(file.startsWith("FWS") || file.startsWith("CWS")))
        return fail(QStringLiteral("Not an SWF file"));
    QByteArray body;
    if (file.startsWith("CWS")) {
        try {
            body = InflateSwfBody(file.mid(8), qint64(1) << 30, true);
        } catch (const std::exception&) {
            return fail(QStringLiteral("The compressed SWF data is damaged"));
        }
    } else {
        // The first eight bytes, signature, version and length, are not compressed in either form.
        body = file.mid(8);
    }
    ByteReader r(body);
    d->frame = r.rect();
    r.u16(); // frame rate
    r.u16(); // frame count
    if (r.failed())
        return fail(QStringLiteral("The SWF header is incomplete"));
    // The frame rectangle has a variable length, so the tags begin wherever the header reader has
    // stopped.
    ByteReader tags(r.current(), r.remaining());
    d->parseTags(tags, d->root, 0);
    return true;
}

const SwfRect& SwfRenderer::frameRect() const { return d->frame; }

QSize SwfRenderer::frameSize() const
{
    // Partial pixels are cut off: 11906 twips give 595 pixels.
    return QSize((d->frame.Xmax - d->frame.Xmin) / TwipsPerPixel, (d->frame.Ymax - d->frame.Ymin) / TwipsPerPixel);
}

QColor SwfRenderer::backgroundColor() const { return d->background; }
QString SwfRenderer::metadata() const { return d->metadata; }
bool SwfRenderer::damaged() const { return d->damaged; }

// Counts placements of the root list only, so a sprite with many shapes adds one.
int SwfRenderer::drawableCount() const
{
    int n = 0;
    for (const auto& [depth, p] : d->root)
        if (d->canDraw(p, 0))
            ++n;
    return n;
}

// Fits the frame to the target, scaling width and height separately, so the proportions follow the
// target. The background is left to the caller. An empty frame or target draws nothing.
void SwfRenderer::render(QPainter& painter, const QRectF& target) const
{
    const double fw = double(d->frame.Xmax) - d->frame.Xmin;
    const double fh = double(d->frame.Ymax) - d->frame.Ymin;
    if (fw <= 0 || fh <= 0 || target.isEmpty())
        return;
    // Moves the frame's corner to the origin, scales, then moves to the target. For a frame 12000
    // twips wide on 600 pixels the scale is 0.05, and x = 6000 lands at 300.
    const QTransform world = QTransform::fromTranslate(-d->frame.Xmin, -d->frame.Ymin) *
                             QTransform::fromScale(target.width() / fw, target.height() / fh) *
                             QTransform::fromTranslate(target.x(), target.y());
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    d->drawList(painter, d->root, world, ColorTransform(), 0);
    painter.restore();
}

// Paints over the movie's background colour. A size for which no image can be made gives a null
// image.
QImage SwfRenderer::render(const QSize& size) const
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(d->background);
    QPainter painter(&image);
    render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

} // namespace leafline
