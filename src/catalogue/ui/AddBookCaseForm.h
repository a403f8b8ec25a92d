#pragma once
// One entry of a book's bookcase: the linked book's address, its title, where the link opens,
// and its thumbnail, a picture file on this computer or an address.
#include "foundation/ui/BaseForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace leafline {

class TBookcase;

class TAddBookCaseForm : public TBaseForm {
    Q_OBJECT
public:
    // index: the entry to edit, or -1 for a new entry that OK appends.
    TAddBookCaseForm(TBookcase& bookcase, int index, QWidget* parent = nullptr);

    // Runs the dialog modally; mrOk or mrCancel.
    static int Execute(TBookcase& bookcase, int index, QWidget* parent = nullptr);

    // The working folder's copy of a thumbnail picture (pages/ + its file name).
    static QString PreviewCopyOf(const QString& picture);
    // The picture file a thumbnail text names (stored references are resolved against the
    // working folder); empty when it names no existing file.
    static QString ExistingPicture(const QString& thumbnail);
    // The stored link target for the text of the target box ("New Tab" opens a new tab).
    static QString TargetFromText(const QString& text);
    static QString TextFromTarget(const QString& target);

    // The file filter of the local picture choice.
    static QString imageFilter();

    // Stores the entry; refuses (and stays open) when "Local" names no existing picture.
    void accept() override;
    void reject() override;

private:
    // Makes the 100 x 100 copy of a named picture and shows it.
    void thumbnailChanged(const QString& text);
    void chooseLocal(bool local);

    TBookcase& m_bookcase;
    int m_index;
    QLineEdit* m_website;
    QLineEdit* m_title;
    QComboBox* m_target;
    QRadioButton* m_local;
    QRadioButton* m_url;
    QLineEdit* m_localFile;
    QLineEdit* m_urlText;
    QLabel* m_preview;
};

} // namespace leafline
