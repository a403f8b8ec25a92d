#pragma once
// "Set Space": asks for a line or letter spacing that the spacing menu does not offer.
#include "foundation/ui/BaseForm.h"

class QLabel;
class QSpinBox;

namespace leafline {

class TotherSpaceFrm : public TBaseForm {
    Q_OBJECT
public:
    // lines: the line spacing ("Spacing between lines"), else the letter spacing.
    TotherSpaceFrm(bool lines, int value, QWidget* parent = nullptr);

    int Value() const;
    // Shows the dialog; the chosen value, or value itself when it was cancelled.
    static int Ask(QWidget* parent, bool lines, int value);

private:
    QLabel* m_caption;
    QSpinBox* m_value;
};

} // namespace leafline
