#pragma once
// Draws the first frame of an SWF movie: bitmaps (JPEG, lossless, with transparency), shapes
// with solid, gradient and bitmap fills and lines, placed with matrices and colour
// transforms, masks and the first frame of sprites. Other content (text, buttons, video,
// scripts) is left out. Truncated or damaged movies are read as far as they go.
#include "formats/swf/SWFStreamReader.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;

namespace leafline {

class SwfRenderer {
public:
    SwfRenderer();
    ~SwfRenderer();
    SwfRenderer(const SwfRenderer&) = delete;
    SwfRenderer& operator=(const SwfRenderer&) = delete;

    // False (with a reason) when the data is not an SWF movie or its header is unreadable.
    bool load(const QByteArray& file, QString* error = nullptr);
    bool loadFile(const QString& path, QString* error = nullptr);

    const SwfRect& frameRect() const;
    // Frame size in whole pixels (truncating), as the header reader gives it.
    QSize frameSize() const;
    QColor backgroundColor() const;
    // Text of the first Metadata tag (empty when there is none).
    QString metadata() const;
    // Objects on the first frame that this renderer can draw.
    int drawableCount() const;
    // True when the tags ended early (truncated or damaged data).
    bool damaged() const;

    // The first frame stretched over an image of the given size (background filled).
    QImage render(const QSize& size) const;
    // The first frame drawn into target (device coordinates of painter).
    void render(QPainter& painter, const QRectF& target) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace leafline
