#pragma once
// The font dialog of the settings: the title font, the logo text or a plain font. The
// object is written only after OK.
#include "foundation/ui/BaseForm.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace leafline {

class TFontObj;

class TFontForm : public TBaseForm {
    Q_OBJECT
public:
    enum class Kind {
        Title, // the title font (TMyFont): text, link and font
        Logo,  // the logo (TLogo): as the title, with a background colour
        Plain, // a plain font: no text, no link
    };
    TFontForm(TFontObj& font, Kind kind, QWidget* parent = nullptr);

    // The dialog on font; mrOk after OK (the object written), mrCancel otherwise.
    static int Execute(TFontObj& font, Kind kind, QWidget* parent = nullptr);

    // Stores the fields in the object; false (nothing stored) when the size is not a whole
    // number.
    bool store();
    void accept() override;
    void reject() override;

private:
    TFontObj& m_font;
    Kind m_kind;
    QLineEdit* m_text = nullptr;
    QLineEdit* m_url = nullptr;
    QFontComboBox* m_name;
    QComboBox* m_size;
    QToolButton* m_bold;
    QToolButton* m_underline;
    QToolButton* m_italic;
    QPushButton* m_color;
    QPushButton* m_backColor = nullptr;
};

} // namespace leafline
