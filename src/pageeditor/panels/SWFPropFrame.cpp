/*
 * Edits an SWF element's aspect-ratio flag and alpha, and shows its action. Loading fills the
 * controls from values derived from the element; applying lets the base panel write first and then
 * adds the state of the two controls. Both controls report edits through changed().
 */
#include "pageeditor/panels/SWFPropFrame.h"
#include "model/BookProj.h"
#include "pageeditor/PropertyRules.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>

namespace leafline {

TSWFPropFrame::TSWFPropFrame(QWidget* parent) : TPropertyPanel(4, 4, true, parent)
{
    setObjectName(QStringLiteral("fr_swfprop"));
    m_kar = new QCheckBox(QStringLiteral("Keep aspect ratio"), this);
    m_kar->setObjectName(QStringLiteral("ck_kar"));
    form()->addRow(m_kar);
    m_alpha = new QSlider(Qt::Horizontal, this);
    m_alpha->setObjectName(QStringLiteral("tb_alpha"));
    m_alpha->setRange(0, 100);
    // Without tracking, valueChanged arrives when the slider is released, so one drag counts as
    // one change.
    m_alpha->setTracking(false);
    addRow("alpha", QStringLiteral("Alpha"), m_alpha);
    m_action = addActionRow();
    connect(m_kar, &QCheckBox::toggled, this, [this] { changed(); });
    connect(m_alpha, &QSlider::valueChanged, this, [this] { changed(); });
    finishCreation();
}

bool TSWFPropFrame::Shows(const TBaseElem& element) const
{
    const auto* image = dynamic_cast<const Timg*>(&element);
    // The class alone does not decide: a Timg of another filetype is left to other panels.
    return image && image->filetype() == 1;
}

void TSWFPropFrame::loadElement(const TBaseElem& element)
{
    const auto* swf = dynamic_cast<const Timg*>(&element);
    if (!swf)
        return;
    const ImageValues values = ImageValuesOf(*swf);
    m_kar->setChecked(values.keepAspect);
    m_alpha->setValue(values.alphaPosition);
    showAction(m_action, swf->action->actionid());
}

void TSWFPropFrame::ApplyTo(TBaseElem& element) const
{
    TPropertyPanel::ApplyTo(element);
    if (auto* swf = dynamic_cast<Timg*>(&element))
        ApplyImageValues(*swf, {m_kar->isChecked(), m_alpha->value()});
}

} // namespace leafline
