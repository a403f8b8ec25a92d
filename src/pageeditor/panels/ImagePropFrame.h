#pragma once
// The property panel of pictures, Flickr photos and GIFs (sheet "Image").
#include "pageeditor/panels/PropertyPanel.h"

class QCheckBox;
class QSlider;

namespace leafline {

class TImagePropFrame : public TPropertyPanel {
    Q_OBJECT
public:
    explicit TImagePropFrame(QWidget* parent = nullptr);

    bool Shows(const TBaseElem& element) const override;
    void ApplyTo(TBaseElem& element) const override;

protected:
    void loadElement(const TBaseElem& element) override;

private:
    QCheckBox* m_kar = nullptr;
    QSlider* m_alpha = nullptr;
    QLabel* m_styleThumb = nullptr;
    QLabel* m_style = nullptr;
    QLabel* m_action = nullptr;
};

} // namespace leafline
