/*
 * Draws books as covers on shelves and turns mouse and key input into selection changes and
 * signals. The widget's size determines columns and rows, these give the books per page, and every
 * page number follows from that, so nothing about the layout is stored except the current page.
 * coverRect is the single source of positions, used by painting and by itemAt for hit testing.
 * Item indexes run over the whole list, while slots count from the start of the current page.
 * Changes that can affect paging report it through pageChanged.
 */
#include "catalogue/ui/BookcaseView.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace leafline {
namespace {
constexpr int kCoverWidth = 110;
constexpr int kCoverHeight = 150;
// Used between covers and at the outer edges, so one book takes 110 + 28 = 138 pixels across and
// 150 + 22 + 28 = 200 down.
constexpr int kGap = 28;
constexpr int kShelf = 22; // shelf board under each row
} // namespace

TQelBookcase::TQelBookcase(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bookcase"));
    // Accepts focus by click and by Tab, which the Delete key handling depends on.
    setFocusPolicy(Qt::StrongFocus);
    // 166 x 228 pixels, exactly enough for one column, (166 - 28) / 138 = 1, and one row, (228 -
    // 28) / 200 = 1.
    setMinimumSize(kCoverWidth + 2 * kGap, kCoverHeight + kShelf + 2 * kGap);
}

void TQelBookcase::Clear()
{
    m_items.clear();
    m_selected = -1;
    m_page = 0;
    update();
    emit pageChanged(m_page, PageCount());
}

void TQelBookcase::AddItem(const QString& coverPicture, int identifier, const QString& caption)
{
    // Kept at most twice the place's size: enough for either fill style.
    QImage picture(coverPicture);
    // A picture that cannot be loaded stays null; the book is added all the same and painted with
    // its caption.
    if (!picture.isNull())
        picture =
            picture.scaled(2 * kCoverWidth, 2 * kCoverHeight, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    m_items.push_back({coverPicture, identifier, caption, picture, fitted(picture)});
    update();
    emit pageChanged(m_page, PageCount());
}

// Works from the image kept in the item, so a change of fill style needs no second read of the
// file. For a 300 x 300 picture, Minimum gives 110 x 110; Maximum scales it to 150 x 150 and cuts
// 20 pixels off the left and right to get 110 x 150.
QPixmap TQelBookcase::fitted(const QImage& picture) const
{
    if (picture.isNull())
        return QPixmap();
    if (m_fillStyle == FillStyle::Minimum)
        return QPixmap::fromImage(
            picture.scaled(kCoverWidth, kCoverHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const QImage filled =
        picture.scaled(kCoverWidth, kCoverHeight, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return QPixmap::fromImage(filled.copy((filled.width() - kCoverWidth) / 2, (filled.height() - kCoverHeight) / 2,
                                          kCoverWidth, kCoverHeight));
}

void TQelBookcase::SetSelectColor(const QColor& color)
{
    m_selectColor = color;
    update();
}

void TQelBookcase::SetBookBgColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void TQelBookcase::SetFont(const QFont& font)
{
    setFont(font);
    update();
}

void TQelBookcase::SetBookFillStyle(FillStyle style)
{
    m_fillStyle = style;
    for (Item& item : m_items)
        item.cover = fitted(item.image);
    update();
}

void TQelBookcase::DeleteItem(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_items.erase(m_items.begin() + index);
    // Indexes after the removed book move down by one, so the selection follows its book: with 4
    // selected, deleting 2 makes it 3.
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    // Carries the index the book had before its removal; Count() is already one lower when
    // receivers run.
    emit itemDeleted(index);
    // If the last page has just lost its only book, this falls back to the page before it.
    ShowPage(std::min(m_page, PageCount() - 1));
}

void TQelBookcase::SetSelectedIndex(int index)
{
    // An index out of range clears the selection. The page is not turned, so a book on another
    // page can be selected without being visible.
    m_selected = index >= 0 && index < Count() ? index : -1;
    update();
}

QString TQelBookcase::ItemPicture(int index) const
{
    return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)].picture : QString();
}

int TQelBookcase::ItemId(int index) const
{
    return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)].id : -1;
}

// At the preferred 640 x 420 this gives 612 / 138 = 4 columns and 392 / 200 = 1 row. The minimum
// of 1 keeps the divisions by columns() and perPage() from dividing by zero.
int TQelBookcase::columns() const { return std::max(1, (width() - kGap) / (kCoverWidth + kGap)); }
int TQelBookcase::rows() const { return std::max(1, (height() - kGap) / (kCoverHeight + kShelf + kGap)); }

// Rounds up: 9 books at 4 a page give (9 + 3) / 4 = 3 pages. An empty bookcase still counts as one
// page, which keeps the clamp in ShowPage valid.
int TQelBookcase::PageCount() const { return std::max(1, (Count() + perPage() - 1) / perPage()); }

