#pragma once
// The in-place editor of the contents tree: a text box over the cell. In the page column only
// digits, the full stop and backspace are typed; the arrow keys up and down go on to the tree.
#include <QStyledItemDelegate>
#include <functional>

namespace leafline {

class TPropertyEditLink : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The book's page count: a page beyond it is refused with a warning (0: not checked).
    void setPageCount(std::function<int()> pageCount) { m_pageCount = std::move(pageCount); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // The title when it differs; the page as a whole number (empty: 0) when it differs. A page
    // text that is no whole number, or a page beyond the book, is refused with a message and
    // the entry keeps its page.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<int()> m_pageCount;
};

} // namespace leafline
