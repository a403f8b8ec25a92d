#pragma once
// The music dialog of the page editor: music files of this computer and addresses of music
// on the web, in their order, written as the playlist the music element plays. Formats a
// browser cannot play are converted into the editor's data folder when they are added.
#include "foundation/ui/BaseForm.h"

#include <QFrame>

class QLineEdit;

namespace leafline {

class TFileListBox;
class TPageEditConfig;

// The drop-down panel that takes the address of music on the web.
class TaddOLmusicfrm : public QFrame {
    Q_OBJECT
public:
    explicit TaddOLmusicfrm(QWidget* parent = nullptr);
    QLineEdit* addressBox() const { return m_address; }
    // Opens below the button, emptied.
    void openBelow(QWidget* button);

signals:
    void addressAdded(const QString& address);

private:
    void add();

    QLineEdit* m_address;
};

class Taddmusicfrm : public TBaseForm {
    Q_OBJECT
public:
    Taddmusicfrm(TPageEditConfig* folders, const QString& dataDir, QWidget* parent = nullptr);

    // Opens the dialog for the playlist at path (in edit mode with its music). A new list takes
    // its player skin from soundSkin. 1 when the playlist was written, 2 when cancelled or (in
    // edit mode) the list is unchanged.
    static int Ask(QWidget* parent, TPageEditConfig* folders, const QString& dataDir, const QString& playlist,
                   const QString& soundSkin, bool edit);

    TFileListBox* files() const { return m_files; }
    TaddOLmusicfrm* onlinePanel() const { return m_onlinePanel; }
    // Adds local files as the Add button does: converted where needed; files that cannot be
    // converted are refused with a message.
    void addFiles(const QStringList& files);

private:
    TPageEditConfig* m_folders;
    QString m_dataDir;
    TFileListBox* m_files;
    TaddOLmusicfrm* m_onlinePanel;
};

} // namespace leafline