void TQelBookcase::ShowPage(int page)
{
    // Clamping here lets PreviousPage and NextPage pass numbers beyond either end. pageChanged is
    // emitted even if the page stays the same.
    m_page = std::clamp(page, 0, PageCount() - 1);
    update();
    emit pageChanged(m_page, PageCount());
}

QRect TQelBookcase::coverRect(int slot) const
{
    const int c = slot % columns();
    const int r = slot / columns();
    // The last column has no gap after it, so the row is centred by its visible width: at 640
    // pixels, 4 * 138 - 28 = 524 and left = 58.
    const int used = columns() * (kCoverWidth + kGap) - kGap;
    const int left = (width() - used) / 2;
    return {left + c * (kCoverWidth + kGap), kGap + r * (kCoverHeight + kShelf + kGap), kCoverWidth, kCoverHeight};
}

int TQelBookcase::itemAt(const QPoint& pos) const
{
    const int first = m_page * perPage();
    // Stops at the last book, so empty places give -1. The whole place reacts to a click, even
    // where a smaller cover leaves part of it free.
    for (int slot = 0; slot < perPage() && first + slot < Count(); ++slot)
        if (coverRect(slot).contains(pos))
            return first + slot;
    return -1;
}

void TQelBookcase::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), m_backgroundColor);
    // Shelf boards under every row.
    for (int r = 0; r < rows(); ++r) {
        // The first slot of each row gives the height for its board, which is drawn for rows
        // without books too.
        const QRect cover = coverRect(r * columns());
        QRect board(8, cover.bottom() + 2, width() - 16, kShelf - 6);
        QLinearGradient wood(board.topLeft(), board.bottomLeft());
        wood.setColorAt(0, QColor(0xB0, 0x84, 0x5A));
        wood.setColorAt(1, QColor(0x7A, 0x55, 0x34));
        p.setPen(Qt::NoPen);
        p.setBrush(wood);
        p.drawRoundedRect(board, 3, 3);
    }
    if (m_items.empty() && !m_emptyText.isEmpty()) {
        p.setPen(QColor(0x8A, 0x7A, 0x66));
        p.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
    }
    const int first = m_page * perPage();
    for (int slot = 0; slot < perPage() && first + slot < Count(); ++slot) {
        const Item& item = m_items[static_cast<size_t>(first) + static_cast<size_t>(slot)];
        const QRect box = coverRect(slot);
        QRect cover = box;
        if (!item.cover.isNull()) {
            cover = QRect(QPoint(), item.cover.size());
            // A cover smaller than its place is centred across it and stands on the shelf: one 110
            // pixels high starts 40 pixels below the top.
            cover.moveBottom(box.bottom());
            cover.moveLeft(box.left() + (box.width() - cover.width()) / 2);
        }
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawRect(cover.translated(4, 3)); // shadow
        if (item.cover.isNull()) {
            p.setBrush(QColor(0x2F, 0x87, 0x97));
            p.drawRect(cover);
            p.setPen(Qt::white);
            p.setFont(font());
            p.drawText(cover.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                       item.caption.isEmpty() ? QStringLiteral("?") : item.caption);
            // The pen has to be off again before the next book, or its shadow would be drawn with
            // an outline.
            p.setPen(Qt::NoPen);
        } else {
            p.drawPixmap(cover.topLeft(), item.cover);
        }
        if (first + slot == m_selected) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(m_selectColor, 3));
            // Drawn outside the cover, so the frame does not hide the picture.
            p.drawRect(cover.adjusted(-3, -3, 3, 3));
            p.setPen(Qt::NoPen);
        }
    }
}

void TQelBookcase::mousePressEvent(QMouseEvent* event)
{
    const int index = itemAt(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        // A right click beside the books keeps the selection, whereas the other buttons clear it
        // there. Selecting before the signal lets receivers read SelectedIndex().
        if (index >= 0)
            SetSelectedIndex(index);
        emit contextRequested(index, event->globalPosition().toPoint());
        return;
    }
    SetSelectedIndex(index);
    if (index >= 0)
        emit bookSelected(index, false);
}

void TQelBookcase::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = itemAt(event->position().toPoint());
    if (index >= 0 && event->button() == Qt::LeftButton) {
        SetSelectedIndex(index);
        // Qt delivers the first press separately, so a double click reaches receivers as
        // bookSelected with false and then with true.
        emit bookSelected(index, true);
    }
}

void TQelBookcase::keyPressEvent(QKeyEvent* event)
{
    // Deleting a book deletes its folder: the owner asks first and removes the item then.
    if (event->key() == Qt::Key_Delete && m_selected >= 0) {
        emit deleteRequested(m_selected);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TQelBookcase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new size can change the number of pages: with 9 books on page 2 at 4 a page, growing to 8
    // a page leaves 2 pages, and the view moves to page 1.
    ShowPage(m_page);
}

} // namespace leafline
