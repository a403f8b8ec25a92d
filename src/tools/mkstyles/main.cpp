// mkstyles: draws the element style galleries of the installation folder.
//
//   mkstyles <elements folder>
//
// Every style is vector art kept in this file. It is written as a small SWF movie (a Metadata
// tag naming its role and what the player needs of it, the art as ordinary SWF shapes) beside
// its thumbnail (.jpg). The image library holds pictures (.png) that are their own thumbnails.
//
//   Bubbles/<group>/     bubble text styles   role "style.bubble"  text="x,y,w,h"
//   DyText/<group>/      dynamic text styles  role "style.dytext"  text="x,y,w,h"
//   shape/<group>/       shapes               role "style.shape"   (one fill, one line)
//   gal/<group>/         gallery players      role "skin.gallery"  stage, bar, button, text
//   Player/<group>/      video players        role "skin.video"    (and none.jpg: no player)
//   snds/<group>/        music players        role "skin.music" with a "_mini.swf" partner
//   image/Mask/          image masks          role "style.mask"    (and image/none.jpg)
//   image/shop/<group>/  library pictures (.png)
//   image/ShopSWF/<group>/ library SWF pictures role "library.swf"
#include "formats/swf/SwfWriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <vector>

using namespace leafline;

namespace {

// One layer of a style's art: a path, its fill (a vertical gradient from top to bottom when
// bottom is valid) and its outline (none when the width is 0).
struct Layer {
    // In pixels of the style's frame, with y growing downwards. swfOf scales it to twips, paintArt
    // draws it under the painter's transform.
    QPainterPath path;
    // An invalid colour means no fill at all, which leaves only the outline, as in the inner ring
    // of the Seal.
    QColor top;
    QColor bottom;
    QColor line;
    // In pixels, centred on the path, so half of it lies outside the shape.
    double lineWidth = 0;
};
using Art = std::vector<Layer>;

// The gallery functions below only append these records; main then writes them. Folder and name
// together form the output path, so two styles with the same pair would overwrite each other.
struct Style {
    QString folder; // below the elements folder
    QString name;   // file name without extension
    QSize frame;    // pixels
    QString role;
    // Put into the XML as it stands by swfOf, so it must already be well-formed attributes with
    // quoted values. It may be empty.
    QString meta; // further metadata attributes
    // Painted in list order: the first layer lies at the bottom.
    Art art;
};

// The defaults are invalid colours and a zero width, so fill(path, c) is a flat area without an
// outline. To get an outline both the line colour and the width have to be passed.
Layer fill(const QPainterPath& path, QColor top, QColor bottom = QColor(), QColor line = QColor(), double width = 0)
{
    return Layer{path, top, bottom, line, width};
}

// The radius is in pixels, and Qt limits it to half the side. A box 100 high with radius 50
// therefore gets fully round ends, as the Bar banner does.
QPainterPath rect(double x, double y, double w, double h, double radius = 0)
{
    QPainterPath p;
    if (radius > 0)
        p.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    else
        p.addRect(QRectF(x, y, w, h));
    return p;
}

// x and y are the top left corner of the enclosing box, not the centre; star, in contrast, takes a
// centre.
QPainterPath ellipse(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addEllipse(QRectF(x, y, w, h));
    return p;
}

QPainterPath polygon(const QList<QPointF>& points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(points));
    // addPolygon leaves the figure open. Closing it joins the last corner to the first, so callers
    // need not repeat a point and the outline runs all the way round.
    p.closeSubpath();
    return p;
}

