/*
 * Keeps an editable table of bookmarks in step with a project and a running preview. load copies
 * the project's bookmarks into rows, and from then on the rows are the master copy: an add,
 * insert, delete or finished edit is made in the table, written to the project by commit and
 * reported to m_adapter. Rows hold pages counted from 1 and screen colours, while the project
 * holds pages counted from 0 and colours with red and blue swapped. Until load, and again after
 * clear, m_project is null and the buttons do nothing.
 */
#include "workspace/ui/BookmarkList.h"

#include "flash/FlashAdapter.h"
#include "foundation/Errors.h"
#include "foundation/ImageUtils.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "model/MainProject.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace leafline {
namespace {

constexpr int kColorRole = Qt::UserRole;

// Screen colours have red and blue the other way round from QColor: 0xFF0000 in a row is shown as
// 0x0000FF, pure blue. The mask drops whatever lies above the 24 colour bits.
QColor screenToQColor(quint32 screen) { return QColor::fromRgb(SwapRedBlue(screen) & 0xFFFFFF); }

// The colours the picker offers before its "Custom..." choice, as RGB colours.
const quint32 kPickerColors[] = {0xFF0000, 0xFF8000, 0xFFFF00, 0x00C000, 0x00C0C0, 0x0000FF, 0x8000FF, 0x000000};

} // namespace

BookmarkList::BookmarkList(TFlashAdapter& adapter, QWidget* parent) : QWidget(parent), m_adapter(adapter)
{
    setObjectName(QStringLiteral("pnl_bookmark"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        void (BookmarkList::*action)();
    } actions[] = {
        {"rbt_add_bookmark", "Add", &BookmarkList::addBookmark},
        {"rbt_insert_bookmark", "Insert", &BookmarkList::insertBookmark},
        {"rbt_delete_bookmark", "Delete", &BookmarkList::deleteBookmark},
    };
    for (const auto& a : actions) {
        auto* button = new QPushButton(QLatin1String(a.caption), this);
        button->setObjectName(QLatin1String(a.name));
        connect(button, &QPushButton::clicked, this, a.action);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(QStringLiteral("tlv_bookmark"));
    const QStringList columns = GetConstText(QStringLiteral("LANG_BKMARK_COLUMNS")).split(u',');
    m_list->setHorizontalHeaderLabels(
        columns.size() == 3 ? columns
                            : QStringList{QStringLiteral("Title"), QStringLiteral("Page"), QStringLiteral("Color")});
    m_list->verticalHeader()->hide();
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->setColumnWidth(0, 120);
    m_list->setColumnWidth(1, 40);
    m_list->setColumnWidth(2, 100);
    m_list->horizontalHeader()->setStretchLastSection(true); // the colour reaches the right edge
    layout->addWidget(m_list, 1);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &BookmarkList::editCell);

    // The editors lie hidden on the list until a cell is edited.
    m_title = new QLineEdit(m_list->viewport());
    m_title->setObjectName(QStringLiteral("tdt_title"));
    m_title->setFrame(false);
    m_page = new QLineEdit(m_list->viewport());
    m_page->setObjectName(QStringLiteral("tdt_page"));
    m_page->setFrame(false);
    // With this validator editingFinished comes only for a number from 1 to 999999, so typing 0
    // does not end the edit.
    m_page->setValidator(new QIntValidator(1, 999999, m_page));
    m_color = new QComboBox(m_list->viewport());
    m_color->setObjectName(QStringLiteral("rcdt_bookmark"));
    for (const quint32 rgb : kPickerColors) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor::fromRgb(rgb));
        m_color->addItem(QIcon(swatch), QColor::fromRgb(rgb).name(), SwapRedBlue(rgb));
    }
    const QString custom = GetConstText(QStringLiteral("LANG_COLOR_CUSTOM"));
    // This entry has no data, which is how the handler below tells it from the fixed colours.
    m_color->addItem(custom.isEmpty() ? QStringLiteral("Custom...") : custom);
    for (QWidget* editor :
         {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_page), static_cast<QWidget*>(m_color)})
        editor->hide();
    connect(m_title, &QLineEdit::editingFinished, this, [this] { endEdit(m_title); });
    connect(m_page, &QLineEdit::editingFinished, this, [this] { endEdit(m_page); });
    connect(m_color, &QComboBox::activated, this, [this](int index) {
        if (m_filling)
            return;
        if (m_color->itemData(index).isNull()) {
            const QColor chosen = QColorDialog::getColor(screenToQColor(rowColor(m_list->currentRow())), this);
            if (!chosen.isValid()) {
                m_color->hide();
                return;
            }
            // endEdit reads the colour from the current entry's data, so the chosen colour is lent
            // to the custom entry for that call and taken away after it. Left there, it would keep
            // the entry from opening the dialog again.
            m_color->setItemData(index, SwapRedBlue(chosen.rgb() & 0xFFFFFF));
            endEdit(m_color);
            m_color->setItemData(index, QVariant());
            return;
        }
        endEdit(m_color);
    });
}

quint32 BookmarkList::randomColor() { return QRandomGenerator::global()->bounded(0xFFFFFFu); }

quint32 BookmarkList::rowColor(int row) const
{
    const QTableWidgetItem* item = m_list->item(row, 2);
    return item ? item->data(kColorRole).toUInt() : 0;
}

// Puts a row at any position from 0 to rowCount, not just at the end. All three cells get an item,
// which commit, editCell and endEdit rely on when they use item() without a check. The colour
// itself is kept under kColorRole; background and tooltip only show it.
void BookmarkList::appendRow(int at, const QString& title, int page, quint32 screenColor)
{
    m_list->insertRow(at);
    m_list->setItem(at, 0, new QTableWidgetItem(title));
    m_list->setItem(at, 1, new QTableWidgetItem(QString::number(page)));
    auto* color = new QTableWidgetItem;
    color->setData(kColorRole, screenColor);
    color->setBackground(screenToQColor(screenColor));
    color->setToolTip(QString::number(screenColor));
    m_list->setItem(at, 2, color);
}

