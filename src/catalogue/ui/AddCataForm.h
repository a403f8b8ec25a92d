#pragma once
// Adds a category to the project manager's list.
#include "foundation/ui/BaseForm.h"

#include <QStringList>

class QLineEdit;

namespace leafline {

class TAddCataForm : public TBaseForm {
    Q_OBJECT
public:
    // categories: the existing ones; on OK they hold the new one at the end.
    TAddCataForm(QStringList& categories, QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return m_name; }
    // Checks and adds the typed name; shows LANG_CATA_BLANK and stays when it is refused.
    void accept() override;
    // Cancel, the close button and Esc end with mrCancel.
    void reject() override;

private:
    QStringList& m_categories;
    QLineEdit* m_name;
};

} // namespace leafline
