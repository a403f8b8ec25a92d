/*
 * Gathers local music files and web addresses in one ordered list and writes them as a playlist.
 * Ask is the entry point: it fills the list, runs the dialog, compares the entries and writes the
 * file. Local files pass through addFiles, which converts those that need it at the moment they
 * are added, before OK. Web addresses come from the drop-down panel through its addressAdded
 * signal and go to the list unconverted. The playlist itself is written after OK, so a cancelled
 * dialog leaves it as it was.
 */
#include "pageeditor/ui/AddMusicForm.h"

#include "foundation/AppConfig.h"
#include "foundation/Errors.h"
#include "pageeditor/MediaFiles.h"
#include "pageeditor/ui/AddDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

// Qt::Popup makes the panel a window of its own that closes when the user clicks outside it, so it
// has no cancel button. Enter and the Add button both lead to add().
TaddOLmusicfrm::TaddOLmusicfrm(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("TaddOLmusicfrm"));
    setFrameShape(QFrame::Box);
    auto* layout = new QHBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Address"), this);
    caption->setObjectName(QStringLiteral("lb_address"));
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("edt_address"));
    m_address->setPlaceholderText(QStringLiteral("https://"));
    m_address->setMinimumWidth(320);
    caption->setBuddy(m_address);
    auto* add = new QPushButton(QStringLiteral("Add"), this);
    add->setObjectName(QStringLiteral("rbt_addaddress"));
    add->setAccessibleName(QStringLiteral("Add"));
    layout->addWidget(caption);
    layout->addWidget(m_address, 1);
    layout->addWidget(add);
    connect(add, &QPushButton::clicked, this, &TaddOLmusicfrm::add);
    connect(m_address, &QLineEdit::returnPressed, this, &TaddOLmusicfrm::add);
}

void TaddOLmusicfrm::openBelow(QWidget* button)
{
    m_address->clear();
    // A popup is placed in screen coordinates, so the button's lower left corner is mapped to the
    // screen first.
    move(button->mapToGlobal(QPoint(0, button->height())));
    show();
    m_address->setFocus();
}

void TaddOLmusicfrm::add()
{
    const QString address = m_address->text().trimmed();
    if (address.isEmpty()) {
        EditorWarning(this, EditorText("CONST_PE_EMPTY_OLMUSIC", "Please enter the address of the online music."));
        return;
    }
    // Lower case is used for the comparison alone. The address passed on keeps its case, because
    // the path part of a web address can depend on it.
    if (!AddressMatches(address.toLower(), MusicPatterns())) {
        EditorWarning(this, EditorText("CONST_PE_ERROROL_IMG", "This address does not point to a supported file.") +
                                QStringLiteral("\nhttps://www.example.com/music.mp3"));
        return;
    }
    // Reached when the address has passed both checks. A refused one returns earlier, so close()
    // is not called and the text is kept for correction.
    emit addressAdded(address);
    close();
}

