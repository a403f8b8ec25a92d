#pragma once
// The online media dialog of the page editor: a Flickr photo, a YouTube clip or a Vimeo clip
// by its id or address, resolved into the value the element keeps (the picture's address,
// the embed address, the clip id). A Flickr photo is looked up on the Flickr service.
#include "foundation/ui/BaseForm.h"
#include "online/OnlineSettings.h"

class QLabel;
class QLineEdit;

namespace leafline {

class TAddOLMediafrm : public TBaseForm {
    Q_OBJECT
public:
    enum Kind {
        Flickr = 0,
        YouTube = 1,
        Vimeo = 2
    };
    TAddOLMediafrm(int kind, OnlineSettings settings, QWidget* parent = nullptr);

    struct Result {
        int code = mrCancel; // 1: a value resolved (in edit mode: another one), 2 otherwise
        QString value;
    };
    static Result Ask(QWidget* parent, int kind, const OnlineSettings& settings, bool edit,
                      const QString& current = QString());

    QLineEdit* inputBox() const { return m_input; }
    QLabel* keyNote() const { return m_keyNote; }
    QString value() const { return m_value; }

private:
    // Resolves the input; shows the message of an input that cannot be resolved.
    bool resolve();

    int m_kind;
    OnlineSettings m_settings;
    QLineEdit* m_input;
    QLabel* m_keyNote;
    QString m_value;
};

} // namespace leafline
