#pragma once
// The editor of a book's bookcase list: the other books the player shows on its shelf.
// Every change goes straight into the book's list and into the working folder's
// files/data/bookcase.xml; Cancel puts the list back as it was when the editor opened.
#include "foundation/ui/BaseForm.h"
#include "model/BookcaseList.h"

class QTreeWidget;

namespace leafline {

class TProject;

class TBookCaseForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TBookCaseForm(TBookcase& bookcase, QWidget* parent = nullptr);

    // The editor on the project's bookcase; mrOk or mrCancel. The main window calls this
    // from the bookcase button of the book settings.
    static int Execute(TProject& project, QWidget* parent = nullptr);

    QTreeWidget* view() const { return m_view; }
    int selectedIndex() const;
    void select(int index);

    // Shows the entries (url, thumbnail) and writes files/data/bookcase.xml.
    void Fill();
    // Runs the entry editor for a new entry; inside exec() the list steps aside meanwhile.
    void addEntry();
    void editEntry(int index);
    void deleteSelected();
    void moveSelected(int step); // -1 up, +1 down

    int exec() override;
    void accept() override;
    void reject() override;

private:
    void runAddEditor();

    TBookcase& m_bookcase;
    TBookcase m_original;
    QTreeWidget* m_view;
    bool m_inExec = false;
    bool m_addRequested = false;
};

} // namespace leafline
