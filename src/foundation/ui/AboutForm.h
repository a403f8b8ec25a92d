#pragma once
// The about window; at start-up it doubles as the splash.
#include "foundation/ui/BaseForm.h"

namespace leafline {

class TAboutForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    // Stay-on-top, takes no input, painted at once.
    void showAsSplash();
};

} // namespace leafline
