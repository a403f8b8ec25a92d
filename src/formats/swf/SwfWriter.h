#pragma once
// Writes the SWF movies this product makes: page pictures, vector shapes placed with
// matrices, and a metadata description. All coordinates are in twips (20 per pixel).
#include "formats/swf/SWFStreamReader.h"
#include "formats/swf/SwfFormat.h"

#include <QByteArray>
#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>
#include <vector>

namespace leafline {

struct SwfFillStyle {
    enum class Kind {
        Solid,
        LinearGradient,
        RadialGradient,
        RepeatingBitmap,
        ClippedBitmap
    };
    Kind kind = Kind::Solid;
    QColor color;
    // Gradients: stop positions 0..1 (at most 8 are written).
    QGradientStops stops;
    // Gradients: maps the gradient square (-16384..16384 in both axes) into the shape.
    // Bitmaps: maps bitmap pixels into the shape (a scale of 20 shows one pixel per pixel).
    QTransform matrix;
    quint16 bitmapId = 0;
    bool smoothed = true;

    static SwfFillStyle solid(const QColor& color);
    static SwfFillStyle linearGradient(const QGradientStops& stops, const QTransform& matrix);
    static SwfFillStyle radialGradient(const QGradientStops& stops, const QTransform& matrix);
    static SwfFillStyle bitmap(quint16 bitmapId, const QTransform& matrix, bool clipped);
};

struct SwfLineStyle {
    quint16 width = 20; // twips
    QColor color;
};

// One shape: closed or open contours, each with a fill and a line style (1-based indexes into
// the shape's style lists; 0 = none). Curves are quadratic, as the format stores them. Fills
// follow the even-odd rule: a contour inside an odd number of contours of the same fill cuts
// a hole, whichever way it turns.
class SwfShape {
public:
    int addFill(const SwfFillStyle& fill);
    int addLine(const SwfLineStyle& line);

    void moveTo(QPoint p, int fill, int line);
    void lineTo(QPoint p);
    void curveTo(QPoint control, QPoint anchor);
    void addRect(const QRect& r, int fill, int line);
    // Adds every subpath of path (cubic curves become quadratic ones).
    void addPath(const QPainterPath& path, int fill, int line);

    QRect bounds() const;
    bool isEmpty() const { return m_contours.empty(); }

    // DefineShape3 body without the character id.
    QByteArray encode() const;

private:
    struct Edge {
        bool curve = false;
        QPoint control;
        QPoint anchor;
    };
    struct Contour {
        int fill = 0;
        int line = 0;
        QPoint start;
        std::vector<Edge> edges;
    };
    std::vector<SwfFillStyle> m_fills;
    std::vector<SwfLineStyle> m_lines;
    std::vector<Contour> m_contours;
};

class SwfWriter {
public:
    // frame: the frame rectangle in twips.
    explicit SwfWriter(const SwfRect& frame, quint8 version = 9, double frameRate = 12.0);

    void addFileAttributes(bool hasMetadata);
    void addBackgroundColor(const QColor& color);
    // Metadata text, normally an XML element.
    void addMetadata(const QString& xml);
    // A JPEG file's bytes as a bitmap character.
    quint16 addJpeg(const QByteArray& jpeg);
    // A lossless bitmap (kept with its transparency).
    quint16 addBitmap(const QImage& image);
    quint16 addShape(const SwfShape& shape);
    void placeObject(quint16 characterId, quint16 depth, const QTransform& matrix = QTransform());
    void showFrame();

    // The complete file, ended with an End tag.
    QByteArray toBytes(bool compressed) const;
    // Writes the file through a temporary name; raises LeaflineError on failure.
    void save(const QString& path, bool compressed) const;

private:
    SwfRect m_frame;
    quint8 m_version;
    quint16 m_frameRate;
    quint16 m_frameCount = 0;
    quint16 m_nextId = 1;
    swf::ByteWriter m_tags;
};

// The metadata element of a movie file of the given role.
QString MovieMetadata(const QString& role);
// A movie file: frame size, file attributes, the metadata naming its role, one frame.
QByteArray MakeMovieSwf(int widthPx, int heightPx, const QString& role, bool compressed);

} // namespace leafline
