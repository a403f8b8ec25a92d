#pragma once
// The property panel of photo galleries (sheet "Gallery"): name, place and size, and the
// gallery player's skin.
#include "pageeditor/panels/PropertyPanel.h"

namespace leafline {

class TGalleryFrame : public TPropertyPanel {
    Q_OBJECT
public:
    explicit TGalleryFrame(QWidget* parent = nullptr);

    bool Shows(const TBaseElem& element) const override;
    // The skin of the loaded gallery (srcorg, else src) for the style list.
    QString CurrentStyle() const { return m_current; }

protected:
    void loadElement(const TBaseElem& element) override;

private:
    QString m_current;
    QLabel* m_styleThumb = nullptr;
    QLabel* m_style = nullptr;
};

} // namespace leafline
