/*
 * Edits the list of language editions, each a code with its PDF, one row at a time. m_rows holds
 * the data, and the tree is rebuilt from it by fill after each change. editRow puts a code box and
 * a file field into the cells of one row, and finishEditing takes their values back and has
 * CheckEdition keep or drop the row. m_edited is the row being edited or -1, and m_finishing
 * blocks a second entry while a row is being finished. Adding, deleting and OK finish an open row
 * first.
 */
#include "languages/ui/LanguageForm.h"

#include "import/ui/PasswordForm.h"
#include "languages/ui/LanguageCaptions.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace leafline {

// The password question and the PDF opener start with the real ones; Execute can replace them
// before the window runs.
TLanguageForm::TLanguageForm(const QList<LanguageEdition>& rows, const QStringList& offered, QWidget* parent)
    : TBaseForm(parent), m_rows(rows), m_offered(offered), m_ask([this] { return TPasswordForm::Ask(this); }),
      m_open(DefaultPdfOpener())
{
    setObjectName(QStringLiteral("TLanguageForm"));
    setWindowTitle(QStringLiteral("Multi-Language"));
    resize(560, 340);
    setMinimumSize(440, 260);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);
    auto* row = new QHBoxLayout;
    m_list = new QTreeWidget(body());
    m_list->setObjectName(QStringLiteral("rlv_language"));
    m_list->setHeaderLabels(
        {LanguageColumnCaption(LanguageColumn::Language), LanguageColumnCaption(LanguageColumn::Filename)});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->resizeSection(0, 120);
    m_list->header()->setStretchLastSection(true);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { editRow(m_list->indexOfTopLevelItem(item)); });
    // Rebuilding the list changes the current item too. Without the m_finishing test, clearing the
    // list inside finishEditing would count as leaving the row and start the finishing over again.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // Leaving the edited row ends its editing.
        if (m_edited >= 0 && !m_finishing && m_list->indexOfTopLevelItem(current) != m_edited)
            finishEditing();
    });
    row->addWidget(m_list, 1);
    auto* side = new QVBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add"), body());
    add->setObjectName(QStringLiteral("rbt_add"));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &TLanguageForm::addRow);
    auto* remove = new QPushButton(QStringLiteral("Delete"), body());
    remove->setObjectName(QStringLiteral("rbt_delete"));
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &TLanguageForm::deleteSelected);
    side->addWidget(add);
    side->addWidget(remove);
    side->addStretch();
    row->addLayout(side);
    layout->addLayout(row, 1);
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TLanguageForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TLanguageForm::reject);
    finishCreation();
    fill();
}

int TLanguageForm::Execute(QList<LanguageEdition>& rows, const QStringList& offered, QWidget* parent,
                           PasswordQuestion ask, PdfOpener open)
{
    TLanguageForm form(rows, offered, parent);
    // An empty function means that the default set in the constructor stays in use.
    if (ask)
        form.setPasswordQuestion(std::move(ask));
    if (open)
        form.setPdfOpener(std::move(open));
    if (form.exec() != mrOk)
        return mrCancel;
    rows = form.rows();
    return mrOk;
}

void TLanguageForm::fill()
{
    // Clearing the list also disposes of the editors placed in its cells, so the pointers to them
    // are reset; browse and finishEditing test them before use.
    m_list->clear();
    m_codeEditor = nullptr;
    m_fileEditor = nullptr;
    m_fileCell = nullptr;
    for (const LanguageEdition& edition : m_rows)
        new QTreeWidgetItem(m_list, {edition.code, QDir::toNativeSeparators(edition.file)});
}

void TLanguageForm::addRow()
{
    // Finishing comes before the append because it may remove a row; only then is the last index
    // certain to be the new row. The rebuilt list must contain that row before editRow can place
    // editors in it.
    if (m_edited >= 0)
        finishEditing();
    m_rows.append(LanguageEdition{});
    fill();
    editRow(m_rows.size() - 1);
}

