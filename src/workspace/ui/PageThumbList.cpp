/*
 * Shows the pages of a book as a grid of numbered thumbnails and lets the user drag one page to
 * another place. An item stores the path of its picture under Qt::UserRole; the delegate asks
 * pictureFor for the pixmap while painting, which reads and caches it at the current zoom size. A
 * press followed by a long enough move starts a drag that carries this list's token, and the drop
 * ends in the pageDropped signal. The drop itself moves nothing: the order changes through
 * moveThumbnail.
 */
#include "workspace/ui/PageThumbList.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QUuid>

#include <cmath>

namespace leafline {

// Position 5 is factor 1.0. Position 1 gives 24 x 36 with 240 / 24 = 10 per row, position 10 gives
// 240 x 360 with one per row. Positions outside 1..10 are clamped, so width is at least 24 and the
// division cannot meet a zero.
ThumbnailZoom ThumbnailZoomAt(int position)
{
    const double f = std::clamp(position, 1, 10) * 0.2;
    ThumbnailZoom zoom;
    zoom.width = static_cast<int>(std::lround(120 * f));
    zoom.height = static_cast<int>(std::lround(180 * f));
    zoom.perRow = std::max(1, 240 / zoom.width);
    return zoom;
}

// Paints a cell: the thumbnail on white with a thin black frame, red when selected, and the
// page number below it.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    explicit ThumbnailDelegate(PageThumbList* list) : QStyledItemDelegate(list), m_list(list) { }

    // The picture is fitted into the box and centred, so a wide picture leaves white above and
    // below. A null picture, from an empty path or an unreadable file, still gets its frame and
    // number.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ThumbnailZoom size = m_list->zoomSize();
        const QRect cell = option.rect;
        painter->save();
        painter->fillRect(cell, Qt::white);
        const QRect box(cell.left() + (cell.width() - size.width) / 2, cell.top() + 4, size.width, size.height);
        const QPixmap picture = m_list->pictureFor(index.data(Qt::UserRole).toString());
        if (!picture.isNull()) {
            const QSize fitted = picture.size().scaled(box.size(), Qt::KeepAspectRatio);
            const QRect target(box.left() + (box.width() - fitted.width()) / 2,
                               box.top() + (box.height() - fitted.height()) / 2, fitted.width(), fitted.height());
            painter->drawPixmap(target, picture);
        }
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->setPen(QPen(selected ? Qt::red : Qt::black, selected ? 3 : 1));
        // drawRect with a pen reaches one pixel past the rectangle's width and height, hence the
        // -1 on both.
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        painter->setPen(selected ? Qt::red : Qt::black);
        painter->drawText(QRect(cell.left(), box.bottom() + 2, cell.width(), cell.bottom() - box.bottom() - 2),
                          Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    // Must give the same numbers as the size hints set in addThumbnail and setZoom. The 24 extra
    // pixels hold the 4 above the box and the number below it.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        const ThumbnailZoom size = m_list->zoomSize();
        return {size.width + 4, size.height + 24};
    }

private:
    PageThumbList* m_list;
};

PageThumbList::PageThumbList(QWidget* parent) : QListWidget(parent), m_token(QUuid::createUuid().toByteArray())
{
    setObjectName(QStringLiteral("imv_display"));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // a bar that came and went would resize the cells
    setDragDropMode(QAbstractItemView::NoDragDrop);    // the list does its own dragging
    // setDragDropMode(NoDragDrop) also switches drops off, so accepting them has to be turned on
    // after it.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setStyleSheet(QStringLiteral("QListWidget#imv_display { background: white; }"));
    setItemDelegate(new ThumbnailDelegate(this));
    // At zoom 5 a full 120 x 180 picture costs 84, so about 48 fit; at zoom 10 it costs 337 and 12
    // fit.
    m_cache.setMaxCost(qsizetype(4) * 1024); // kilobytes of pictures: some screens full, never a whole book
    setZoom(5);
}

const QString PageThumbList::kMimeType = QStringLiteral("application/x-leafline-page");

// The data says which list the drag began in, not which page; dropEvent takes the page from the
// current row.
QMimeData* PageThumbList::pageMimeData() const
{
    auto* data = new QMimeData;
    data->setData(kMimeType, m_token);
    return data;
}

void PageThumbList::addThumbnail(const QString& picture)
{
    auto* item = new QListWidgetItem(QString::number(count() + 1));
    item->setData(Qt::UserRole, picture);
    item->setToolTip(picture);
    item->setSizeHint(QSize(m_size.width + 4, m_size.height + 24));
    addItem(item);
}

QString PageThumbList::thumbnailAt(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->data(Qt::UserRole).toString() : QString();
}

// Taking the item out shifts all later rows down by one. Moving 1 before 4 therefore inserts at 3,
// while moving 4 before 1 inserts at 1; before == count() moves to the end. Before itself or its
// next neighbour the page would stay where it is, so nothing is done.
void PageThumbList::moveThumbnail(int from, int before)
{
    if (from < 0 || from >= count() || before < 0 || before > count() || before == from || before == from + 1)
        return;
    QListWidgetItem* moved = takeItem(from);
    const int at = before > from ? before - 1 : before;
    insertItem(at, moved);
    renumber();
    setCurrentRow(at);
}

