/*
 * Edits a tree cell through a line edit: createEditor makes it, setEditorData fills it, and
 * setModelData checks the text and stores it. Column 0 takes its text as typed, while other
 * columns go through the page number checks. The key filter sees only the editor, so the column
 * reaches it through the object name.
 */
#include "workspace/ui/TPropertyEditLink.h"

#include "foundation/UILang.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

namespace leafline {

QWidget* TPropertyEditLink::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    // eventFilter compares this name, so changing edt_toc_page here alone would switch off its key
    // check.
    editor->setObjectName(index.column() == 1 ? QStringLiteral("edt_toc_page") : QStringLiteral("edt_toc_title"));
    editor->setFrame(false);
    editor->installEventFilter(const_cast<TPropertyEditLink*>(this));
    return editor;
}

void TPropertyEditLink::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
}

void TPropertyEditLink::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text = static_cast<QLineEdit*>(editor)->text();
    if (index.column() == 0) {
        if (text != index.data().toString())
            model->setData(index, text);
        return;
    }
    // Spaces alone count as empty and so become page 0.
    text = text.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0");
    bool whole = false;
    const int page = text.toInt(&whole);
    // The key filter lets a full stop through, so "1.5" gets this far and is refused here.
    if (!whole) {
        QMessageBox::warning(editor->window(), QString(), GetConstText(QStringLiteral("LANG_TOC_PAGE")).arg(text));
        return;
    }
    // A count of 0 switches the upper limit off. With 10 pages, 10 is accepted and 12 refused.
    const int pages = m_pageCount ? m_pageCount() : 0;
    if (pages > 0 && page > pages) {
        QMessageBox::warning(editor->window(), QString(),
                             GetConstText(QStringLiteral("LANG_TOC_PAGE_BEYOND")).arg(page).arg(pages));
        return;
    }
    // Numbers are compared, not texts: "007" over a stored 7 writes nothing.
    if (page != index.data().toInt())
        model->setData(index, QString::number(page));
}

bool TPropertyEditLink::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool pageColumn = editor->objectName() == QLatin1String("edt_toc_page");
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Ends the edit and hands the key on to the tree.
            QWidget* view = editor->parentWidget() ? editor->parentWidget()->parentWidget() : nullptr;
            // Committing comes first because it reads the editor that closing gives up. The key is
            // posted, not sent, so the tree handles it after the edit has ended.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (view)
                QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers()));
            return true;
        }
        if (pageColumn && !key->text().isEmpty() && key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Return &&
            key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape) {
            const QChar c = key->text().at(0);
            if (!(c.isDigit() || c == u'.'))
                return true; // only digits and the full stop are typed
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace leafline
