#pragma once
// The save dialog: a name and where the project file goes (the project manager with a
// category, or a folder of the user's choice).
#include "foundation/ui/BaseForm.h"
#include "storage/SaveTarget.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace leafline {

class TSaveForm : public TBaseForm {
    Q_OBJECT
public:
    TSaveForm(const QString& defaultName, const QStringList& categories, QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return m_name; }
    QLineEdit* pathBox() const { return m_path; }
    void chooseDirectory(const QString& folder);
    QString category() const;
    QStringList categories() const;
    // The target accepted by OK, and whether it replaces an existing file.
    const SaveTarget& target() const { return m_target; }
    bool overwrite() const { return m_overwrite; }
    // Refuses an empty name or path silently; asks LANG_INPUT_INVALID before overwriting.
    void accept() override;

private:
    QLineEdit* m_name;
    QRadioButton* m_toManager;
    QRadioButton* m_toDirectory;
    QComboBox* m_category;
    QLineEdit* m_path;
    SaveTarget m_target;
    bool m_overwrite = false;
};

} // namespace leafline
