/*
 * Lets the user name a flag picture by typing a path, browsing, or picking from a gallery of the
 * store's flag pictures. The file name box holds the one current choice: gallery and browse dialog
 * only write into it, and fileName reads it back. Each way of confirming ends in accept, which
 * closes the window only when the named picture can be decoded. The store is used while the
 * gallery is filled and is not kept afterwards.
 */
#include "languages/ui/FlagForm.h"

#include "foundation/UILang.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

TFlagForm::TFlagForm(const LanguageStore& store, QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("TFlagForm"));
    setWindowTitle(QStringLiteral("Flag"));
    resize(420, 380);
    setMinimumSize(320, 260);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("File"), body());
    label->setObjectName(QStringLiteral("lb_filename"));
    m_fileName = new QLineEdit(body());
    m_fileName->setObjectName(QStringLiteral("BtnFileName"));
    label->setBuddy(m_fileName);
    auto* browse = new QPushButton(QStringLiteral("..."), body());
    browse->setObjectName(QStringLiteral("BtnBrowse"));
    browse->setToolTip(QStringLiteral("Choose a picture"));
    browse->setAccessibleName(QStringLiteral("Browse"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &TFlagForm::browse);
    row->addWidget(label);
    row->addWidget(m_fileName, 1);
    row->addWidget(browse);
    layout->addLayout(row);

    m_gallery = new QListWidget(body());
    m_gallery->setObjectName(QStringLiteral("PVFlags"));
    m_gallery->setAccessibleName(QStringLiteral("Flags"));
    m_gallery->setViewMode(QListView::IconMode);
    m_gallery->setIconSize(QSize(24, 24));
    m_gallery->setGridSize(QSize(50, 40));
    m_gallery->setResizeMode(QListView::Adjust);
    m_gallery->setMovement(QListView::Static);
    for (const QString& file : store.FlagPictures()) {
        // Passing the gallery as parent adds the item to it and makes the gallery its owner. The
        // caption is the bare file name, so the full path is kept as item data for the handlers
        // below.
        auto* item = new QListWidgetItem(QIcon(file), QFileInfo(file).completeBaseName(), m_gallery);
        item->setData(Qt::UserRole, file);
        item->setToolTip(file);
    }
    // Moving through the gallery with the keyboard fills in the path without closing the window.
    // The item is null when there is no current one, and then the typed path is kept.
    connect(m_gallery, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            m_fileName->setText(item->data(Qt::UserRole).toString());
    });
    // A click chooses and confirms in one step. The path is set here again because clicking the
    // item that is already current sends no change signal, and the box may by then hold a path
    // typed by hand.
    connect(m_gallery, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_fileName->setText(item->data(Qt::UserRole).toString());
        accept();
    });
    connect(m_gallery, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { accept(); });
    layout->addWidget(m_gallery, 1);

    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TFlagForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TFlagForm::reject);
    finishCreation();
    m_gallery->setFocus();
}

std::optional<QString> TFlagForm::Choose(const LanguageStore& store, QWidget* parent)
{
    TFlagForm form(store, parent);
    // The form has already checked the path when exec returns mrOk, so the caller gets a picture
    // that could be read at that moment.
    if (form.exec() != mrOk)
        return std::nullopt;
    return form.fileName();
}

// Surrounding blanks are dropped here, so accept and Choose work with the same path.
QString TFlagForm::fileName() const { return m_fileName->text().trimmed(); }

void TFlagForm::setFileName(const QString& path) { m_fileName->setText(path); }

void TFlagForm::browse()
{
    // The dialog opens in the folder of the path in the box. A cancelled dialog gives an empty
    // name, which leaves the box as it was.
    const QString file = QFileDialog::getOpenFileName(this, windowTitle(), QFileInfo(fileName()).absolutePath(),
                                                      QStringLiteral("Support Files (*.png)"));
    if (!file.isEmpty())
        m_fileName->setText(QDir::toNativeSeparators(file));
}

void TFlagForm::accept()
{
    const QString file = fileName();
    QImageReader reader(file);
    // The picture is really decoded, not judged by its extension, so a text file renamed to
    // flag.png is refused. The cheaper tests come first, so nothing is decoded for an empty path
    // or a folder.
    if (file.isEmpty() || !QFileInfo(file).isFile() || reader.read().isNull()) {
        QMessageBox::warning(this, QStringLiteral("Qelvar Leafline Maker"),
                             GetConstText(QStringLiteral("LANG_FLAG_UNREADABLE")).replace(QLatin1String("%s"), file));
        return;
    }
    done(mrOk);
}

} // namespace leafline
