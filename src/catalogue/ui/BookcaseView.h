#pragma once
// The bookcase: cover pictures standing on shelves, a page of them at a time.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <vector>

namespace leafline {

class TQelBookcase : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor SelectColor READ SelectColor WRITE SetSelectColor)
    Q_PROPERTY(QColor BookBgColor READ BookBgColor WRITE SetBookBgColor)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(FillStyle BookFillStyle READ BookFillStyle WRITE SetBookFillStyle)
public:
    // How a cover takes its place on the shelf: Maximum fills the place (the cover cut to
    // it), Minimum shows the whole cover inside it.
    enum class FillStyle {
        Maximum,
        Minimum
    };
    Q_ENUM(FillStyle)

    explicit TQelBookcase(QWidget* parent = nullptr);

    // The frame around the selected book, the bookcase's background, the font of the
    // captions of books without a cover picture, the covers' fill.
    QColor SelectColor() const { return m_selectColor; }
    void SetSelectColor(const QColor& color);
    QColor BookBgColor() const { return m_backgroundColor; }
    void SetBookBgColor(const QColor& color);
    QFont Font() const { return font(); }
    void SetFont(const QFont& font);
    FillStyle BookFillStyle() const { return m_fillStyle; }
    void SetBookFillStyle(FillStyle style);

    void Clear();
    void AddItem(const QString& coverPicture, int identifier, const QString& caption = QString());
    void DeleteItem(int index);
    int Count() const { return static_cast<int>(m_items.size()); }
    int SelectedIndex() const { return m_selected; }
    void SetSelectedIndex(int index);
    QString ItemPicture(int index) const;
    int ItemId(int index) const;

    // Paging through the shelves.
    int PageCount() const;
    int CurrentPage() const { return m_page; } // 0-based
    void ShowPage(int page);
    void FirstPage() { ShowPage(0); }
    void PreviousPage() { ShowPage(m_page - 1); }
    void NextPage() { ShowPage(m_page + 1); }
    void LastPage() { ShowPage(PageCount() - 1); }

    QSize sizeHint() const override { return {640, 420}; }
    // Shown while the bookcase is empty.
    void SetEmptyText(const QString& text)
    {
        m_emptyText = text;
        update();
    }

signals:
    void bookSelected(int index, bool doubleClick);
    void itemDeleted(int index);
    // The Delete key over the selected book.
    void deleteRequested(int index);
    void pageChanged(int page, int pageCount);
    // A right click: over a book (index >= 0) or elsewhere (-1).
    void contextRequested(int index, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        QString picture;
        int id;
        QString caption;
        QImage image;
        QPixmap cover; // image fitted to the place as the fill style says
    };
    QPixmap fitted(const QImage& image) const;
    int columns() const;
    int rows() const;
    int perPage() const { return std::max(1, columns() * rows()); }
    QRect coverRect(int slot) const;
    int itemAt(const QPoint& pos) const;

    std::vector<Item> m_items;
    int m_selected = -1;
    int m_page = 0;
    QString m_emptyText;
    QColor m_selectColor{0xE6, 0x7E, 0x22};
    QColor m_backgroundColor{0xF3, 0xEE, 0xE6};
    FillStyle m_fillStyle = FillStyle::Minimum;
};

} // namespace leafline
