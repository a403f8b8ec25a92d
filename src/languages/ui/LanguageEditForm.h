#pragma once
// The book's languages: every installed language in a checked list, the book's own first and
// checked, in the order the book shows them.
#include "foundation/ui/BaseForm.h"
#include "languages/BookLanguages.h"

class QTreeWidget;

namespace leafline {

class TLanguageEditForm : public TBaseForm {
    Q_OBJECT
public:
    // codes: the book's codes. Codes the book carries that are not installed are installed
    // from workLangs (the working folder's files/langs/) first.
    TLanguageEditForm(const QStringList& codes, const QString& workLangs, const LanguageStore& store,
                      QWidget* parent = nullptr);

    // Runs the window; on OK codes become the checked ones in list order.
    static int Execute(QStringList& codes, const QString& workLangs, QWidget* parent);

    QTreeWidget* list() const { return m_list; }
    // The checked codes in list order.
    QStringList checkedCodes() const;
    // The codes in list order.
    QStringList shownCodes() const;
    void selectCode(const QString& code);

    // OK needs a checked language (LANG_NO_LANG otherwise, the window stays).
    void accept() override;
    int exec() override;

    void addLanguage();
    void deleteSelected();
    void moveSelected(int step);

private:
    void addRow(const QString& code, bool checked);
    void runAddLanguage();

    const LanguageStore& m_store;
    QTreeWidget* m_list;
    bool m_inExec = false;
    bool m_addRequested = false;
};

} // namespace leafline
