/*
 * A small modal dialog with one number field, used for line spacing or letter spacing depending on
 * a flag that only changes the caption and its object name. Ask is the whole round trip: it builds
 * the dialog with the current value, runs it and hands back the number to use.
 */
#include "pageeditor/panels/OtherSpaceForm.h"
#include "foundation/UILang.h"
#include "pageeditor/PropertyRules.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace leafline {

TotherSpaceFrm::TotherSpaceFrm(bool lines, int value, QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("TotherSpaceFrm"));
    setWindowTitle(QStringLiteral("Set Space"));
    auto* column = new QVBoxLayout(body());
    m_caption = new QLabel(body());
    m_caption->setObjectName(lines ? QStringLiteral("lb_lines") : QStringLiteral("lb_words"));
    m_caption->setText(lines ? QStringLiteral("Spacing between lines") : QStringLiteral("Space between words"));
    m_value = new QSpinBox(body());
    m_value->setObjectName(QStringLiteral("ed_space"));
    // The range has to come before the value, because a spin box clamps what it is given: against
    // the default range of 0 to 99 a spacing of 150 would become 99.
    m_value->setRange(SpacingMinimum, 1000);
    m_value->setValue(value);
    m_caption->setBuddy(m_value);
    column->addWidget(m_caption);
    column->addWidget(m_value);
    const OkCancelButtons buttons = addOkCancelRow(column);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(closeButton(), &QPushButton::clicked, this, &QDialog::reject);
    finishCreation();
    // The accessible names copy the texts as they stand after finishCreation, so they have to be
    // set after it.
    m_value->setAccessibleName(m_caption->text());
    buttons.ok->setAccessibleName(buttons.ok->text());
    buttons.cancel->setAccessibleName(buttons.cancel->text());
    closeButton()->setAccessibleName(closeButton()->toolTip());
    setMinimumWidth(280);
}

int TotherSpaceFrm::Value() const { return m_value->value(); }

int TotherSpaceFrm::Ask(QWidget* parent, bool lines, int value)
{
    TotherSpaceFrm dialog(lines, value, parent);
    // Cancel and the close button both end in reject, so the caller gets its own number back and
    // cannot tell this from an accepted but unchanged one.
    return dialog.exec() == QDialog::Accepted ? dialog.Value() : value;
}

} // namespace leafline
