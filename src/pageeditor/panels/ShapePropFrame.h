#pragma once
// The property panel of shapes (sheet "Shape"): fill and border colour and transparency,
// the shape's style and the action.
#include "pageeditor/PropertyRules.h"
#include "pageeditor/panels/PropertyPanel.h"

class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace leafline {

class TShapePropFrame : public TPropertyPanel {
    Q_OBJECT
public:
    explicit TShapePropFrame(QWidget* parent = nullptr);

    bool Shows(const TBaseElem& element) const override;
    void ApplyTo(TBaseElem& element) const override;
    // Sets the fill (border false) or border colour as the picker does.
    void ChooseColor(bool border, const QColor& color);

protected:
    void loadElement(const TBaseElem& element) override;

private:
    void showColors();

    ShapeValues m_values;
    QPushButton* m_color = nullptr;
    QDoubleSpinBox* m_alpha = nullptr;
    QPushButton* m_borderColor = nullptr;
    QDoubleSpinBox* m_borderAlpha = nullptr;
    QSpinBox* m_borderSide = nullptr;
    QLabel* m_styleThumb = nullptr;
    QLabel* m_style = nullptr;
    QLabel* m_action = nullptr;
};

} // namespace leafline
