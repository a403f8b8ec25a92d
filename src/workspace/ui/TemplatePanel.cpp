/*
 * Shows templates as picture lists, one per category, and applies the one that is clicked or
 * chosen by key. The lists come from the style folders of the installation and its packages, with
 * the recent list in front. Clicks and keys meet in itemChosen, which hands the item's stored data
 * to choose; that checks the source files, applies the template and has the preview reloaded. A
 * signature of the package folders decides whether the gallery must be built again when the panel
 * is shown or gets a project.
 */
#include "workspace/ui/TemplatePanel.h"

#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "model/MainProject.h"
#include "publish/TemplateApply.h"
#include "workspace/DesignSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace leafline {
namespace {

constexpr int kThumbWidth = 120;
constexpr int kThumbHeight = 90;
constexpr int kPictureRole = Qt::UserRole;
constexpr int kGroupRole = Qt::UserRole + 1;

// An empty answer from the language file falls back to the built-in text, so a caption or message
// is not left blank.
QString langText(const char* key, const char* builtIn)
{
    const QString text = GetConstText(QLatin1String(key));
    return text.isEmpty() ? QString::fromUtf8(builtIn) : text;
}

QIcon thumbnail(const QString& picture)
{
    QImageReader reader(picture);
    // Set before read() so that the picture is scaled while loading. The proportions are kept: 800
    // x 400 becomes 120 x 60. An unreadable picture gives an empty icon, and its item is still
    // listed.
    reader.setScaledSize(reader.size().scaled(kThumbWidth, kThumbHeight, Qt::KeepAspectRatio));
    return QIcon(QPixmap::fromImage(reader.read()));
}

// A list that is as high as its rows of pictures.
void fitHeight(QListWidget* list)
{
    // The extra 24 and 40 must match the grid size set in addGroup. With 478 pixels inside the
    // frame, 478 / 144 gives 3 per row; 7 items then need (7 + 2) / 3 = 3 rows, which makes 3 *
    // 130 + 8 = 398 high. Both max calls keep a narrow or empty list at one row.
    const int perRow = std::max(1, (list->width() - 2 * list->frameWidth()) / (kThumbWidth + 24));
    const int rows = std::max(1, int((list->count() + perRow - 1) / perRow));
    list->setFixedHeight(rows * (kThumbHeight + 40) + 8);
}

} // namespace

TemplatePanel::TemplatePanel(DesignContext& context, std::function<void()> refillPanels, QWidget* parent)
    : QWidget(parent), m_context(context), m_refill(std::move(refillPanels))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* gallery = new QWidget(scroll);
    gallery->setObjectName(QStringLiteral("gmb_template"));
    m_groupsLayout = new QVBoxLayout(gallery);
    m_groupsLayout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(gallery);
    layout->addWidget(scroll);
    try {
        // Opened before build(), which fills the recent list from it. A failure is only logged and
        // the gallery is still built.
        m_recents.Open(paths::userPath(paths::UserPath::TemplatesRecent));
    } catch (const LeaflineError& e) {
        LogMessage(e.message());
    }
    build();
}

QListWidget* TemplatePanel::addGroup(const QString& group)
{
    QWidget* gallery = m_groupsLayout->parentWidget();
    // The installed categories have names in the language files; others show their folder's.
    const QString named = GetConstText(QStringLiteral("LANG_TEMPLATE_GROUP_") + group);
    auto* caption = new QLabel(named.isEmpty() ? group : named, gallery);
    caption->setObjectName(QStringLiteral("lb_group_") + group);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto* list = new QListWidget(gallery);
    list->setObjectName(QStringLiteral("lv_") + group);
    list->setAccessibleName(caption->text());
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(kThumbWidth, kThumbHeight));
    list->setGridSize(QSize(kThumbWidth + 24, kThumbHeight + 40));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setWrapping(true);
    // The lists do not scroll themselves: fitHeight makes each one tall enough and the outer
    // scroll area moves them all.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    caption->setBuddy(list);
    // The filter refits the height when the width changes and adds choosing by key.
    list->installEventFilter(this);
    connect(list, &QListWidget::itemClicked, this, &TemplatePanel::itemChosen);
    m_groupsLayout->addWidget(caption);
    m_groupsLayout->addWidget(list);
    m_groups.emplace_back(group, list);
    return list;
}

