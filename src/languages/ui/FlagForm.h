#pragma once
// Chooses a flag picture: the pictures of the flag folders as a gallery, or any PNG file.
#include "foundation/ui/BaseForm.h"
#include "languages/BookLanguages.h"

class QLineEdit;
class QListWidget;

namespace leafline {

class TFlagForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TFlagForm(const LanguageStore& store, QWidget* parent = nullptr);

    // The chosen picture on OK; nothing on Cancel.
    static std::optional<QString> Choose(const LanguageStore& store, QWidget* parent);

    QString fileName() const;
    void setFileName(const QString& path);
    QListWidget* gallery() const { return m_gallery; }
    // OK: the path must name a picture that can be read; otherwise a message and the window
    // stays.
    void accept() override;

private:
    void browse();

    QLineEdit* m_fileName;
    QListWidget* m_gallery;
};

} // namespace leafline
