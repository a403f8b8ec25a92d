#pragma once
// The property panel of the page itself (sheet "Properties"): background colour and
// opacity, the page picture's position, landscape, hard page, fold line and shadow.
#include "pageeditor/PropertyRules.h"
#include "pageeditor/panels/PropertyPanel.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;

namespace leafline {

class Tpage;

class TPagePropFrame : public TPropertyPanel {
    Q_OBJECT
public:
    explicit TPagePropFrame(QWidget* parent = nullptr);

    bool Shows(const TBaseElem&) const override { return false; }
    void LoadPage(const Tpage& page);
    void ApplyToPage(Tpage& page) const;
    // Sets the colour as the picker does.
    void ChooseColor(const QColor& color);

protected:
    void loadElement(const TBaseElem&) override { }

private:
    void showColor();
    PageValues values() const;

    quint32 m_rgb = 0xCCCCCC;
    QPushButton* m_color = nullptr;
    QSlider* m_opacity = nullptr;
    QComboBox* m_position = nullptr;
    QCheckBox* m_landscape = nullptr;
    QCheckBox* m_stiff = nullptr;
    QSlider* m_fold = nullptr;
    QSlider* m_shadow = nullptr;
};

} // namespace leafline
