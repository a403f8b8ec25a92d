#pragma once
// The in-place editor of the contents tree: a text box over the cell. In the page column only
// digits, the full stop and backspace are typed; the arrow keys up and down go on to the tree.
#include <QStyledItemDelegate>

namespace leafline {

class TPropertyEditLink : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // The title when it differs; the page as a whole number (empty: 0) when it differs. A page
    // text that is no whole number is refused with a message and the entry keeps its page.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace leafline
