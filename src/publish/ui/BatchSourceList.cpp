/*
 * Shows the source documents of a batch as rows of a tree and keeps in each row what the import
 * needs. Files come in through addFiles, which passes them one by one to addOne; that converts
 * Office documents, asks for passwords and appends the row. The tree itself is the only store: the
 * path to import and the password lie in item data, while the chosen file and the page range are
 * the visible texts. An open range editor is written back before rows are added or deleted,
 * through commitEditor and RangeDelegate. The prompt, the converter and the PDF check are
 * replaceable functions with defaults set in the constructor.
 */
#include "publish/ui/BatchSourceList.h"
#include "foundation/AppConfig.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"
#include "foundation/UILang.h"
#include "import/pdf/QuickPDF.h"
#include "import/ui/OfficeConversionProgress.h"
#include "import/ui/PasswordForm.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace leafline {
namespace {

enum Column {
    NumberColumn = 0,
    FileColumn = 1,
    RangeColumn = 2,
    PasswordColumn = 3
};
// ImportedRole is stored in FileColumn and PasswordRole in PasswordColumn; reading a role from
// another column gives an empty value.
constexpr int ImportedRole = Qt::UserRole + 1;
constexpr int PasswordRole = Qt::UserRole + 2;

// The default PDF check. It uses a fresh TQuickPDF for each attempt, so a failed password leaves
// nothing behind for the next one.
bool opensAsPdf(const QString& file, const QString& password)
{
    TQuickPDF pdf;
    pdf.SetPassword(password);
    return pdf.Open(file);
}

} // namespace

