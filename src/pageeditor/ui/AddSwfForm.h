#pragma once
// The SWF dialog of the page editor: the SWF file of a new SWF element, or another one for
// an element in place. The browse button starts in the folder last chosen for SWF files.
#include "foundation/ui/BaseForm.h"

class QLineEdit;

namespace leafline {

class TPageEditConfig;

class TaddSWFfrm : public TBaseForm {
    Q_OBJECT
public:
    TaddSWFfrm(TPageEditConfig* folders, QWidget* parent = nullptr);

    struct Result {
        int code = mrCancel; // 1: a file accepted (in edit mode: another one), 2 otherwise
        QString path;
    };
    static Result Ask(QWidget* parent, TPageEditConfig* folders, bool edit, const QString& current = QString());

    QLineEdit* pathBox() const { return m_path; }

private:
    void browse();
    // Shows the message of a path that cannot be taken; true when it can.
    bool check();

    TPageEditConfig* m_folders;
    QLineEdit* m_path;
};

} // namespace leafline
