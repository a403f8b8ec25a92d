/*
 * Lets the user put together an ordered list of photos and writes it as a gallery document. Ask
 * drives it: it fills the list, runs the dialog and compares the entries before and after, so the
 * dialog itself never touches the document. Callers have to act only on mrOk, since a cancel, an
 * unchanged edit and a failed write all give mrCancel.
 */
#include "pageeditor/ui/AddGalleryForm.h"

#include "foundation/AppConfig.h"
#include "foundation/Errors.h"
#include "pageeditor/MediaFiles.h"
#include "pageeditor/ui/AddDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

TAddGalleryFrm::TAddGalleryFrm(TPageEditConfig* folders, QWidget* parent) : TBaseForm(parent), m_folders(folders)
{
    setObjectName(QStringLiteral("TAddGalleryFrm"));
    setWindowTitle(QStringLiteral("Add Gallery"));
    resize(580, 340);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 12, 16, 10);
    auto* caption = new QLabel(QStringLiteral("Photos"), body());
    caption->setObjectName(QStringLiteral("lb_photos"));
    m_files = new TFileListBox(body());
    caption->setBuddy(m_files->list());
    m_files->list()->setAccessibleName(QStringLiteral("Photos"));
    layout->addWidget(caption);
    layout->addWidget(m_files, 1);
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(m_files->addButton(), &QPushButton::clicked, this, &TAddGalleryFrm::addPhotos);
    connect(ok, &QPushButton::clicked, this, [this] {
        // An empty list keeps the dialog open, so mrOk implies at least one photo.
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

void TAddGalleryFrm::addPhotos()
{
    const QString start = m_folders ? m_folders->value(QStringLiteral("Gallery")).toString() : QString();
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, windowTitle(), start, DialogFilter(EditorText("CONST_PE_FILTER_IMAGE", "Pictures"), PicturePatterns()));
    if (chosen.isEmpty())
        return;
    if (m_folders)
        m_folders->setValue(QStringLiteral("Gallery"),
                            QDir::toNativeSeparators(QFileInfo(chosen.first()).absolutePath() + u'/'));
    QStringList native;
    for (const QString& file : chosen)
        native << QDir::toNativeSeparators(file);
    m_files->append(native);
}

int TAddGalleryFrm::Ask(QWidget* parent, TPageEditConfig* folders, const QString& document, bool edit)
{
    TAddGalleryFrm form(folders, parent);
    // Outside edit mode the document is not read and the list starts empty.
    const QStringList before = edit ? GalleryFiles(document) : QStringList();
    form.m_files->setEntries(before);
    if (form.exec() != mrOk)
        return mrCancel;
    const QStringList after = form.m_files->entries();
    // Order counts but case does not: swapping two photos is written, a path differing only in
    // capitals is not.
    if (edit && SameEntries(before, after))
        return mrCancel;
    try {
        WriteGallery(document, after);
    } catch (const LeaflineError& e) {
        // The dialog has closed by now, so the warning belongs to the caller's window.
        EditorWarning(parent, e.message());
        return mrCancel;
    }
    return mrOk;
}

} // namespace leafline
