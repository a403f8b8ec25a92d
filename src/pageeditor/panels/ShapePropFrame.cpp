/*
 * Edits a shape's fill and border colours and their transparency, and shows its style and action.
 * m_values holds what was loaded, and it is the only place where a picked colour is kept, since
 * the buttons merely paint it. The alpha fields keep their own state, which is merged with
 * m_values when the panel is applied.
 */
#include "pageeditor/panels/ShapePropFrame.h"
#include "model/BookProj.h"

#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace leafline {

namespace {

QDoubleSpinBox* unitField(QWidget* parent, const char* name)
{
    auto* field = new QDoubleSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setRange(0, 1);
    field->setSingleStep(0.1);
    field->setDecimals(1);
    // With keyboard tracking off, a typed number is reported when editing ends, not after each
    // key, so half-typed values start no change.
    field->setKeyboardTracking(false);
    return field;
}

void paint(QPushButton* button, quint32 rgb)
{
    const QColor color = PickerOfRgb(rgb);
    button->setText(color.name());
    // The caption must stay readable on its own colour: #7f7f7f has lightness 127 and gets white
    // text, #808080 has 128 and gets black.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; }")
            .arg(color.name(), color.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

} // namespace

TShapePropFrame::TShapePropFrame(QWidget* parent) : TPropertyPanel(5, 0, true, parent)
{
    setObjectName(QStringLiteral("fr_shapeprop"));
    m_color = new QPushButton(this);
    m_color->setObjectName(QStringLiteral("rbt_color"));
    addRow("color", QStringLiteral("Shape"), m_color);
    m_alpha = unitField(this, "ed_alpha");
    addRow("alpha", QStringLiteral("Transparence"), m_alpha);
    m_borderColor = new QPushButton(this);
    m_borderColor->setObjectName(QStringLiteral("rbt_bordercolor"));
    addRow("bordercolor", QStringLiteral("Border Color"), m_borderColor);
    m_borderAlpha = unitField(this, "ed_borderalpha");
    addRow("borderalpha", QStringLiteral("Border Transparence"), m_borderAlpha);
    // The border width is kept as it is: the movie draws shapes without a width of their own.
    m_borderSide = new QSpinBox(this);
    m_borderSide->setObjectName(QStringLiteral("ed_borderside"));
    m_borderSide->setRange(0, 100);
    m_borderSide->setToolTip(QStringLiteral("Border width"));
    // Though hidden, the box carries the width from loadElement to ApplyTo.
    m_borderSide->hide();

    const StyleRow style = addStyleRow("style", QStringLiteral("Style"), StyleFamily::Shapes);
    m_styleThumb = style.thumbnail;
    m_style = style.name;
    m_action = addActionRow();

    for (const auto& [button, border] : {std::pair{m_color, false}, std::pair{m_borderColor, true}}) {
        // A plain local is captured because C++ before C++20 does not let a lambda capture a
        // structured binding.
        const bool which = border;
        connect(button, &QPushButton::clicked, this, [this, which] {
            const QColor chosen = QColorDialog::getColor(PickerOfRgb(which ? m_values.borderColor : m_values.color),
                                                         this, QString(), QColorDialog::DontUseNativeDialog);
            // A cancelled colour dialog returns an invalid colour, which leaves the shape as it
            // is.
            if (chosen.isValid())
                ChooseColor(which, chosen);
        });
    }
    for (QDoubleSpinBox* field : {m_alpha, m_borderAlpha})
        connect(field, &QDoubleSpinBox::valueChanged, this, [this] { changed(); });
    finishCreation();
}

bool TShapePropFrame::Shows(const TBaseElem& element) const { return dynamic_cast<const Tarea*>(&element) != nullptr; }

// The new colour has to be in m_values before changed() runs, because ApplyTo takes the colours
// from there. Picking the present colour again returns early and reports nothing.
void TShapePropFrame::ChooseColor(bool border, const QColor& color)
{
    quint32& target = border ? m_values.borderColor : m_values.color;
    if (RgbOfPicker(color) == target)
        return;
    target = RgbOfPicker(color);
    showColors();
    changed();
}

void TShapePropFrame::showColors()
{
    paint(m_color, m_values.color);
    paint(m_borderColor, m_values.borderColor);
}

void TShapePropFrame::loadElement(const TBaseElem& element)
{
    const auto* shape = dynamic_cast<const Tarea*>(&element);
    if (!shape)
        return;
    m_values = ShapeValuesOf(*shape);
    // A shape without a name is shown as "Shape".
    if (auto* name = qobject_cast<QLineEdit*>(CommonField("ed_name")); name && name->text().isEmpty())
        name->setText(QStringLiteral("Shape"));
    showColors();
    m_alpha->setValue(m_values.alpha);
    m_borderAlpha->setValue(m_values.borderAlpha);
    m_borderSide->setValue(m_values.borderSide);
    // The style shown comes from srcorg; src stands in when srcorg is empty.
    showStyle(m_styleThumb, m_style, shape->srcorg().isEmpty() ? shape->src() : shape->srcorg());
    showAction(m_action, shape->action->actionid());
}

void TShapePropFrame::ApplyTo(TBaseElem& element) const
{
    TPropertyPanel::ApplyTo(element);
    auto* shape = dynamic_cast<Tarea*>(&element);
    if (!shape)
        return;
    // Starting from a copy of m_values keeps the colours; the three numbers are then replaced by
    // what their fields show.
    ShapeValues values = m_values;
    values.alpha = m_alpha->value();
    values.borderAlpha = m_borderAlpha->value();
    values.borderSide = m_borderSide->value();
    ApplyShapeValues(*shape, values);
}

} // namespace leafline
