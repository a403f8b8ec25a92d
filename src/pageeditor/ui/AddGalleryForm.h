#pragma once
// The gallery dialog of the page editor: the photos of a gallery in their order, written as
// the gallery document the element refers to.
#include "foundation/ui/BaseForm.h"

namespace leafline {

class TFileListBox;
class TPageEditConfig;

class TAddGalleryFrm : public TBaseForm {
    Q_OBJECT
public:
    TAddGalleryFrm(TPageEditConfig* folders, QWidget* parent = nullptr);

    // Opens the dialog for the gallery document at path (in edit mode with its photos). 1 when
    // the document was written, 2 when cancelled or (in edit mode) the photos are unchanged.
    static int Ask(QWidget* parent, TPageEditConfig* folders, const QString& document, bool edit);

    TFileListBox* files() const { return m_files; }

private:
    void addPhotos();

    TPageEditConfig* m_folders;
    TFileListBox* m_files;
};

} // namespace leafline