Taddmusicfrm::Taddmusicfrm(TPageEditConfig* folders, const QString& dataDir, QWidget* parent)
    : TBaseForm(parent), m_folders(folders), m_dataDir(dataDir)
{
    setObjectName(QStringLiteral("Taddmusicfrm"));
    setWindowTitle(QStringLiteral("Add Music"));
    resize(600, 340);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 12, 16, 10);
    auto* caption = new QLabel(QStringLiteral("Music"), body());
    caption->setObjectName(QStringLiteral("lb_music"));
    m_files = new TFileListBox(body());
    caption->setBuddy(m_files->list());
    m_files->list()->setAccessibleName(QStringLiteral("Music"));
    QPushButton* online = m_files->addExtraButton("rbt_addonline", "Add music from internet");
    // The dialog is the parent of the panel and deletes it.
    m_onlinePanel = new TaddOLmusicfrm(this);
    layout->addWidget(caption);
    layout->addWidget(m_files, 1);
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(m_files->addButton(), &QPushButton::clicked, this, [this] {
        const QString start = m_folders ? m_folders->value(QStringLiteral("Sound")).toString() : QString();
        const QStringList chosen = QFileDialog::getOpenFileNames(
            this, windowTitle(), start, DialogFilter(EditorText("CONST_PE_FILTER_MUSIC", "Music"), MusicPatterns()));
        if (chosen.isEmpty())
            return;
        // The files picked in one file dialog share a folder, so the first one is enough. Picking
        // "D:/songs/a.mp3" stores "D:/songs/", written with the separators of the platform.
        if (m_folders)
            m_folders->setValue(QStringLiteral("Sound"),
                                QDir::toNativeSeparators(QFileInfo(chosen.first()).absolutePath() + u'/'));
        addFiles(chosen);
    });
    connect(online, &QPushButton::clicked, this, [this, online] { m_onlinePanel->openBelow(online); });
    connect(m_onlinePanel, &TaddOLmusicfrm::addressAdded, this,
            [this](const QString& address) { m_files->append({address}); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // OK is refused for an empty list, so Ask does not go on to write a playlist without
        // entries.
        if (m_files->list()->count() == 0) {
            EditorWarning(this, EditorText("CONST_PE_EMPTY_GAL", "Please add at least one picture to the gallery."));
            return;
        }
        done(mrOk);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    finishCreation();
    m_files->addButton()->setFocus();
}

// Sorts the files into taken and refused ones. A missing file or a failed conversion adds a line
// to the refusals and the loop goes on, so the user sees one message at the end. With a playable
// file, a missing one and a convertible one, two entries are added and one line is reported.
void Taddmusicfrm::addFiles(const QStringList& files)
{
    QStringList taken;
    QStringList refused;
    for (const QString& file : files) {
        const QString path = QDir::fromNativeSeparators(file);
        if (!QFileInfo(path).isFile()) {
            refused << QFileInfo(path).fileName() + QStringLiteral(": ") +
                           EditorText("CONST_PE_ERROR_IMG", "The chosen file does not exist.");
            continue;
        }
        if (!NeedsBrowserConversion(path)) {
            taken << QDir::toNativeSeparators(path);
            continue;
        }
        try {
            const QString converted = ConvertWithProgress(this, path, m_dataDir);
            // Files taken before the stop are still appended below.
            if (converted.isEmpty()) // stopped: the files after it are not taken either
                break;
            taken << QDir::toNativeSeparators(converted);
        } catch (const LeaflineError& e) {
            refused << e.message();
        }
    }
    m_files->append(taken);
    if (!refused.isEmpty())
        EditorWarning(this, EditorText("CONST_PE_CONVERT_FAILED",
                                       "This file cannot be converted into a format the book can play:") +
                                u'\n' + refused.join(u'\n'));
}

int Taddmusicfrm::Ask(QWidget* parent, TPageEditConfig* folders, const QString& dataDir, const QString& playlist,
                      const QString& soundSkin, bool edit)
{
    Taddmusicfrm form(folders, dataDir, parent);
    QStringList before;
    PlaylistStyle style = NewPlaylistStyle(soundSkin);
    // The playlist is read in edit mode alone. When it cannot be read, the style is built anew, so
    // nothing the failed read put into it is kept.
    if (edit && !ReadPlaylist(playlist, &before, &style))
        style = NewPlaylistStyle(soundSkin);
    form.m_files->setEntries(before);
    if (form.exec() != mrOk)
        return mrCancel;
    const QStringList after = form.m_files->entries();
    // An unchanged list counts as cancelled in edit mode, which spares the caller a reload and an
    // undo record.
    if (edit && SameEntries(before, after))
        return mrCancel;
    try {
        WritePlaylist(playlist, after, style);
    } catch (const LeaflineError& e) {
        // The message belongs to the parent because the dialog has already ended. Returning
        // mrCancel keeps the caller from adding an element for a playlist that was not written.
        EditorWarning(parent, e.message());
        return mrCancel;
    }
    return mrOk;
}

} // namespace leafline
