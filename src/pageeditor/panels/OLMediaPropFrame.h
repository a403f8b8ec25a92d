#pragma once
// The property panel of clips of video sites: YouTube (mode 2, sheet "YouTube": the clip's
// player parameters) and Vimeo (mode 3, sheet "Vimeo": when the clip plays).
#include "pageeditor/panels/PropertyPanel.h"

class QCheckBox;

namespace leafline {

class TOLMediaPropFrame : public TPropertyPanel {
    Q_OBJECT
public:
    enum Mode {
        YouTube = 2,
        Vimeo = 3,
    };
    explicit TOLMediaPropFrame(Mode mode, QWidget* parent = nullptr);

    Mode MediaMode() const { return m_mode; }
    bool Shows(const TBaseElem& element) const override;
    void ApplyTo(TBaseElem& element) const override;

protected:
    void loadElement(const TBaseElem& element) override;

private:
    Mode m_mode;
    QLineEdit* m_param = nullptr;
    QCheckBox* m_onlyWhenActive = nullptr;
    QCheckBox* m_fromLastStop = nullptr;
    QCheckBox* m_stopOnLeave = nullptr;
};

} // namespace leafline
