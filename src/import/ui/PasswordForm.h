#pragma once
// The password question of a PDF that does not open: one text box, OK and Cancel.
#include "foundation/ui/BaseForm.h"

#include <optional>

class QLineEdit;

namespace leafline {

class TPasswordForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TPasswordForm(QWidget* parent = nullptr);

    QLineEdit* passwordBox() const { return m_password; }
    // The typed text on OK; nothing on Cancel or close.
    static std::optional<QString> Ask(QWidget* parent);

private:
    QLineEdit* m_password;
};

} // namespace leafline
