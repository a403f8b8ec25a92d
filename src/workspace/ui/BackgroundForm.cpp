/*
 * Shows a picture gallery as a modal dialog and hands back the picture picked in it. Execute reads
 * the categories, builds the form and runs it; the form puts one checkable button per category
 * above a grid that showCategory refills. Each grid item carries the path of its thumbnail, and
 * choice turns that path into a BackgroundChoice. The caller's variable is written only after OK
 * or a double-click.
 */
#include "workspace/ui/BackgroundForm.h"

#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

// root must end in a slash, since showCategory appends the category name straight to it; Execute
// sees to that. The ids given to the buttons are the indexes into categories.
TBackgroundForm::TBackgroundForm(const QString& root, const QStringList& categories, QWidget* parent)
    : TBaseForm(parent), m_root(root), m_categories(categories), m_buttons(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("TBackgroundForm"));
    setWindowTitle(QStringLiteral("Background"));
    resize(679, 508);
    setMinimumSize(679, 508);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 12, 16, 12);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (int i = 0; i < m_categories.size(); ++i) {
        auto* button = new QPushButton(m_categories[i], body());
        button->setObjectName(QStringLiteral("btn_") + QString::number(i));
        button->setCheckable(true);
        button->setMinimumSize(72, 24);
        m_buttons->addButton(button, i);
        row->addWidget(button);
    }
    row->addStretch();
    layout->addLayout(row);

    m_grid = new QListWidget(body());
    m_grid->setObjectName(QStringLiteral("imv_bg"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setIconSize(QSize(96, 72));
    m_grid->setGridSize(QSize(104, 100));
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setStyleSheet(QStringLiteral("QListWidget#imv_bg { background: white; }"));
    m_grid->setMinimumWidth(6 * 104 + 24); // six thumbnails a row
    layout->addWidget(m_grid, 1);

    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TBackgroundForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TBackgroundForm::reject);
    connect(m_buttons, &QButtonGroup::idClicked, this, &TBackgroundForm::showCategory);
    connect(m_grid, &QListWidget::itemDoubleClicked, this, &TBackgroundForm::accept);

    finishCreation();
    if (!m_categories.isEmpty()) {
        // Checking a button from code does not emit idClicked, so the first category has to be
        // filled in by an explicit call.
        m_buttons->button(0)->setChecked(true);
        showCategory(0);
    }
}

void TBackgroundForm::showCategory(int index)
{
    m_grid->clear();
    if (index < 0 || index >= m_categories.size())
        return;
    for (const QString& thumbnail : CategoryThumbnails(m_root + m_categories[index] + u'/')) {
        QImageReader reader(thumbnail);
        // The size is set before read so that the image comes out at thumbnail size: a 400 x 200
        // picture becomes 96 x 48 inside the 96 x 72 icon area.
        reader.setScaledSize(reader.size().scaled(m_grid->iconSize(), Qt::KeepAspectRatio));
        // The label drops the suffix and the thumbnail mark, so sky_thumb.jpg is listed as sky.
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(reader.read())),
                                         QFileInfo(thumbnail).completeBaseName().remove(QLatin1String("_thumb")));
        // choice needs the full path for BackgroundOf; the label alone would not lead back to the
        // file.
        item->setData(Qt::UserRole, thumbnail);
        item->setToolTip(item->text());
        m_grid->addItem(item);
    }
    if (m_grid->count() > 0)
        m_grid->setCurrentRow(0);
}

// With an empty grid the result is a default BackgroundChoice.
BackgroundChoice TBackgroundForm::choice() const
{
    const QListWidgetItem* item = m_grid->currentItem() ? m_grid->currentItem() : m_grid->item(0);
    return item ? BackgroundOf(item->data(Qt::UserRole).toString()) : BackgroundChoice{};
}

int TBackgroundForm::Execute(const QString& root, QWidget* parent, BackgroundChoice& choice)
{
    QStringList categories;
    try {
        categories = GalleryCategories(root);
    } catch (const LeaflineError& e) {
        QMessageBox::warning(parent, QString(), GetConstText(QStringLiteral("LANG_BG_GALLERY")) + u'\n' + e.message());
        return mrNone;
    }
    if (categories.isEmpty())
        return mrNone;
    TBackgroundForm form(root.endsWith(u'/') ? root : root + u'/', categories, parent);
    if (form.exec() != mrOk)
        return mrCancel;
    choice = form.choice();
    return mrOk;
}

} // namespace leafline
