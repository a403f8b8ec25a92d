/*
 * Lets the user add, edit, delete and reorder bookcase entries, working on the caller's list
 * directly. Each operation changes the list by index, calls Fill to rebuild the rows and save the
 * file, then calls select, because the rebuild loses the selection. Row numbers and list indexes
 * are the same throughout. The constructor takes a copy of the list that reject puts back, while
 * accept only has to close. exec, addEntry and runAddEditor share two flags through which this
 * dialog and the entry editor take turns on screen.
 */
#include "catalogue/ui/BookCaseForm.h"
#include "catalogue/ui/AddBookCaseForm.h"
#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "model/MainProject.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace leafline {

TBookCaseForm::TBookCaseForm(TBookcase& bookcase, QWidget* parent) : TBaseForm(parent), m_bookcase(bookcase)
{
    // Must come before any change, since this is the state reject restores.
    m_original.AssignList(bookcase);
    setObjectName(QStringLiteral("TBookCaseForm"));
    setWindowTitle(QStringLiteral("Bookcase"));
    resize(560, 400);
    setMinimumSize(440, 300);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);
    auto* row = new QHBoxLayout;
    m_view = new QTreeWidget(body());
    m_view->setObjectName(QStringLiteral("rlv_view"));
    m_view->setHeaderLabels({QStringLiteral("Website"), QStringLiteral("Thumbnail")});
    m_view->setRootIsDecorated(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->header()->setSectionResizeMode(QHeaderView::Stretch);
    // The row number serves as the list index because Fill adds one top-level row per entry, in
    // list order.
    connect(m_view, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { editEntry(m_view->indexOfTopLevelItem(item)); });
    row->addWidget(m_view, 1);

    auto* side = new QVBoxLayout;
    const auto addButton = [&](const char* name, const char* caption) {
        auto* button = new QPushButton(QLatin1String(caption), body());
        button->setObjectName(QLatin1String(name));
        // Keeps the Return key from pressing one of these side buttons when it has the focus.
        button->setAutoDefault(false);
        side->addWidget(button);
        return button;
    };
    connect(addButton("rbt_add", "Add"), &QPushButton::clicked, this, &TBookCaseForm::addEntry);
    connect(addButton("rbt_delete", "Delete"), &QPushButton::clicked, this, &TBookCaseForm::deleteSelected);
    connect(addButton("rbt_up", "Up"), &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(addButton("rbt_down", "Down"), &QPushButton::clicked, this, [this] { moveSelected(+1); });
    side->addStretch();
    row->addLayout(side);
    layout->addLayout(row, 1);

    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TBookCaseForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TBookCaseForm::reject);

    finishCreation();
    // Opening the editor therefore already writes bookcase.xml, before anything is changed.
    Fill();
    select(0);
}

int TBookCaseForm::Execute(TProject& project, QWidget* parent)
{
    TBookCaseForm form(*project.BookCase, parent);
    const int result = form.exec() == mrOk ? mrOk : mrCancel;
    // OK marks the project as modified whether or not the list was changed.
    if (result == mrOk)
        project.SetModified(true);
    return result;
}

int TBookCaseForm::selectedIndex() const
{
    QTreeWidgetItem* item = m_view->currentItem();
    // The current item may be unselected, so both are checked; without a selected row the result
    // is -1.
    return item && item->isSelected() ? m_view->indexOfTopLevelItem(item) : -1;
}

void TBookCaseForm::select(int index)
{
    // topLevelItem returns null for an index out of range, so select(-1) or select(0) on an empty
    // list does nothing.
    if (QTreeWidgetItem* item = m_view->topLevelItem(index)) {
        m_view->setCurrentItem(item);
        item->setSelected(true);
    }
}

void TBookCaseForm::Fill()
{
    m_view->clear();
    for (int i = 0; i < m_bookcase.Count(); ++i) {
        const Titem* entry = m_bookcase.Entry(i);
        // The tree given to the constructor takes the new row in at the end and owns it; clear
        // above deletes the old ones.
        new QTreeWidgetItem(m_view, {entry->url(), entry->thumbnail()});
    }
    const QString file = paths::workPath(paths::WorkPath::BookcaseXml, true);
    try {
        m_bookcase.SaveToFile(file);
    } catch (const LeaflineError& e) {
        // A failed save is only logged: the list in memory keeps the change, and the next Fill
        // tries again.
        LogMessage(QStringLiteral("Bookcase: ") + e.message());
    }
}

int TBookCaseForm::exec()
{
    // "Add" hides the list while the entry editor is open. Hiding a dialog ends its modal
    // loop, so the loop is entered again once the entry editor has closed.
    m_inExec = true;
    int result = mrNone;
    for (;;) {
        m_addRequested = false;
        result = TBaseForm::exec();
        // The flag tells why the loop ended. If addEntry hid the dialog, that pass's result is
        // dropped, the entry editor runs and the next pass shows the list again; after OK or
        // Cancel the flag is still false and the result stands.
        if (!m_addRequested)
            break;
        runAddEditor();
    }
    m_inExec = false;
    return result;
}

void TBookCaseForm::addEntry()
{
    // Outside exec there is no modal loop to return to, so the entry editor is run directly
    // instead.
    if (m_inExec && isVisible()) {
        m_addRequested = true;
        hide();
        return;
    }
    runAddEditor();
}

void TBookCaseForm::runAddEditor()
{
    // The parent is this dialog's own parent, since the dialog itself is hidden when exec calls
    // this. The index -1 asks for a new entry, which is appended and so selected as the last row.
    if (TAddBookCaseForm::Execute(m_bookcase, -1, parentWidget()) == mrOk) {
        Fill();
        select(m_bookcase.Count() - 1);
    }
}

void TBookCaseForm::editEntry(int index)
{
    // Also covers the -1 that indexOfTopLevelItem gives for an item that is not a top-level row.
    if (index < 0 || index >= m_bookcase.Count())
        return;
    if (TAddBookCaseForm::Execute(m_bookcase, index, this) == mrOk) {
        Fill();
        select(index);
    }
}

void TBookCaseForm::deleteSelected()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    m_bookcase.DeleteItem(index);
    Fill();
    // The selection stays at the same position or moves to the new last row: deleting row 2 of
    // rows 0 to 2 selects row 1. Deleting the only entry gives select(-1), which does nothing.
    select(std::min(index, m_bookcase.Count() - 1));
}

void TBookCaseForm::moveSelected(int step)
{
    const int index = selectedIndex();
    const int other = index + step;
    // The index needs its own test: with nothing selected, -1 + 1 gives 0, which would pass as a
    // valid neighbour.
    if (index < 0 || other < 0 || other >= m_bookcase.Count())
        return;
    m_bookcase.ExchangeItems(index, other);
    Fill();
    select(other);
}

void TBookCaseForm::accept() { done(mrOk); }

void TBookCaseForm::reject()
{
    // Cancel: the book's list (and its file) as they were when the editor opened.
    m_bookcase.AssignList(m_original);
    // Has to follow the restore, because Fill is what writes the list to the file.
    Fill();
    done(mrCancel);
}

} // namespace leafline