// Only a pointer to the project is kept, so clear has to be called before the project goes away.
// clear also sets m_project to null and must therefore come before the assignment.
void BookmarkList::load(TProject& project)
{
    clear();
    m_project = &project;
    const Tbookmarks& marks = *project.Bookmarks;
    for (int i = 0; i < marks.Count(); ++i) {
        const Tbookmark* mark = marks.Bookmark(i);
        appendRow(m_list->rowCount(), mark->title(), mark->page() + 1, SwapRedBlue(mark->color()));
    }
}

void BookmarkList::clear()
{
    m_title->hide();
    m_page->hide();
    m_color->hide();
    m_list->setRowCount(0);
    m_project = nullptr;
}

// Empties the project's bookmarks and builds them anew in row order. Page text 5 is stored as 4;
// text that is 0 or no number is stored as 0.
void BookmarkList::commit()
{
    if (!m_project)
        return;
    Tbookmarks& marks = *m_project->Bookmarks;
    marks.ClearItems();
    for (int row = 0; row < m_list->rowCount(); ++row) {
        Tbookmark* mark = marks.AddBookmark();
        mark->title = m_list->item(row, 0)->text();
        mark->page = std::max(0, m_list->item(row, 1)->text().toInt() - 1);
        mark->color = SwapRedBlue(rowColor(row));
    }
}

void BookmarkList::addBookmark()
{
    if (!m_project)
        return;
    const quint32 c = randomColor();
    const QString title = GetConstText(QStringLiteral("LANG_BKMARK_DEF"));
    appendRow(m_list->rowCount(), title, 1, c);
    commit();
    m_adapter.AddBookmark(0, title, SwapRedBlue(c));
}

// The new row goes below the selected one: with row 2 selected it becomes row 3.
void BookmarkList::insertBookmark()
{
    const int selected = m_list->currentRow();
    if (!m_project || selected < 0)
        return;
    const quint32 c = randomColor();
    const QString title = GetConstText(QStringLiteral("LANG_BKMARK_DEF"));
    appendRow(selected + 1, title, 1, c);
    commit();
    m_adapter.InsertBookmark(0, title, SwapRedBlue(c), selected);
}

void BookmarkList::deleteBookmark()
{
    const int selected = m_list->currentRow();
    if (!m_project || selected < 0)
        return;
    m_adapter.RemoveBookmark(selected);
    m_list->removeRow(selected);
    commit();
}

// Makes the cell's row current, loads the editors from it and shows just the one over column.
// endEdit later writes to the current row, and writes title and page together whichever editor
// finished, so both must hold this row's text even while hidden.
void BookmarkList::editCell(int row, int column)
{
    if (row < 0 || row >= m_list->rowCount() || column < 0 || column > 2)
        return;
    m_list->setCurrentCell(row, column);
    m_title->setText(m_list->item(row, 0)->text());
    m_page->setText(m_list->item(row, 1)->text());
    m_filling = true;
    // A colour outside the picker, such as a random one, gives -1 and leaves the combo box without
    // a current entry; the row keeps its colour unless an entry is chosen.
    const int known = m_color->findData(rowColor(row));
    m_color->setCurrentIndex(known);
    m_filling = false;
    const int top = m_list->visualItemRect(m_list->item(row, 0)).top();
    const int height = m_list->rowHeight(row);
    const int x0 = m_list->columnViewportPosition(0);
    // Each editor starts one pixel after the previous one ends. With x0 = 0 and widths of 120 and
    // 40 the title takes pixels 1 to 119, the page 120 to 158, and the colour starts at 159.
    m_title->setGeometry(x0 + 1, top, m_list->columnWidth(0) - 1, height);
    m_page->setGeometry(m_title->geometry().right() + 1, top, m_list->columnWidth(1) - 1, height);
    m_color->setGeometry(m_page->geometry().right() + 1, top, m_list->columnWidth(2) - 1, std::max(height, 22));
    QWidget* editors[] = {m_title, m_page, m_color};
    for (int i = 0; i < 3; ++i)
        editors[i]->setVisible(i == column);
    editors[column]->setFocus();
    if (column == 2)
        m_color->showPopup();
}

void BookmarkList::endEdit(QWidget* editor)
{
    const int row = m_list->currentRow();
    // Hiding an editor that has the focus takes the focus away, which can signal the end of
    // editing once more; the visibility test stops that second call.
    if (!editor->isVisible() || row < 0)
        return;
    if ((editor == m_title && m_title->text().isEmpty()) || (editor == m_page && m_page->text().isEmpty()))
        return; // an empty title or page is not taken: the editor stays
    m_list->item(row, 0)->setText(m_title->text());
    m_list->item(row, 1)->setText(m_page->text());
    // The colour is written only for its own editor, because the combo box may have no current
    // entry while a title or page is edited.
    if (editor == m_color) {
        const quint32 c = m_color->currentData().toUInt();
        m_list->item(row, 2)->setData(kColorRole, c);
        m_list->item(row, 2)->setBackground(screenToQColor(c));
        m_list->item(row, 2)->setToolTip(QString::number(c));
    }
    editor->hide();
    commit();
    m_adapter.UpdateBookmark(m_list->item(row, 1)->text().toInt(), m_list->item(row, 0)->text(),
                             SwapRedBlue(rowColor(row)), row);
}

} // namespace leafline