void TLanguageForm::editRow(int row)
{
    if (row < 0 || row >= m_rows.size() || row == m_edited)
        return;
    if (m_edited >= 0) {
        const int before = m_rows.size();
        finishEditing();
        if (m_rows.size() < before && row >= m_rows.size())
            return;
    }
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    // Set before the current item changes, so the handler for that change sees the edited row
    // itself as current and does not end the editing it has just begun.
    m_edited = row;
    m_list->setCurrentItem(item);

    m_codeEditor = new QComboBox(m_list);
    m_codeEditor->setObjectName(QStringLiteral("rcb_language"));
    m_codeEditor->setAccessibleName(QStringLiteral("Language"));
    m_codeEditor->addItems(FreeEditionCodes(m_offered, m_rows, row));
    // A code that is not among the free ones, such as the empty code of a new row, falls back to
    // the first free code. With en taken and en, de, fr offered, a new row starts with de.
    const int current = m_codeEditor->findText(m_rows[row].code);
    m_codeEditor->setCurrentIndex(current >= 0 ? current : 0);

    m_fileCell = new QWidget(m_list);
    auto* cellLayout = new QHBoxLayout(m_fileCell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    cellLayout->setSpacing(2);
    m_fileEditor = new QLineEdit(QDir::toNativeSeparators(m_rows[row].file), m_fileCell);
    m_fileEditor->setObjectName(QStringLiteral("rbdt_filename"));
    m_fileEditor->setAccessibleName(QStringLiteral("Filename"));
    auto* browse = new QPushButton(QStringLiteral("..."), m_fileCell);
    browse->setObjectName(QStringLiteral("rbt_browse"));
    browse->setAccessibleName(QStringLiteral("Browse"));
    browse->setAutoDefault(false);
    browse->setFixedWidth(28);
    connect(browse, &QPushButton::clicked, this, &TLanguageForm::browse);
    // Enter ends the editing of the row.
    connect(m_fileEditor, &QLineEdit::returnPressed, this, [this] { finishEditing(); });
    cellLayout->addWidget(m_fileEditor, 1);
    cellLayout->addWidget(browse);
    // The list takes ownership of both widgets here.
    m_list->setItemWidget(item, 0, m_codeEditor);
    m_list->setItemWidget(item, 1, m_fileCell);
    m_codeEditor->setFocus();
}

void TLanguageForm::browse()
{
    if (!m_fileEditor)
        return;
    const QString file = QFileDialog::getOpenFileName(
        this, windowTitle(), QFileInfo(m_fileEditor->text()).absolutePath(), QStringLiteral("PDF Files (*.pdf)"));
    // A cancelled dialog returns an empty name and the field keeps its text. A chosen file is only
    // put into the field; it is checked when the row is finished.
    if (!file.isEmpty())
        m_fileEditor->setText(QDir::toNativeSeparators(file));
}

bool TLanguageForm::finishEditing()
{
    // With no row open, or while one is already being finished, there is nothing to do and the
    // call counts as a success.
    if (m_edited < 0 || m_finishing)
        return true;
    // Stays set until the list is rebuilt and a row selected again, since the password window and
    // the rebuild can both cause calls back into this form.
    m_finishing = true;
    const int row = m_edited;
    LanguageEdition edited = m_rows[row];
    if (m_codeEditor)
        edited.code = m_codeEditor->currentText();
    // Stored paths use forward slashes, so the shown path is converted back before it is compared
    // with the old one; otherwise an untouched path could look changed.
    if (m_fileEditor)
        edited.file = QDir::fromNativeSeparators(m_fileEditor->text().trimmed());
    // A password belongs to one PDF. With a new file the old one is dropped, so the new PDF is
    // first tried with an empty password.
    if (edited.file != m_rows[row].file)
        edited.password.clear();
    // Works on a copy, so m_rows changes only once the outcome is known. A kept row may come back
    // with a newly typed password.
    const std::optional<LanguageEdition> kept = CheckEdition(edited, m_open, m_ask);
    if (kept)
        m_rows[row] = *kept;
    else
        m_rows.removeAt(row);
    m_edited = -1;
    fill();
    // After a removal the same position is selected, or the last row when that position is gone:
    // dropping row 2 of three leaves two rows, and min(2, 1) selects row 1.
    if (!m_rows.isEmpty())
        m_list->setCurrentItem(m_list->topLevelItem(std::min(row, int(m_rows.size()) - 1)));
    m_finishing = false;
    return kept.has_value();
}

void TLanguageForm::deleteSelected()
{
    if (m_edited >= 0)
        finishEditing();
    // Without a current item the index is -1, so the test below covers that case as well as the
    // first row.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    // The first row is the book's first edition: it stays.
    if (row <= 0 || row >= m_rows.size())
        return;
    m_rows.removeAt(row);
    fill();
    // At least one row is left here, because the removed one was not the first.
    m_list->setCurrentItem(m_list->topLevelItem(std::min(row, int(m_rows.size()) - 1)));
}

void TLanguageForm::accept()
{
    // The editors may hold values that are not in m_rows yet, so they are taken over before the
    // rows are filtered.
    if (m_edited >= 0)
        finishEditing();
    // A row without a code or a PDF cannot be imported.
    m_rows.removeIf([](const LanguageEdition& row) { return row.code.isEmpty() || row.file.isEmpty(); });
    // With no row left the window ends as Cancel, and Execute then leaves the caller's list
    // untouched instead of emptying it.
    done(m_rows.isEmpty() ? mrCancel : mrOk);
}

} // namespace leafline