void PageThumbList::renumber()
{
    for (int i = 0; i < count(); ++i)
        item(i)->setText(QString::number(i + 1));
}

void PageThumbList::setZoom(int position)
{
    m_zoom = std::clamp(position, 1, 10);
    m_size = ThumbnailZoomAt(m_zoom);
    // The cached pixmaps were read at the old size, and their key is the path alone, so they must
    // go before the next paint.
    m_cache.clear();
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(m_size.width + 4, m_size.height + 24));
    layoutCells();
}

// With a viewport 304 wide at zoom 5, (304 - 4) / 2 gives cells 150 wide; a narrow list falls back
// to 124. The early return spares a new layout when a resize leaves the grid the same.
void PageThumbList::layoutCells()
{
    // As many cells per row as the zoom gives, sharing the width of the list.
    const int width = std::max(m_size.width + 4, (viewport()->width() - 4) / std::max(1, m_size.perRow));
    const QSize grid(width, m_size.height + 28);
    if (grid == gridSize())
        return;
    setGridSize(grid);
    doItemsLayout();
    viewport()->update();
}

QPixmap PageThumbList::pictureFor(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (const QPixmap* cached = m_cache.object(path))
        return *cached;
    QImageReader reader(path);
    const QSize full = reader.size();
    // Scaling while decoding avoids holding the full picture. If the reader cannot tell the size,
    // the picture is read whole and the delegate scales it when painting.
    if (full.isValid())
        reader.setScaledSize(full.scaled(QSize(m_size.width, m_size.height), Qt::KeepAspectRatio));
    const QImage image = reader.read();
    auto* pixmap = new QPixmap(QPixmap::fromImage(image));
    // The cache owns the inserted pixmap and deletes it at once if its cost exceeds the maximum,
    // so the shared copy is taken before insert.
    QPixmap copy = *pixmap;
    // An unreadable file gives a null image and cost 1. It is cached too, so it is not read again
    // at each paint.
    const int cost = std::max<qsizetype>(1, (qsizetype(image.width()) * image.height() * 4) / 1024);
    m_cache.insert(path, pixmap, cost);
    return copy;
}

void PageThumbList::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position().toPoint();
    QListWidget::mousePressEvent(event);
}

// The base class sees moves only while no drag runs. Otherwise it could change the current row,
// which dropEvent reports as the source.
void PageThumbList::mouseMoveEvent(QMouseEvent* event)
{
    const bool far = (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance();
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) || !far || currentRow() < 0 || m_dragging) {
        if (!m_dragging)
            QListWidget::mouseMoveEvent(event);
        return;
    }
    m_dragging = true; // the list's own selection by mouse is off while a page is dragged
    auto* drag = new QDrag(this);
    drag->setMimeData(pageMimeData());
    const QPixmap picture = pictureFor(thumbnailAt(currentRow()));
    if (!picture.isNull())
        drag->setPixmap(picture.scaled(48, 72, Qt::KeepAspectRatio));
    // exec returns when the drag is over, so dropEvent runs inside this call. The drag swallows
    // the button release, which is why endDrag clears m_pressed as well.
    drag->exec(Qt::MoveAction);
    endDrag();
}

void PageThumbList::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    QListWidget::mouseReleaseEvent(event);
}

// The format alone would also match another PageThumbList; the token, made anew for each list,
// tells them apart.
bool PageThumbList::fromThisList(const QMimeData* data) const { return data && data->data(kMimeType) == m_token; }

void PageThumbList::dragEnterEvent(QDragEnterEvent* event)
{
    if (!fromThisList(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void PageThumbList::dragMoveEvent(QDragMoveEvent* event)
{
    if (!fromThisList(event->mimeData())) {
        event->ignore();
        return;
    }
    // Serves the red line in paintEvent only; dropEvent looks up its own target. It is -1 off the
    // thumbnails, which hides the line.
    m_dropRow = indexAt(event->position().toPoint()).row();
    event->acceptProposedAction();
    viewport()->update();
}

void PageThumbList::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_dropRow = -1;
    viewport()->update();
    event->accept();
}

void PageThumbList::dropEvent(QDropEvent* event)
{
    if (!fromThisList(event->mimeData())) {
        event->ignore();
        return;
    }
    const int target = indexAt(event->position().toPoint()).row();
    event->acceptProposedAction();
    m_dropRow = -1;
    viewport()->update();
    emit pageDropped(currentRow(), target);
}

// Called after every drag, dropped or cancelled, so no state or red line outlives it.
void PageThumbList::endDrag()
{
    m_dragging = false;
    m_pressed = false;
    m_dropRow = -1;
    viewport()->update();
}

void PageThumbList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (m_dropRow < 0 || m_dropRow >= count())
        return;
    // The place the page would go: a red line just left of the page under the pointer.
    const QRect cell = visualRect(model()->index(m_dropRow, 0));
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::red, 2));
    const int x = cell.left() - 1;
    painter.drawLine(x, cell.top() + 10, x, cell.bottom() - 10);
}

void PageThumbList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    layoutCells();
}

} // namespace leafline
