#pragma once
// The editor of the player's "about" window (files/data/about.xml): its title, size and
// text. OK saves the file; Cancel changes nothing.
#include "foundation/ui/BaseForm.h"
#include "model/PopupWindow.h"

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace leafline {

class TAboutNavForm : public TBaseForm {
    Q_OBJECT
public:
    // Loads file, or saves the defaults there first when it does not exist.
    explicit TAboutNavForm(const QString& file, QWidget* parent = nullptr);

    // The editor on file; mrOk after OK (the file saved), mrCancel otherwise.
    static int Execute(const QString& file, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

private:
    QString m_file;
    TQwindow m_window;
    QLineEdit* m_title;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QPlainTextEdit* m_content;
};

} // namespace leafline