// The in-place editor of the page range; remembers its open editor so that choosing another
// row writes the text back.
class RangeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // createEditor is const in Qt, hence the mutable member. The QPointer turns null by itself
        // when the view deletes the editor.
        m_editor = editor;
        return editor;
    }
    void commitOpenEditor()
    {
        if (QWidget* editor = m_editor.data()) {
            // Cleared before the signals go out, so a nested call finds no editor and does not
            // commit twice. commitData has to come before closeEditor, since the text is read from
            // the editor that the view then closes.
            m_editor.clear();
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

private:
    mutable QPointer<QWidget> m_editor;
};

TBatchSourceList::TBatchSourceList(QWidget* parent)
    : QGroupBox(QStringLiteral("Source Files"), parent),
      m_prompt([this](const QString&) { return TPasswordForm::Ask(window()); }), m_converter(&ConvertOfficeToPdf),
      m_pdfCheck(&opensAsPdf)
{
    setObjectName(QStringLiteral("grp_files"));
    auto* layout = new QVBoxLayout(this);
    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("tlv_files"));
    m_view->setHeaderLabels(
        {QStringLiteral("No."), QStringLiteral("File"), QStringLiteral("Page Range"), QStringLiteral("Password")});
    m_view->setRootIsDecorated(false);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only the page range is edited, and only through a double click.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view does not take ownership of a column delegate; the parent given here deletes it.
    m_rangeDelegate = new RangeDelegate(m_view);
    m_view->setItemDelegateForColumn(RangeColumn, m_rangeDelegate);
    m_view->header()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    // Otherwise the header would also stretch the password column, and the spare width should go
    // to the file names.
    m_view->header()->setStretchLastSection(false);
    m_view->setColumnWidth(NumberColumn, 44);
    m_view->setColumnWidth(RangeColumn, 110);
    m_view->setColumnWidth(PasswordColumn, 90);
    m_view->setMinimumHeight(150);
    // The clicked column is ignored, so a double click anywhere in a row opens the editor of its
    // page range.
    connect(m_view, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { editRange(m_view->indexOfTopLevelItem(item)); });
    // Choosing another row, or clicking the list, writes the edited range back.
    connect(m_view, &QTreeWidget::currentItemChanged, this, [this] { commitEditor(); });
    connect(m_view, &QTreeWidget::itemClicked, this, [this] { commitEditor(); });
    layout->addWidget(m_view, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add"), this);
    add->setObjectName(QStringLiteral("rbt_add"));
    auto* remove = new QPushButton(QStringLiteral("Delete"), this);
    remove->setObjectName(QStringLiteral("rbt_delete"));
    connect(add, &QPushButton::clicked, this, [this] {
        // Config().Open is the folder the dialog starts in. A cancelled dialog returns an empty
        // list, and addFiles then adds nothing.
        const QStringList files = QFileDialog::getOpenFileNames(window(), QString(), Config().Open, fileFilter());
        addFiles(files);
    });
    connect(remove, &QPushButton::clicked, this, &TBatchSourceList::deleteSelected);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
}

QString TBatchSourceList::fileFilter()
{
    // The first entry joins the groups below it and adds PDF, which has no entry of its own. The
    // Office endings must match those in isOfficeDocument, or a chosen file would be listed
    // without conversion.
    return QStringLiteral("Support Files(*.pdf *.png *.jpg *.jpeg *.gif *.bmp *.tif *.emf *.wmf *.ico *.swf *.doc "
                          "*.docx *.ppt *.pptx *.xls *.xlsx);;"
                          "Image Files(*.png *.jpg *.jpeg *.gif *.bmp *.tif *.emf *.wmf *.ico);;"
                          "SWF Files(*.swf);;"
                          "Office Files(*.doc *.docx *.ppt *.pptx *.xls *.xlsx)");
}

bool TBatchSourceList::isOfficeDocument(const QString& file)
{
    static const QStringList office = {QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("ppt"),
                                       QStringLiteral("pptx"), QStringLiteral("xls"),  QStringLiteral("xlsx")};
    // Only the part after the last dot counts, in either case: "Plan.v2.DOCX" is an Office
    // document.
    return office.contains(QFileInfo(file).suffix().toLower());
}

void TBatchSourceList::addFiles(const QStringList& chosen)
{
    commitEditor();
    // Rows added before a StopAll remain in the list. n also counts skipped files, so it is the
    // position in the choice and not the row number.
    for (int n = 0; n < chosen.size(); ++n) {
        if (!QFileInfo(chosen[n]).isFile())
            continue;
        if (addOne(chosen[n], n) == Added::StopAll)
            return;
    }
}

TBatchSourceList::Added TBatchSourceList::addOne(const QString& file, int position)
{
    QString imported = file;
    if (isOfficeDocument(file)) {
        // The converted file ends in .pdf and so passes through the same password check below as a
        // PDF the user chose.
        imported = convertOffice(file, position);
        if (imported.isEmpty())
            return Added::StopAll;
    }
    QString password;
    if (QFileInfo(imported).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        // The first attempt uses no password, so an unprotected PDF never causes a question. Each
        // wrong answer asks again; an empty answer counts as a cancel. The prompt gets the chosen
        // file, whose name the user knows, not the temporary PDF.
        while (!m_pdfCheck(imported, password)) {
            const std::optional<QString> answer = m_prompt(file);
            if (!answer || answer->isEmpty())
                return Added::StopAll;
            password = *answer;
        }
    }
    // The password is kept with the row but never shown.
    auto* row = new QTreeWidgetItem(
        m_view, {QString::number(m_view->topLevelItemCount()), file, QStringLiteral("all"),
                 password.isEmpty() ? QString() : QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022")});
    // For files that were not converted this equals the text of FileColumn; deleteSelected relies
    // on that.
    row->setData(FileColumn, ImportedRole, imported);
    row->setData(PasswordColumn, PasswordRole, password);
    // Tree items are not editable by default, and without this flag editItem would open no editor.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    return Added::Yes;
}

QString TBatchSourceList::convertOffice(const QString& file, int position)
{
    // The GUID keeps documents with the same name from different folders apart.
    QString target =
        QDir(QDir::tempPath()).filePath(NewGuidString() + u'_' + QString::number(position) + QStringLiteral(".pdf"));
    const QString text = GetConstText(QStringLiteral("LANG_ADD_FILE")) + QFileInfo(file).completeBaseName();
    if (!ConvertOfficeWithProgress(window(), file, target, text, m_converter)) {
        LogMessage(QStringLiteral("Batch sources: %1 was not converted to PDF.").arg(file));
        return QString();
    }
    return target;
}

void TBatchSourceList::deleteSelected()
{
    // The editor has to be closed before the row it belongs to is deleted.
    commitEditor();
    const QList<QTreeWidgetItem*> rows = m_view->selectedItems();
    for (const QTreeWidgetItem* row : rows) {
        // A PDF converted from an Office document for this list goes with its row.
        const QString imported = row->data(FileColumn, ImportedRole).toString();
        // The paths differ only for converted documents, so a file the user chose is not removed
        // from disk.
        if (imported != row->text(FileColumn))
            QFile::remove(imported);
    }
    // Deleting an item also takes it out of the tree; selectedItems returned a separate list,
    // which stays intact meanwhile.
    qDeleteAll(rows);
    renumber();
}

void TBatchSourceList::editRange(int row)
{
    // topLevelItem returns null for a row that does not exist, and the call then does nothing.
    if (QTreeWidgetItem* item = m_view->topLevelItem(row)) {
        // Changing the current row commits an editor still open in another one, so this must
        // precede editItem. The explicit call opens the editor although the view's own edit
        // triggers are off.
        m_view->setCurrentItem(item);
        m_view->editItem(item, RangeColumn);
    }
}

void TBatchSourceList::commitEditor() { m_rangeDelegate->commitOpenEditor(); }

// Closes the gaps after a deletion. Numbers start at 0, as in addOne, so the one shown equals the
// row argument of the methods below: when row 1 of three goes, the former row 2 shows 1.
void TBatchSourceList::renumber()
{
    for (int i = 0; i < m_view->topLevelItemCount(); ++i)
        m_view->topLevelItem(i)->setText(NumberColumn, QString::number(i));
}

// For the accessors that follow, row must be within 0..count()-1, as they use the item without a
// null check.
int TBatchSourceList::count() const { return m_view->topLevelItemCount(); }
QString TBatchSourceList::chosenFile(int row) const { return m_view->topLevelItem(row)->text(FileColumn); }
QString TBatchSourceList::importedFile(int row) const
{
    return m_view->topLevelItem(row)->data(FileColumn, ImportedRole).toString();
}
QString TBatchSourceList::range(int row) const { return m_view->topLevelItem(row)->text(RangeColumn); }
QString TBatchSourceList::password(int row) const
{
    return m_view->topLevelItem(row)->data(PasswordColumn, PasswordRole).toString();
}

// This list, ranges and passwords run in row order, so the same index in all three means the same
// document as long as no row is added or deleted between the calls.
QStringList TBatchSourceList::importedFiles() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << importedFile(i);
    return list;
}

QStringList TBatchSourceList::ranges() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << range(i);
    return list;
}

// Rows without a password contribute an empty string, which keeps the indexes aligned.
QStringList TBatchSourceList::passwords() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << password(i);
    return list;
}

} // namespace leafline