void TemplatePanel::build()
{
    // Must stay the first group added: fillRecent takes the front entry of m_groups and the first
    // layout item as this list and its caption.
    QListWidget* recent = addGroup(kRecentTemplates);
    if (auto* caption = m_groupsLayout->parentWidget()->findChild<QLabel*>(QStringLiteral("lb_group_recent")))
        caption->setText(langText("LANG_TEMPLATE_RECENT", "Recently used"));
    (void)recent;
    // The installation's categories first, then those only installed packages bring; a
    // package's template of a known category joins that category's group.
    QStringList styles{paths::appPath(paths::AppPath::TemplateStyle)};
    const QString packages = TemplatePackagesFolder();
    for (const QString& package : TemplatePackageFolders(packages))
        styles << package + QStringLiteral("style/");
    for (const QString& style : styles) {
        for (const QString& group : TemplateCategories(style)) {
            QListWidget* list = groupList(group);
            if (!list)
                list = addGroup(group);
            const QDir folder(QDir(style).filePath(group));
            for (const QString& file : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
                const QString picture = folder.filePath(file);
                auto* item = new QListWidgetItem(thumbnail(picture), QFileInfo(file).completeBaseName(), list);
                item->setData(kPictureRole, picture);
                item->setData(kGroupRole, group);
                item->setToolTip(group + u'/' + item->text());
            }
            // Runs again for a group that a later package adds to, since its number of rows may
            // have grown.
            fitHeight(list);
        }
    }
    m_groupsLayout->addStretch(1);
    m_packages = packagesSignature();
    fillRecent();
}

// Joins each package folder with the time its templates.xml was last changed. Adding or removing a
// package, or rewriting that file, changes the result; a new picture alone does not.
QString TemplatePanel::packagesSignature()
{
    QStringList parts;
    for (const QString& package : TemplatePackageFolders(TemplatePackagesFolder()))
        parts << package + QString::number(
                               QFileInfo(package + QStringLiteral("templates.xml")).lastModified().toMSecsSinceEpoch());
    return parts.join(u'\n');
}

void TemplatePanel::refreshGallery()
{
    if (packagesSignature() == m_packages)
        return;
    // Every group is made again: packages may bring categories of their own.
    while (QLayoutItem* item = m_groupsLayout->takeAt(0)) {
        // takeAt only takes the item out of the layout; the widget still belongs to the gallery
        // and must be deleted too. The stretch at the end has no widget, and deleting null does
        // nothing.
        delete item->widget();
        delete item;
    }
    // The pointers in it are dead by now, and build() needs the list empty so that the recent
    // group comes first again.
    m_groups.clear();
    build();
    if (m_project)
        selectTemplate(m_project->TemplateGroup(), m_project->TemplateName());
}

void TemplatePanel::showEvent(QShowEvent* event)
{
    refreshGallery();
    QWidget::showEvent(event);
}

void TemplatePanel::fillRecent()
{
    QListWidget* list = m_groups.front().second;
    list->clear();
    for (const TRecent* entry : m_recents.RecentGroup()) {
        auto* item = new QListWidgetItem(thumbnail(entry->ImagePath()), entry->value(), list);
        item->setData(kPictureRole, QString(entry->ImagePath()));
        // Marks the item as recent instead of storing its real category, which is how choose tells
        // it from a gallery item. The category shows only in the tooltip.
        item->setData(kGroupRole, kRecentTemplates);
        item->setToolTip(entry->Category() + u'/' + entry->value());
    }
    // With no recent templates, the list and its caption are both hidden.
    list->setVisible(list->count() > 0);
    m_groupsLayout->itemAt(0)->widget()->setVisible(list->count() > 0);
    fitHeight(list);
}

