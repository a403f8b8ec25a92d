#pragma once
// The picture or video dialog of the page editor: a file on this computer or an address on
// the web. Video and audio formats a browser cannot play are converted into the editor's
// data folder when a file is accepted.
#include "foundation/ui/BaseForm.h"

class QLineEdit;
class QRadioButton;

namespace leafline {

class TPageEditConfig;

class TMultiMediaFrm : public TBaseForm {
    Q_OBJECT
public:
    enum Kind {
        Picture = 0,
        Video = 4
    };
    // folders: the folders last chosen per kind (may be null); dataDir: where converted files go.
    TMultiMediaFrm(int kind, TPageEditConfig* folders, const QString& dataDir, QWidget* parent = nullptr);

    struct Result {
        int code = mrCancel; // 1: a value accepted (in edit mode: another one), 2 otherwise
        QString value;       // the file's path or the trimmed address
    };
    static Result Ask(QWidget* parent, int kind, TPageEditConfig* folders, const QString& dataDir, bool edit,
                      const QString& current = QString());

    QRadioButton* localChoice() const { return m_local; }
    QRadioButton* onlineChoice() const { return m_online; }
    QLineEdit* fileBox() const { return m_file; }
    QLineEdit* addressBox() const { return m_address; }
    // The value accepted by OK (a converted file's path for a converted one).
    QString value() const { return m_value; }

private:
    void browse();
    void choiceChanged();
    // Checks the chosen field and converts a file that needs it; shows the message of a
    // value that cannot be taken and returns false then.
    bool accept(const QString& current);

    int m_kind;
    TPageEditConfig* m_folders;
    QString m_dataDir;
    QRadioButton* m_local;
    QRadioButton* m_online;
    QLineEdit* m_file;
    QLineEdit* m_address;
    QWidget* m_browse;
    QString m_value;
    QString m_current;
};

} // namespace leafline
