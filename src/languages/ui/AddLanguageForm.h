#pragma once
// Adds a book language: a code (typed, or one of the known languages), the installed
// language whose texts it starts from, and its flag.
#include "foundation/ui/BaseForm.h"
#include "languages/BookLanguages.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace leafline {

class TAddLanguageForm : public TBaseForm {
    Q_OBJECT
public:
    // Throws LeaflineError when the list of known languages cannot be read.
    TAddLanguageForm(const LanguageStore& store, const QStringList& existing, QWidget* parent = nullptr);

    // Runs the window; the new code on OK. A list of known languages that cannot be read is
    // shown as an error and ends as Cancel.
    static std::optional<QString> Execute(const LanguageStore& store, const QStringList& existing, QWidget* parent);

    QLineEdit* codeBox() const { return m_code; }
    QComboBox* knownBox() const { return m_known; }
    QComboBox* copyFromBox() const { return m_copyFrom; }
    QString chosenFlag() const { return m_flag; }
    void setChosenFlag(const QString& file);
    QString code() const { return m_result; }

    // Checks the code, asks before a flag is replaced, and adds the language; a message and
    // the window stays open when something is refused.
    void accept() override;

private:
    void showFlagOf(const QString& code);
    void chooseFlag();

    const LanguageStore& m_store;
    QComboBox* m_known;
    QLineEdit* m_code;
    QComboBox* m_copyFrom;
    QLabel* m_flagView;
    QString m_flag;
    QString m_result;
};

} // namespace leafline
