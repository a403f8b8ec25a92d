#pragma once
// The language editions of an import: one source PDF per book language. A row is edited in
// place (the code in a drop-down, the PDF in a field with a browse button); when the editing
// ends the PDF is opened, asking for its password where it needs one.
#include "foundation/ui/BaseForm.h"
#include "languages/LanguageEditions.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace leafline {

class TLanguageForm : public TBaseForm {
    Q_OBJECT
public:
    // rows: the editions so far; offered: the codes the code editor offers.
    TLanguageForm(const QList<LanguageEdition>& rows, const QStringList& offered, QWidget* parent = nullptr);

    // Runs the window; on OK with at least one row the rows are replaced. ask: the password
    // question (the import's password window when empty); open: the PDF check.
    static int Execute(QList<LanguageEdition>& rows, const QStringList& offered, QWidget* parent,
                       PasswordQuestion ask = {}, PdfOpener open = {});

    void setPasswordQuestion(PasswordQuestion ask) { m_ask = std::move(ask); }
    void setPdfOpener(PdfOpener open) { m_open = std::move(open); }

    QTreeWidget* list() const { return m_list; }
    QComboBox* codeEditor() const { return m_codeEditor; }
    QLineEdit* fileEditor() const { return m_fileEditor; }
    const QList<LanguageEdition>& rows() const { return m_rows; }
    int editedRow() const { return m_edited; }

    void addRow();
    void editRow(int row);
    // Ends the editing of the edited row (see CheckEdition). False when the row went.
    bool finishEditing();
    void deleteSelected();
    // OK: ends the editing; without rows it ends as Cancel.
    void accept() override;

private:
    void fill();
    void browse();

    QList<LanguageEdition> m_rows;
    QStringList m_offered;
    PasswordQuestion m_ask;
    PdfOpener m_open;
    QTreeWidget* m_list;
    QWidget* m_fileCell = nullptr;
    QComboBox* m_codeEditor = nullptr;
    QLineEdit* m_fileEditor = nullptr;
    int m_edited = -1;
    bool m_finishing = false;
};

} // namespace leafline