QListWidget* TemplatePanel::groupList(const QString& group) const
{
    for (const auto& [name, list] : m_groups)
        if (name == group)
            return list;
    return nullptr;
}

bool TemplatePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* list = qobject_cast<QListWidget*>(watched);
        if (list && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && list->currentItem()) {
            itemChosen(list->currentItem());
            return true;
        }
    }
    if (event->type() == QEvent::Resize) {
        if (auto* list = qobject_cast<QListWidget*>(watched))
            fitHeight(list);
    }
    return QWidget::eventFilter(watched, event);
}

void TemplatePanel::itemChosen(QListWidgetItem* item)
{
    if (item)
        choose(item->data(kGroupRole).toString(), item->text(), item->data(kPictureRole).toString());
}

// Returns false when no project is open or the template cannot be used. The order matters: the
// source files are checked before the use is counted or the project touched.
bool TemplatePanel::choose(const QString& group, const QString& name, const QString& picture)
{
    if (!m_project)
        return false;
    const TemplateChoice chosen = ResolveTemplateChoice(group, name, picture, m_recents);
    TTemplatesData catalogue;
    BuildProgramTemplatesCatalogue(catalogue);
    // An empty group after resolving counts as not found, and the message then names the clicked
    // item if the resolved name is empty too.
    const TTemplate* entry = chosen.group.isEmpty() ? nullptr : catalogue.FindTemplate(chosen.group, chosen.name);
    const QStringList missing = entry ? MissingTemplateSources(*entry, TemplateSourceRoot(catalogue)) : QStringList();
    if (!entry || !missing.isEmpty()) {
        QMessageBox::warning(this, window()->windowTitle(),
                             langText("LANG_TEMPLATE_MISSING", "The template \"%1\" cannot be used: files are missing.")
                                     .arg(chosen.group + u'/' + (chosen.name.isEmpty() ? name : chosen.name)) +
                                 (missing.isEmpty() ? QString() : QStringLiteral("\n") + missing.join(u'\n')));
        // The click has already moved the selection, so it goes back to the template the project
        // still has.
        selectTemplate(m_project->TemplateGroup(), m_project->TemplateName());
        return false;
    }
    // Choosing from the recent list is not counted again. It also skips fillRecent, which would
    // delete the clicked item while its click is still being handled.
    if (group != kRecentTemplates) {
        m_recents.CountUse(group, name, picture);
        try {
            m_recents.SaveToFile(paths::userPath(paths::UserPath::TemplatesRecent));
        } catch (const LeaflineError& e) {
            LogMessage(e.message());
        }
        fillRecent();
    }
    bool applied = false;
    try {
        applied = ApplyTemplate(*m_project, chosen.group, chosen.name, false, paths::WorkDir());
    } catch (const LeaflineError& e) {
        LogMessage(e.message());
    }
    // Comes after fillRecent, which empties the recent list and its selection.
    selectTemplate(chosen.group, chosen.name);
    if (applied)
        m_refill();
    m_context.reloadPreview();
    return true;
}

// Clears the selection in every list first, so an earlier choice in another category does not stay
// marked. Names match without regard to case, and empty ones, as clear() passes, just deselect.
void TemplatePanel::selectTemplate(const QString& group, const QString& name)
{
    for (const auto& [groupName, list] : m_groups) {
        const QSignalBlocker blocker(list);
        list->clearSelection();
        if (groupName.compare(group, Qt::CaseInsensitive) != 0)
            continue;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
                list->setCurrentItem(list->item(i));
        }
    }
}

void TemplatePanel::showProject(TProject& project)
{
    // Set before refreshGallery, which selects from m_project after a rebuild and would otherwise
    // read the previous project. The pointer is not owned, so clear() must run before the project
    // goes away.
    m_project = &project;
    refreshGallery();
    selectTemplate(project.TemplateGroup(), project.TemplateName());
}

void TemplatePanel::clear()
{
    m_project = nullptr;
    selectTemplate(QString(), QString());
}

} // namespace leafline
