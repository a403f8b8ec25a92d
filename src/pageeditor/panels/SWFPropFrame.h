#pragma once
// The property panel of SWF elements (sheet "SWF"): aspect ratio, alpha and the action.
#include "pageeditor/panels/PropertyPanel.h"

class QCheckBox;
class QSlider;

namespace leafline {

class TSWFPropFrame : public TPropertyPanel {
    Q_OBJECT
public:
    explicit TSWFPropFrame(QWidget* parent = nullptr);

    bool Shows(const TBaseElem& element) const override;
    void ApplyTo(TBaseElem& element) const override;

protected:
    void loadElement(const TBaseElem& element) override;

private:
    QCheckBox* m_kar = nullptr;
    QSlider* m_alpha = nullptr;
    QLabel* m_action = nullptr;
};

} // namespace leafline
