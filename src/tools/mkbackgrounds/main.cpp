// Draws the background gallery (beside the few committed ones, which keep their names): for
// each background N of a category folder the picture N.jpg,
// its thumbnail N_thumb.jpg and N.ini naming its fill style ("Stretch", "Tile" or "Center").
//   mkbackgrounds <gallery folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSettings>

#include <cstdio>
#include <functional>

namespace {

// Renders a fixed table of backgrounds and saves each as a full picture, a cropped thumbnail and a
// settings file. In each row, draw binds colours and a variant to one of the four painters linear,
// radial, paper and tiles, which fill the whole image before adding detail. main walks the table
// in order and stops at the first folder or picture it cannot write, leaving the earlier ones in
// place.
struct Background {
    const char* category;
    const char* name;
    const char* fill;
    QSize size;
    std::function<void(QPainter&, QSize)> draw;
};

void linear(QPainter& p, QSize s, QColor a, QColor b, bool vertical)
{
    // The end point moves along one axis, so the colour changes from top to bottom or from left to
    // right, never diagonally.
    QLinearGradient g(0, 0, vertical ? 0 : s.width(), vertical ? s.height() : 0);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(QRect(QPoint(0, 0), s), g);
}

void radial(QPainter& p, QSize s, QColor inner, QColor outer)
{
    // The radius is 0.7 of the width: at 1280 by 800 that is 896, while a corner lies about 755
    // from the centre. The corners therefore stop at roughly 84% of the way to the outer colour.
    QRadialGradient g(s.width() / 2.0, s.height() / 2.0, s.width() * 0.7);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.fillRect(QRect(QPoint(0, 0), s), g);
}

void paper(QPainter& p, QSize s, QColor base, int seed)
{
    p.fillRect(QRect(QPoint(0, 0), s), base);
    // A quiet fibre texture from a fixed sequence, so every build draws the same picture.
    quint32 x = 2463534242u + quint32(seed);
    for (int i = 0; i < 6000; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const int px = int(x % quint32(s.width()));
        const int py = int((x / 7) % quint32(s.height()));
        // An opacity of 6 to 15 out of 255 keeps each stroke faint; the texture comes from
        // thousands overlapping. A stroke runs at most 8 pixels right and 2 down.
        p.setPen(QColor(0, 0, 0, 6 + int(x % 10)));
        p.drawLine(px, py, px + int(x % 9), py + int((x >> 8) % 3));
    }
}

void tiles(QPainter& p, QSize s, QColor a, QColor b, int kind)
{
    p.fillRect(QRect(QPoint(0, 0), s), a);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(b);
    // A 256-pixel tile gives 64-pixel cells, four each way. The width must be at least 4, or step
    // would be 0 and the loops would not advance.
    const int step = s.width() / 4;
    for (int y = 0; y < s.height(); y += step)
        for (int x = 0; x < s.width(); x += step) {
            if (kind == 0)
                p.drawEllipse(QPoint(x + step / 2, y + step / 2), step / 6, step / 6);
            else if (kind == 1 && ((x + y) / step) % 2 == 0)
                p.drawRect(x, y, step, step);
            else if (kind == 2)
                p.drawRect(x, y + step / 2 - 2, step, 4);
            else if (kind == 3)
                p.drawPolygon(QPolygon({QPoint(x + step / 2, y + 4), QPoint(x + step - 4, y + step / 2),
                                        QPoint(x + step / 2, y + step - 4), QPoint(x + 4, y + step / 2)}));
        }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Checked after the application object is made, since Qt removes the options it recognizes
    // from argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: mkbackgrounds <gallery folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QSize wide(1280, 800);
    const QSize tile(256, 256);
    const Background backgrounds[] = {
        {"plain", "dusk", "Stretch", wide,
         [](QPainter& p, QSize s) { linear(p, s, QColor(255, 214, 170), QColor(120, 150, 220), true); }},
        {"plain", "ocean", "Stretch", wide,
         [](QPainter& p, QSize s) { linear(p, s, QColor(20, 60, 110), QColor(90, 190, 200), true); }},
        {"plain", "forest", "Stretch", wide,
         [](QPainter& p, QSize s) { linear(p, s, QColor(30, 80, 40), QColor(170, 210, 120), false); }},
        {"plain", "spotlight", "Stretch", wide,
         [](QPainter& p, QSize s) { radial(p, s, QColor(250, 250, 245), QColor(60, 60, 70)); }},
        {"paper", "ivory", "Stretch", wide, [](QPainter& p, QSize s) { paper(p, s, QColor(250, 244, 226), 1); }},
        {"paper", "parchment", "Stretch", wide, [](QPainter& p, QSize s) { paper(p, s, QColor(232, 215, 176), 2); }},
        {"paper", "slate", "Stretch", wide, [](QPainter& p, QSize s) { paper(p, s, QColor(90, 98, 110), 3); }},
        {"paper", "linen", "Center", wide, [](QPainter& p, QSize s) { paper(p, s, QColor(238, 236, 230), 4); }},
        {"pattern", "grid", "Tile", tile,
         [](QPainter& p, QSize s) { tiles(p, s, QColor(245, 245, 250), QColor(190, 200, 230), 0); }},
        {"pattern", "checks", "Tile", tile,
         [](QPainter& p, QSize s) { tiles(p, s, QColor(250, 250, 250), QColor(225, 230, 236), 1); }},
        {"pattern", "bands", "Tile", tile,
         [](QPainter& p, QSize s) { tiles(p, s, QColor(236, 244, 236), QColor(200, 222, 200), 2); }},
        {"pattern", "diamonds", "Tile", tile,
         [](QPainter& p, QSize s) { tiles(p, s, QColor(246, 240, 232), QColor(226, 204, 180), 3); }},
    };
    for (const Background& b : backgrounds) {
        const QString folder = root + u'/' + QLatin1String(b.category) + u'/';
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
            return 1;
        }
        // The pixels start uninitialized, so draw has to cover the whole area.
        QImage picture(b.size, QImage::Format_RGB32);
        QPainter painter(&picture);
        b.draw(painter, b.size);
        // Ends the painting before the picture is read for scaling and saving.
        painter.end();
        const QString stem = folder + QLatin1String(b.name);
        // Scales until both sides are covered, then crops from the top left. 1280 by 800 becomes
        // 144 by 90 and loses 24 columns at the right; a 256-pixel tile becomes 120 by 120 and
        // loses 30 rows at the bottom.
        const QImage thumbnail =
            picture.scaled(QSize(120, 90), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                .copy(0, 0, 120, 90);
        if (!picture.save(stem + QStringLiteral(".jpg"), "JPEG", 88) ||
            !thumbnail.save(stem + QStringLiteral("_thumb.jpg"), "JPEG", 85)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(stem));
            return 1;
        }
        QSettings ini(stem + QStringLiteral(".ini"), QSettings::IniFormat);
        // The slash separates section from key: filltype is stored under [info].
        ini.setValue(QStringLiteral("info/filltype"), QLatin1String(b.fill));
        ini.sync();
    }
    return 0;
}