// A regular polygon or a star (inner > 0) around (cx, cy), the first corner at the top.
QPainterPath star(double cx, double cy, double outer, double inner, int corners)
{
    QList<QPointF> points;
    // A star alternates outer and inner corners and so needs twice the steps; with inner at 0 only
    // the outer corners remain.
    const int steps = inner > 0 ? corners * 2 : corners;
    for (int i = 0; i < steps; ++i) {
        const double r = inner > 0 && i % 2 == 1 ? inner : outer;
        // Starting at minus a quarter turn puts corner 0 at the top, and since y grows downwards
        // the corners follow clockwise. A five-pointed star has 10 steps of 36 degrees, with the
        // odd ones on the inner radius.
        const double a = -M_PI / 2 + 2 * M_PI * i / steps;
        points.append(QPointF(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    return polygon(points);
}

// Starts at the lower tip, curves up the left side to the notch a quarter of the way down, and
// returns along the mirrored right side. Some control points lie outside the box, but the curve
// does not reach them: halfway up the left side x is still about 0.11 of the width.
QPainterPath heart(double x, double y, double w, double h)
{
    QPainterPath p;
    p.moveTo(x + w / 2, y + h);
    p.cubicTo(x - w * 0.1, y + h * 0.55, x + w * 0.05, y - h * 0.1, x + w / 2, y + h * 0.25);
    p.cubicTo(x + w * 0.95, y - h * 0.1, x + w * 1.1, y + h * 0.55, x + w / 2, y + h);
    p.closeSubpath();
    return p;
}

QPainterPath cloud(double x, double y, double w, double h)
{
    // Four overlapping ellipses, placed by fractions of the box, are merged into one area. Left as
    // separate figures, an outline would also run through the inside of the cloud.
    QPainterPath p = ellipse(x + w * 0.05, y + h * 0.3, w * 0.4, h * 0.55);
    p = p.united(ellipse(x + w * 0.25, y + h * 0.05, w * 0.45, h * 0.6));
    p = p.united(ellipse(x + w * 0.55, y + h * 0.2, w * 0.4, h * 0.6));
    p = p.united(ellipse(x + w * 0.3, y + h * 0.4, w * 0.4, h * 0.58));
    return p.simplified();
}

QPainterPath arrow(double x, double y, double w, double h, int turn)
{
    // A right arrow in the unit square, turned by quarter turns.
    const QList<QPointF> unit = {{0, 0.3}, {0.55, 0.3}, {0.55, 0.05}, {1, 0.5}, {0.55, 0.95}, {0.55, 0.7}, {0, 0.7}};
    QList<QPointF> points;
    for (QPointF q : unit) {
        // On screen (x, y) to (1 - y, x) is a clockwise quarter turn: the tip goes from (1, 0.5)
        // to (0.5, 1), then (0, 0.5), then (0.5, 0), so turns 0 to 3 point right, down, left and
        // up. Turning before scaling keeps the arrow inside its box even when w and h differ.
        for (int i = 0; i < turn; ++i)
            q = QPointF(1 - q.y(), q.x());
        points.append(QPointF(x + q.x() * w, y + q.y() * h));
    }
    return polygon(points);
}

// Gives "#rrggbb"; an alpha value would be dropped.
QString colorText(const QColor& c) { return c.name(QColor::HexRgb); }

// ---- the galleries ---------------------------------------------------------------------------

struct Tint {
    QColor fill;
    QColor fill2;
    QColor line;
};

// Makes two styles from each of the four outlines, one white and one tinted. The arrays for
// shapes, names, text boxes, tints and tint names are matched by index, so an entry added or moved
// in one must be added or moved in the others.
void bubbles(std::vector<Style>& out)
{
    const QSize f(240, 160);
    // The tail has to overlap the body, so that the union is one figure and no line is drawn
    // between them. The round body ends at y = 120 and its tail starts at 110.
    auto withTail = [](const QPainterPath& body, const QList<QPointF>& tail) {
        return body.united(polygon(tail)).simplified();
    };
    const QPainterPath round = withTail(rect(8, 8, 224, 112, 28), {{44, 110}, {84, 110}, {28, 154}});
    const QPainterPath square = withTail(rect(8, 8, 224, 112), {{150, 110}, {190, 110}, {206, 154}});
    const QPainterPath oval = withTail(ellipse(8, 6, 224, 120), {{60, 108}, {100, 116}, {36, 156}});
    QPainterPath thought = cloud(6, 4, 228, 124);
    // The two puffs touch neither the cloud nor each other: the cloud ends just above 126, the
    // first puff spans 126 to 142, the second starts at 144. They stay separate figures within one
    // path and so share its fill and outline.
    thought = thought.united(ellipse(40, 126, 22, 16)).united(ellipse(22, 144, 12, 10));
    const QPainterPath shapes[4] = {round, square, oval, thought.simplified()};
    const char* const names[4] = {"Round", "Square", "Oval", "Thought"};
    // Text boxes lie inside the body and clear of the tail. The round one covers 26 to 214 across
    // and 20 to 108 down, in a body from 8 to 232 and 8 to 120.
    const QRect texts[4] = {QRect(26, 20, 188, 88), QRect(22, 18, 196, 92), QRect(40, 26, 160, 80),
                            QRect(42, 28, 156, 78)};
    const Tint classic{QColor(255, 255, 255), QColor(), QColor(40, 40, 40)};
    const Tint colours[4] = {{QColor(255, 236, 140), QColor(255, 200, 60), QColor(170, 120, 0)},
                             {QColor(200, 245, 220), QColor(120, 215, 170), QColor(30, 120, 80)},
                             {QColor(255, 214, 226), QColor(250, 150, 180), QColor(170, 50, 90)},
                             {QColor(205, 230, 255), QColor(130, 185, 245), QColor(30, 80, 160)}};
    const char* const colourNames[4] = {"Sun", "Mint", "Rose", "Sky"};
    for (int i = 0; i < 4; ++i) {
        // For the round bubble this gives text="26,20,188,88": left, top, width and height in
        // frame pixels.
        const QString text = QStringLiteral("text=\"%1,%2,%3,%4\"")
                                 .arg(texts[i].x())
                                 .arg(texts[i].y())
                                 .arg(texts[i].width())
                                 .arg(texts[i].height());
        out.push_back({QStringLiteral("Bubbles/Classic"), QString::fromLatin1(names[i]), f,
                       QStringLiteral("style.bubble"), text,
                       Art{fill(shapes[i], classic.fill, QColor(), classic.line, 3)}});
        // Tints are tied to outlines by the same index: Sun is round, Mint square, Rose oval and
        // Sky the thought bubble. The text box is therefore the same as for the classic style.
        out.push_back({QStringLiteral("Bubbles/Colour"), QString::fromLatin1(colourNames[i]), f,
                       QStringLiteral("style.bubble"), text,
                       Art{fill(shapes[i], colours[i].fill, colours[i].fill2, colours[i].line, 3)}});
    }
}

void dynamicTexts(std::vector<Style>& out)
{
    const QSize f(320, 120);
    const QString role = QStringLiteral("style.dytext");
    // The box shared by the styles without special needs: 24 pixels free at the left and right and
    // 18 above and below, in a frame of 320 by 120.
    const QString wide = QStringLiteral("text=\"24,18,272,84\"");
    // Banners: a ribbon, a bar with end caps, the introduction (a title band over a sub-title),
    // a label with a notch.
    QPainterPath ribbon = polygon({{0, 20}, {320, 20}, {296, 60}, {320, 100}, {0, 100}, {24, 60}});
    out.push_back({QStringLiteral("DyText/Banner"), QStringLiteral("Ribbon"), f, role,
                   QStringLiteral("text=\"36,26,248,68\""),
                   Art{fill(ribbon, QColor(214, 48, 49), QColor(150, 20, 30), QColor(110, 10, 20), 2)}});
    // The second layer is white with an alpha of 70 out of 255, so the gradient below shows
    // through it as a highlight.
    out.push_back({QStringLiteral("DyText/Banner"), QStringLiteral("Bar"), f, role, wide,
                   Art{fill(rect(0, 10, 320, 100, 50), QColor(70, 130, 220), QColor(30, 70, 150)),
                       fill(rect(12, 20, 296, 30, 15), QColor(255, 255, 255, 70))}});
    // The text box spans both bands and the 4 pixel gap between them, from y = 8 to 112.
    out.push_back({QStringLiteral("DyText/Banner"), QStringLiteral("Introduction"), f, role,
                   QStringLiteral("text=\"20,8,280,104\""),
                   Art{fill(rect(0, 0, 320, 70, 6), QColor(40, 40, 60), QColor(20, 20, 30)),
                       fill(rect(0, 74, 320, 46, 6), QColor(240, 160, 40), QColor(200, 110, 20))}});
    out.push_back({QStringLiteral("DyText/Banner"), QStringLiteral("Label"), f, role, wide,
                   Art{fill(polygon({{0, 10}, {280, 10}, {320, 60}, {280, 110}, {0, 110}}), QColor(46, 160, 90),
                            QColor(20, 110, 60), QColor(10, 80, 40), 2)}});
    // Notes: a sticky note, lined paper, a frame, a tag.
    out.push_back({QStringLiteral("DyText/Note"), QStringLiteral("Sticky"), f, role, wide,
                   Art{fill(polygon({{4, 4}, {316, 4}, {316, 90}, {290, 116}, {4, 116}}), QColor(255, 244, 150),
                            QColor(250, 225, 90)),
                       fill(polygon({{290, 116}, {316, 90}, {290, 90}}), QColor(220, 190, 60))}});
    Art paper{fill(rect(2, 2, 316, 116, 4), QColor(255, 255, 255), QColor(), QColor(160, 170, 190), 2)};
    // Draws four rules, at 36, 58, 80 and 102; the next would be at 124, below the sheet.
    for (int y = 36; y < 116; y += 22)
        paper.push_back(fill(rect(12, y, 296, 2), QColor(170, 200, 235)));
    // Added last so that it crosses over the rules. The text box starts at 50, to the right of
    // this margin line, which ends at 42.
    paper.push_back(fill(rect(40, 2, 2, 116), QColor(235, 120, 120)));
    out.push_back({QStringLiteral("DyText/Note"), QStringLiteral("Paper"), f, role,
                   QStringLiteral("text=\"50,12,262,98\""), paper});
    // Cutting the inner box out leaves a ring 10 pixels wide. The sheet below it starts at 4,
    // under the ring, so no gap opens between the two.
    QPainterPath frame = rect(0, 0, 320, 120, 10).subtracted(rect(10, 10, 300, 100, 6));
    out.push_back({QStringLiteral("DyText/Note"), QStringLiteral("Frame"), f, role, wide,
                   Art{fill(rect(4, 4, 312, 112, 8), QColor(250, 250, 245)),
                       fill(frame, QColor(150, 110, 60), QColor(100, 70, 30))}});
    // The hole is really cut out, so the background shows through it. It ends at x = 44, and the
    // text box starts at 56.
    QPainterPath tag = polygon({{40, 6}, {316, 6}, {316, 114}, {40, 114}, {4, 60}}).subtracted(ellipse(28, 52, 16, 16));
    out.push_back({QStringLiteral("DyText/Note"), QStringLiteral("Tag"), f, role,
                   QStringLiteral("text=\"56,18,248,84\""),
                   Art{fill(tag, QColor(130, 90, 200), QColor(90, 50, 160), QColor(60, 30, 120), 2)}});
}

void shapes(std::vector<Style>& out)
{
    const QSize f(200, 200);
    const QColor colour(0x4F, 0x81, 0xBD), border(0x38, 0x5D, 0x8A);
    const QString role = QStringLiteral("style.shape");
    // Gives the shapes one look, a flat fill and one outline, so every shape is a single layer.
    // The group becomes a folder and the name a file name, so both must be valid as such.
    auto add = [&](const char* group, const char* name, const QPainterPath& path) {
        out.push_back({QStringLiteral("shape/") + QString::fromLatin1(group), QString::fromLatin1(name), f, role,
                       QString(), Art{fill(path, colour, QColor(), border, 4)}});
    };
    // The inset of 4 leaves room for the outline: half of its 4 pixels falls outside the path, and
    // without the inset the frame would cut it off.
    add("Basic", "Rectangle", rect(4, 4, 192, 192));
    add("Basic", "Rounded rectangle", rect(4, 4, 192, 192, 28));
    add("Basic", "Ellipse", ellipse(4, 4, 192, 192));
    add("Basic", "Triangle", polygon({{100, 4}, {196, 196}, {4, 196}}));
    add("Basic", "Diamond", polygon({{100, 4}, {196, 100}, {100, 196}, {4, 100}}));
    // The centre is 4 pixels lower than the frame's because a pentagon reaches less far down than
    // up: 96 above the centre but only about 78 below it.
    add("Basic", "Pentagon", star(100, 104, 96, 0, 5));
    add("Basic", "Hexagon", star(100, 100, 96, 0, 6));
    add("Basic", "Octagon", star(100, 100, 96, 0, 8));
    add("Arrows", "Right arrow", arrow(4, 4, 192, 192, 0));
    add("Arrows", "Down arrow", arrow(4, 4, 192, 192, 1));
    add("Arrows", "Left arrow", arrow(4, 4, 192, 192, 2));
    add("Arrows", "Up arrow", arrow(4, 4, 192, 192, 3));
    add("Symbols", "Star", star(100, 106, 96, 40, 5));
    add("Symbols", "Heart", heart(6, 14, 188, 176));
    // The two bars are united first, so the outline follows the cross and does not run through its
    // middle.
    add("Symbols", "Cross", rect(70, 4, 60, 192).united(rect(4, 70, 192, 60)).simplified());
    add("Symbols", "Cloud", cloud(4, 30, 192, 140));
}

struct Skin {
    // Also used as the file name of the players drawn with this skin.
    const char* name;
    QColor panel;
    QColor panel2;
    // Fills the control bars and also the gallery stage, the track list and the disc behind the
    // music play button.
    QColor bar;
    QColor button;
    QColor text;
};

const Skin kSkins[3] = {
    {"Dark", QColor(45, 45, 48), QColor(20, 20, 22), QColor(10, 10, 12), QColor(240, 240, 240), QColor(230, 230, 230)},
    {"Silver", QColor(235, 236, 240), QColor(190, 192, 200), QColor(160, 163, 172), QColor(40, 40, 50),
     QColor(30, 30, 40)},
    {"Ocean", QColor(40, 110, 190), QColor(15, 60, 120), QColor(10, 40, 90), QColor(255, 210, 80),
     QColor(240, 245, 255)},
};

// The numbers are filled in first, since arg replaces the lowest marker left; the three colours
// then take %5 to %7. The Dark gallery gets stage="12,12,376,236" bar="#0a0a0c" button="#f0f0f0"
// text="#e6e6e6".
QString skinMeta(const QRect& stage, const Skin& s)
{
    return QStringLiteral("stage=\"%1,%2,%3,%4\" bar=\"%5\" button=\"%6\" text=\"%7\"")
        .arg(stage.x())
        .arg(stage.y())
        .arg(stage.width())
        .arg(stage.height())
        .arg(colorText(s.bar), colorText(s.button), colorText(s.text));
}

// A triangle pointing right in a square box whose top left corner is (x, y); the tip is halfway
// down the right side.
QPainterPath playMark(double x, double y, double size)
{
    return polygon({{x, y}, {x + size, y + size / 2}, {x, y + size}});
}

void players(std::vector<Style>& out)
{
    // Each skin yields four styles, a gallery, a video, a music and a mini player, so three skins
    // give twelve.
    for (const Skin& s : kSkins) {
        const QString name = QString::fromLatin1(s.name);
        // Gallery player: a framed stage over a bar with the previous and next buttons.
        const QRect galleryStage(12, 12, 376, 236);
        // The stage in the metadata and the second layer repeat the same numbers and must be
        // changed together. The two buttons mirror each other around x = 200 and are centred on y
        // = 274, the middle of the bar.
        out.push_back(
            {QStringLiteral("gal/Standard"), name, QSize(400, 300), QStringLiteral("skin.gallery"),
             skinMeta(galleryStage, s),
             Art{fill(rect(0, 0, 400, 300, 10), s.panel, s.panel2), fill(rect(12, 12, 376, 236), s.bar),
                 fill(rect(12, 256, 376, 36, 8), s.bar), fill(polygon({{170, 264}, {150, 274}, {170, 284}}), s.button),
                 fill(polygon({{230, 264}, {250, 274}, {230, 284}}), s.button)}});
        // Video player: the picture over a control bar with a play button and a time line.
        const QRect videoStage(0, 0, 400, 264);
        // The picture takes 264 of the 300 pixels and leaves 36 for the controls. The play mark
        // and the time line are both centred on y = 282, the middle of that strip.
        out.push_back({QStringLiteral("Player/Standard"), name, QSize(400, 300), QStringLiteral("skin.video"),
                       skinMeta(videoStage, s),
                       Art{fill(rect(0, 0, 400, 300), s.panel, s.panel2), fill(rect(0, 0, 400, 264), QColor(0, 0, 0)),
                           fill(playMark(12, 270, 24), s.button), fill(rect(48, 279, 340, 6, 3), s.bar)}});
        // Music player: a panel with the play button and the track list; the mini player is
        // only the play button on a small bar.
        const QRect listStage(12, 64, 276, 124);
        // The last layer is the track list and has to match listStage, which goes into the
        // metadata.
        out.push_back({QStringLiteral("snds/Standard"), name, QSize(300, 200), QStringLiteral("skin.music"),
                       skinMeta(listStage, s),
                       Art{fill(rect(0, 0, 300, 200, 10), s.panel, s.panel2), fill(ellipse(12, 10, 44, 44), s.bar),
                           fill(playMark(28, 20, 22), s.button), fill(rect(68, 29, 220, 6, 3), s.bar),
                           fill(rect(12, 64, 276, 124, 6), s.bar)}});
        // Paired with the full player by name: "Dark" and "Dark_mini" in the same folder. Its own
        // role is what makes main leave out the thumbnail. The stage starts at 44, to the right of
        // the disc, which ends at 36.
        out.push_back({QStringLiteral("snds/Standard"), name + QStringLiteral("_mini"), QSize(120, 40),
                       QStringLiteral("skin.music.mini"), skinMeta(QRect(44, 8, 68, 24), s),
                       Art{fill(rect(0, 0, 120, 40, 20), s.panel, s.panel2), fill(ellipse(4, 4, 32, 32), s.bar),
                           fill(playMark(14, 10, 18), s.button)}});
    }
}

// These have no outline, so unlike the shapes they need no inset, and the circle and the diamond
// touch all four edges of the frame.
void masks(std::vector<Style>& out)
{
    const QSize f(200, 200);
    const QColor c(0, 0, 0);
    const QString role = QStringLiteral("style.mask");
    out.push_back({QStringLiteral("image/Mask"), QStringLiteral("Circle"), f, role, QString(),
                   Art{fill(ellipse(0, 0, 200, 200), c)}});
    out.push_back({QStringLiteral("image/Mask"), QStringLiteral("Rounded"), f, role, QString(),
                   Art{fill(rect(0, 0, 200, 200, 36), c)}});
    out.push_back({QStringLiteral("image/Mask"), QStringLiteral("Star"), f, role, QString(),
                   Art{fill(star(100, 108, 100, 44, 5), c)}});
    out.push_back({QStringLiteral("image/Mask"), QStringLiteral("Heart"), f, role, QString(),
                   Art{fill(heart(0, 8, 200, 192), c)}});
    out.push_back({QStringLiteral("image/Mask"), QStringLiteral("Diamond"), f, role, QString(),
                   Art{fill(polygon({{100, 0}, {200, 100}, {100, 200}, {0, 100}}), c)}});
    out.push_back({QStringLiteral("image/Mask"), QStringLiteral("Cloud"), f, role, QString(),
                   Art{fill(cloud(0, 16, 200, 168), c)}});
}

void librarySwfs(std::vector<Style>& out)
{
    const QSize f(200, 200);
    const QString role = QStringLiteral("library.swf");
    const QString group = QStringLiteral("image/ShopSWF/Decorations");
    out.push_back({group, QStringLiteral("Sunburst"), f, role, QString(),
                   Art{fill(star(100, 100, 98, 60, 16), QColor(255, 200, 40), QColor(240, 120, 20)),
                       fill(ellipse(50, 50, 100, 100), QColor(255, 240, 150))}});
    // The second layer has no valid fill colour, so only its 4 pixel ring is drawn and the seal
    // stays visible inside it.
    out.push_back({group, QStringLiteral("Seal"), f, role, QString(),
                   Art{fill(star(100, 100, 98, 84, 20), QColor(200, 40, 50), QColor(140, 20, 30)),
                       fill(ellipse(30, 30, 140, 140), QColor(), QColor(), QColor(255, 230, 230), 4)}});
    out.push_back({group, QStringLiteral("Ribbon"), f, role, QString(),
                   Art{fill(polygon({{0, 70}, {200, 70}, {180, 100}, {200, 130}, {0, 130}, {20, 100}}),
                            QColor(60, 140, 220), QColor(30, 80, 160))}});
    // The petals are computed, so a lambda called on the spot builds the art inside the
    // initialiser.
    out.push_back({group, QStringLiteral("Flower"), f, role, QString(), [] {
                       Art art;
                       for (int i = 0; i < 6; ++i) {
                           const double a = 2 * M_PI * i / 6;
                           // The petal centres lie on a circle of radius 52, and subtracting 34,
                           // half of 68, turns a centre into the box corner. At angle 0 the centre
                           // is (152, 100) and the box starts at (118, 66).
                           art.push_back(fill(ellipse(100 + 52 * std::cos(a) - 34, 100 + 52 * std::sin(a) - 34, 68, 68),
                                              QColor(240, 120, 180), QColor(200, 60, 130)));
                       }
                       // Added last to cover the middle: the petals reach inwards to 18 pixels
                       // from the centre, and this disc has a radius of 30.
                       art.push_back(fill(ellipse(70, 70, 60, 60), QColor(255, 220, 60)));
                       return art;
                   }()});
    out.push_back({group, QStringLiteral("Speech"), f, role, QString(),
                   Art{fill(rect(10, 20, 180, 120, 24).united(polygon({{50, 130}, {90, 130}, {40, 186}})).simplified(),
                            QColor(255, 255, 255), QColor(), QColor(40, 40, 40), 4)}});
    out.push_back(
        {group, QStringLiteral("Checkmark"), f, role, QString(),
         Art{fill(ellipse(4, 4, 192, 192), QColor(60, 180, 90), QColor(30, 130, 60)),
             fill(polygon({{50, 100}, {80, 72}, {92, 112}, {150, 52}, {172, 76}, {92, 152}}), QColor(255, 255, 255))}});
}

// ---- writing ---------------------------------------------------------------------------------

void paintArt(QPainter& p, const Art& art)
{
    p.setRenderHint(QPainter::Antialiasing);
    // Brush and pen are set again for every layer, so nothing carries over from the one before.
    // swfOf applies the same rules for fill, gradient and outline; a change to one needs the same
    // change in the other, or thumbnail and movie will differ.
    for (const Layer& layer : art) {
        if (layer.top.isValid()) {
            if (layer.bottom.isValid()) {
                const QRectF b = layer.path.boundingRect();
                // The gradient spans the layer's own bounding box, not the frame, so a small layer
                // still runs through both colours.
                QLinearGradient g(b.topLeft(), b.bottomLeft());
                g.setColorAt(0, layer.top);
                g.setColorAt(1, layer.bottom);
                p.setBrush(g);
            } else
                p.setBrush(layer.top);
        } else
            p.setBrush(Qt::NoBrush);
        if (layer.lineWidth > 0)
            p.setPen(QPen(layer.line, layer.lineWidth));
        else
            p.setPen(Qt::NoPen);
        p.drawPath(layer.path);
    }
}

// Turns a style into a movie of one frame: first the attributes and metadata, then one shape per
// layer, in twips. It works in memory and leaves the writing to the caller.
QByteArray swfOf(const Style& style)
{
    SwfRect frame;
    frame.Xmax = style.frame.width() * swf::TwipsPerPixel;
    frame.Ymax = style.frame.height() * swf::TwipsPerPixel;
    SwfWriter writer(frame);
    // Always true here, because a Metadata tag is written for every style.
    writer.addFileAttributes(true);
    // The name is escaped because it goes into a quoted attribute. The element stays open so that
    // the style's own attributes can follow before the closing "/>".
    QString meta = QStringLiteral("<movie xmlns=\"urn:leafline:movie\" role=\"%1\" name=\"%2\"")
                       .arg(style.role, style.name.toHtmlEscaped());
    if (!style.meta.isEmpty())
        meta += u' ' + style.meta;
    writer.addMetadata(meta + QStringLiteral("/>"));
    const QTransform toTwips = QTransform::fromScale(swf::TwipsPerPixel, swf::TwipsPerPixel);
    // Layers get rising depths and so stack in list order, the same as when paintArt draws them
    // one over the other.
    quint16 depth = 1;
    for (const Layer& layer : style.art) {
        SwfShape shape;
        // In SWF, style index 0 means none and real styles count from 1, so a layer without a fill
        // or a line simply keeps the 0.
        int fillIndex = 0;
        if (layer.top.isValid()) {
            if (layer.bottom.isValid()) {
                // The box is taken in twips because the gradient matrix maps into the shape's
                // coordinates, which are twips too.
                const QRectF b = toTwips.mapRect(layer.path.boundingRect());
                // An SWF gradient runs left to right over a square from -16384 to 16384. A point
                // is scaled first, then turned, then moved, the reverse of the calls. For a box of
                // 4000 by 2000 twips at the origin, (-16384, 0) becomes (-1000, 0), then (0,
                // -1000), then (2000, 0): the middle of the top edge, where the top colour
                // belongs.
                QTransform m;
                m.translate(b.center().x(), b.center().y());
                m.rotate(90);
                // Height comes first because the quarter turn makes the gradient's x axis the
                // vertical one.
                m.scale(b.height() / 32768.0, b.width() / 32768.0);
                fillIndex = shape.addFill(SwfFillStyle::linearGradient({{0, layer.top}, {1, layer.bottom}}, m));
            } else
                fillIndex = shape.addFill(SwfFillStyle::solid(layer.top));
        }
        int lineIndex = 0;
        if (layer.lineWidth > 0) {
            SwfLineStyle line;
            // An outline of 4 pixels becomes 80 twips. The field has 16 bits, so widths must stay
            // below about 3276 pixels.
            line.width = quint16(qRound(layer.lineWidth * swf::TwipsPerPixel));
            line.color = layer.line;
            lineIndex = shape.addLine(line);
        }
        shape.addPath(toTwips.map(layer.path), fillIndex, lineIndex);
        // addShape returns the id under which the shape is stored; only placeObject puts it on the
        // frame.
        writer.placeObject(writer.addShape(shape), depth++);
    }
    writer.showFrame();
    return writer.toBytes(false);
}

// The thumbnail: the art fitted into a square on white.
QImage thumbnailOf(const Style& style, int side, const QColor& background)
{
    // Drawn by paintArt from the same layers as the movie, so the two show the same picture.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(background);
    QPainter p(&image);
    // Keeps 4 pixels free on either side of the longer direction. A 240 by 160 bubble at side 72
    // gets a scale of 64 / 240, about 0.267, and is drawn 64 by 42.7.
    const double scale = (side - 8.0) / std::max(style.frame.width(), style.frame.height());
    // Moved before scaling, so the offsets are in thumbnail pixels: 4 across and about 14.7 down
    // for that bubble.
    p.translate((side - style.frame.width() * scale) / 2, (side - style.frame.height() * scale) / 2);
    p.scale(scale, scale);
    paintArt(p, style.art);
    return image;
}

// Replaces an existing file. A write that takes fewer bytes than given counts as a failure, just
// like a file that does not open.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A grey frame with a red stroke from top left to bottom right. At side 72 the frame runs from 6
// to 66 and the stroke from 14 to 58; the fixed insets need a side well above 28.
QImage noneThumbnail(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(170, 170, 170), 2));
    p.drawRect(QRectF(6, 6, side - 12, side - 12));
    p.setPen(QPen(QColor(200, 60, 60), 4));
    p.drawLine(QPointF(14, 14), QPointF(side - 14, side - 14));
    return image;
}

// The image library: pictures drawn with the same art (transparent background).
void libraryPictures(const QString& root, int& failures)
{
    const QColor palette[8] = {QColor(231, 76, 60),  QColor(230, 126, 34), QColor(241, 196, 15), QColor(46, 204, 113),
                               QColor(26, 188, 156), QColor(52, 152, 219), QColor(155, 89, 182), QColor(52, 73, 94)};
    struct Group {
        const char* name;
        std::vector<std::pair<const char*, QPainterPath>> items;
    };
    // Coordinates are for a picture of 128 by 128 pixels, and the outer margins leave room for the
    // 2 pixel outline. The names become folder and file names.
    const std::vector<Group> groups = {
        {"Arrows",
         {{"Right", arrow(8, 8, 112, 112, 0)},
          {"Down", arrow(8, 8, 112, 112, 1)},
          {"Left", arrow(8, 8, 112, 112, 2)},
          {"Up", arrow(8, 8, 112, 112, 3)},
          {"Chevron right", polygon({{30, 8}, {70, 8}, {120, 64}, {70, 120}, {30, 120}, {80, 64}})},
          {"Chevron left", polygon({{98, 8}, {58, 8}, {8, 64}, {58, 120}, {98, 120}, {48, 64}})},
          {"Triangle right", polygon({{20, 8}, {120, 64}, {20, 120}})},
          {"Triangle left", polygon({{108, 8}, {8, 64}, {108, 120}})}}},
        {"Badges",
         {{"Star", star(64, 68, 58, 24, 5)},
          {"Seal", star(64, 64, 58, 50, 16)},
          {"Burst", star(64, 64, 60, 36, 12)},
          {"Circle", ellipse(8, 8, 112, 112)},
          {"Shield", polygon({{64, 6}, {120, 24}, {112, 80}, {64, 122}, {16, 80}, {8, 24}})},
          {"Hexagon", star(64, 64, 58, 0, 6)},
          {"Diamond", polygon({{64, 6}, {122, 64}, {64, 122}, {6, 64}})},
          {"Square", rect(10, 10, 108, 108, 18)}}},
        {"Icons",
         {{"Heart", heart(8, 14, 112, 104)},
          {"Cloud", cloud(4, 24, 120, 84)},
          {"Check", polygon({{14, 66}, {34, 46}, {54, 70}, {100, 18}, {118, 38}, {54, 110}})},
          {"Cross", rect(52, 8, 24, 112).united(rect(8, 52, 112, 24)).simplified()},
          {"Plus", rect(50, 14, 28, 100, 6).united(rect(14, 50, 100, 28, 6)).simplified()},
          {"Minus", rect(14, 50, 100, 28, 6)},
          {"Play", polygon({{28, 12}, {116, 64}, {28, 116}})},
          {"Pause", rect(24, 14, 30, 100, 4).united(rect(74, 14, 30, 100, 4))}}},
    };
    // Counts on across the groups. As each group has eight items and the palette eight colours,
    // every group starts with the first colour; adding an item to one group would shift the
    // colours of those after it.
    int colour = 0;
    for (const Group& group : groups) {
        const QString folder = root + QStringLiteral("/image/shop/") + QString::fromLatin1(group.name);
        QDir().mkpath(folder);
        for (const auto& [name, path] : group.items) {
            QImage image(128, 128, QImage::Format_ARGB32);
            // A new QImage holds undefined pixels, so it has to be cleared before the shape is
            // drawn.
            image.fill(Qt::transparent);
            QPainter p(&image);
            const QColor c = palette[colour++ % 8];
            // One palette colour gives the whole look: 15 percent brighter at the top, divided by
            // 1.2 at the bottom, and by 1.6 for the outline.
            paintArt(p, Art{fill(path, c.lighter(115), c.darker(120), c.darker(160), 2)});
            // The painter has to finish before the image is saved, since it may still be working
            // on the pixels.
            p.end();
            // A failure is added to the caller's count and the loop goes on, so the remaining
            // pictures are still written.
            if (!image.save(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"), "PNG"))
                ++failures;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // arguments() needs an existing application object, so app is created first.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("Usage: mkstyles <elements folder>\n", stderr);
        return 2;
    }
    const QString& root = args[1];
    std::vector<Style> styles;
    bubbles(styles);
    dynamicTexts(styles);
    shapes(styles);
    players(styles);
    masks(styles);
    librarySwfs(styles);

    int failures = 0;
    // Errors are only counted here, so one bad file does not keep the others from being written;
    // the exit code at the end reports them.
    for (const Style& style : styles) {
        const QString folder = root + u'/' + style.folder;
        // Runs again for styles that share a folder, which does no harm: an existing folder counts
        // as success.
        QDir().mkpath(folder);
        const QString base = folder + u'/' + style.name;
        if (!writeFile(base + QStringLiteral(".swf"), swfOf(style)))
            ++failures;
        // A mini player has no entry of its own in the list: no thumbnail.
        if (style.role == QLatin1String("skin.music.mini"))
            continue;
        const QColor background = style.role == QLatin1String("style.mask") ? QColor(150, 190, 230) : QColor(Qt::white);
        // JPEG has no alpha channel, so the image is painted on an opaque background and converted
        // to a format without alpha before saving.
        if (!thumbnailOf(style, 72, background)
                 .convertToFormat(QImage::Format_RGB32)
                 .save(base + QStringLiteral(".jpg"), "JPEG", 90))
            ++failures;
    }
    // The "no player" entry of the video players and the "no mask" entry of the masks.
    QDir().mkpath(root + QStringLiteral("/Player/Standard"));
    if (!noneThumbnail(72).save(root + QStringLiteral("/Player/Standard/none.jpg"), "JPEG", 90))
        ++failures;
    // No folder is created for this one: the image folder already exists, because the masks were
    // written below it in the loop. This has to stay after the loop.
    if (!noneThumbnail(72).save(root + QStringLiteral("/image/none.jpg"), "JPEG", 90))
        ++failures;
    libraryPictures(root, failures);
    // Exit code 1 means that at least one file is missing or incomplete, while 2 is kept for a
    // wrong call.
    if (failures > 0) {
        std::fprintf(stderr, "mkstyles: %d files could not be written below %s\n", failures, qPrintable(root));
        return 1;
    }
    return 0;
}
