#pragma once
// The page list of the design page: one thumbnail per page in book order, zoomable, with
// pages dragged to a new place inside the list. Thumbnails are read when their cell is
// painted and kept in a small cache, so a long book never holds all of them at once.
#include <QCache>
#include <QListWidget>
#include <QPixmap>

class QMimeData;

namespace leafline {

// Thumbnail size and thumbnails per row at zoom position 1..10 (5: 120 x 180, two per row).
struct ThumbnailZoom {
    int width = 0;
    int height = 0;
    int perRow = 0;
};
ThumbnailZoom ThumbnailZoomAt(int position);

class PageThumbList : public QListWidget {
    Q_OBJECT
public:
    explicit PageThumbList(QWidget* parent = nullptr);

    // Appends the thumbnail picture of the next page.
    void addThumbnail(const QString& picture);
    QString thumbnailAt(int index) const;
    // Moves the thumbnail at from so that it stands before the one at before.
    void moveThumbnail(int from, int before);
    // Numbers the cells 1, 2, ... in their order.
    void renumber();

    void setZoom(int position);
    int zoom() const { return m_zoom; }
    ThumbnailZoom zoomSize() const { return m_size; }
    // How many thumbnail pictures are held in memory now.
    int cachedThumbnails() const { return m_cache.count(); }

    // The data a page dragged from this list carries (the list accepts no other drops).
    QMimeData* pageMimeData() const;

signals:
    // A page was dropped on the thumbnail at target (-1: on no thumbnail); source is the
    // selected page.
    void pageDropped(int source, int target);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ThumbnailDelegate;
    QPixmap pictureFor(const QString& path);
    bool fromThisList(const QMimeData* data) const;
    void layoutCells();
    void endDrag();

    int m_zoom = 5;
    ThumbnailZoom m_size;
    QCache<QString, QPixmap> m_cache;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
    int m_dropRow = -1;
    QByteArray m_token;
    static const QString kMimeType;
};

} // namespace leafline
