#pragma once
// The property panel of text elements: plain text (mode 0, sheet "TXT"), dynamic text
// (mode 1, "Dynamic TXT") and bubble text (mode 2, "Bubbles").
#include "pageeditor/PropertyRules.h"
#include "pageeditor/panels/PropertyPanel.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QToolButton;

namespace leafline {

class Ttxt;

class TTxtPropFrame : public TPropertyPanel {
    Q_OBJECT
public:
    enum Mode {
        Plain = 0,
        Dynamic = 1,
        Bubble = 2,
    };
    explicit TTxtPropFrame(Mode mode, QWidget* parent = nullptr);

    Mode TextMode() const { return m_mode; }
    bool Shows(const TBaseElem& element) const override;
    void ApplyTo(TBaseElem& element) const override;

    // The panel's working values (what Apply writes).
    const TextValues& Values() const { return m_values; }
    // The case and spacing menus, as their buttons open them.
    QMenu* CaseMenu() const { return m_caseMenu; }
    QMenu* LeadingMenu() const { return m_leadingMenu; }
    QMenu* SpacingMenu() const { return m_spacingMenu; }
    // Sets the colour as the picker does.
    void ChooseColor(const QColor& color);
    // Plain text: the element's entrance and leave effects as the effect dialog edits them.
    const Ttxt* EffectScratch() const { return m_effects.get(); }
    // Opens the text-effect dialog on the effects (the effect button does).
    void ChooseEffects();

signals:
    // The text-effect dialog was closed; changed: the effects differ from the element's.
    void effectChosen(bool changed);

protected:
    void loadElement(const TBaseElem& element) override;

private:
    QMenu* spacingMenu(bool lines);
    void chooseSpacing(bool lines, int entry);
    void changeCase(TextCase mode);
    void showColor();

    Mode m_mode;
    TextValues m_values;
    QComboBox* m_font = nullptr;
    QComboBox* m_size = nullptr;
    QPushButton* m_color = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_underline = nullptr;
    QButtonGroup* m_align = nullptr;
    QCheckBox* m_selectable = nullptr;
    QMenu* m_caseMenu = nullptr;
    QMenu* m_leadingMenu = nullptr;
    QMenu* m_spacingMenu = nullptr;
    QLabel* m_effect = nullptr;
    std::unique_ptr<Ttxt> m_effects; // a copy of the element whose effects the dialog edits
    QLabel* m_styleThumb = nullptr;
    QLabel* m_style = nullptr;
    QLabel* m_action = nullptr;
};

} // namespace leafline
