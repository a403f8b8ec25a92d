#pragma once
// The HTML settings of a publication: the page title, the keywords and description written
// into index.html, and a script placed into it.
#include "foundation/ui/BaseForm.h"

class QLineEdit;
class QPlainTextEdit;

namespace leafline {

class TProject;

class THtmlAdvanceForm : public TBaseForm {
    Q_OBJECT
public:
    // Shows the project's values; OK writes them back, Cancel leaves the project as it was.
    explicit THtmlAdvanceForm(TProject& project, QWidget* parent = nullptr);

    // Runs the dialog modally on project; mrOk or mrCancel.
    static int Execute(TProject& project, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

private:
    TProject& m_project;
    QLineEdit* m_title;
    QLineEdit* m_keywords;
    QLineEdit* m_description;
    QPlainTextEdit* m_script;
};

} // namespace leafline
