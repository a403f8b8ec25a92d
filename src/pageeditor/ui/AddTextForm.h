#pragma once
// The text dialog of the page editor: the text of a new text element, or a changed text.
// Two fields ("Intro" above "Contents") for a dynamic text in the introduction style.
#include "foundation/ui/BaseForm.h"

class QLabel;
class QPlainTextEdit;

namespace leafline {

class TAddTxtFrm : public TBaseForm {
    Q_OBJECT
public:
    TAddTxtFrm(bool twoFields, bool edit, QWidget* parent = nullptr);

    // The dialog's answer: 1 for an accepted text (in edit mode: one that differs, letter
    // case ignored, from the text it opened with), 2 otherwise. An empty text is accepted.
    struct Result {
        int code = mrCancel;
        QString text;
        QString intro;
    };
    static Result Ask(QWidget* parent, bool twoFields, bool edit, const QString& text = QString(),
                      const QString& intro = QString());

    QPlainTextEdit* contentsBox() const { return m_contents; }
    QPlainTextEdit* introBox() const { return m_intro; }

private:
    QPlainTextEdit* m_contents;
    QPlainTextEdit* m_intro;
};

} // namespace leafline
