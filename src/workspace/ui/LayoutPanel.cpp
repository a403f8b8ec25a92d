/*
 * Lists the layout files of the installed templates as pictures and copies the chosen one into the
 * working folder. The constructor fills the list once, and each item carries its file's full path.
 * A click and the keys Enter and Space both end in choose(), which copies the file, marks the
 * project modified and reloads the preview. showProject() selects the item of the project's own
 * template, and without a project choose() does nothing.
 */
#include "workspace/ui/LayoutPanel.h"

#include "foundation/Errors.h"
#include "foundation/FileCopy.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "model/LayoutProj.h"
#include "model/MainProject.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace leafline {
namespace {

constexpr int kFileRole = Qt::UserRole;

} // namespace

LayoutPanel::LayoutPanel(DesignContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* caption = new QLabel(QStringLiteral("Layouts"), this);
    caption->setObjectName(QStringLiteral("lb_layouts"));
    m_view = new QListWidget(this);
    m_view->setObjectName(QStringLiteral("imv_layout"));
    caption->setBuddy(m_view);
    m_view->setViewMode(QListView::IconMode);
    m_view->setIconSize(QSize(120, 90));
    m_view->setGridSize(QSize(144, 130));
    m_view->setResizeMode(QListView::Adjust);
    m_view->setMovement(QListView::Static);
    layout->addWidget(caption);
    layout->addWidget(m_view, 1);

    const QDir layouts(paths::appPath(paths::AppPath::TemplateLayouts));
    const QString style = paths::appPath(paths::AppPath::TemplateStyle);
    for (const QString& file : layouts.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        QString category;
        // The file's base name stands in when the document has no name of its own; the category
        // then stays empty.
        QString name = QFileInfo(file).completeBaseName();
        try {
            TQlayout document;
            document.LoadFromFile(layouts.filePath(file));
            if (!document.name().isEmpty()) {
                category = document.category();
                name = document.name();
            }
        } catch (const LeaflineError& e) {
            LogMessage(e.message());
            // A layout that cannot be read is logged and left out; the others are still listed.
            continue;
        }
        QImageReader reader(QDir(style).filePath(category + u'/' + name + QStringLiteral(".jpg")));
        // The picture is scaled while it is read and keeps its proportions: 800 x 800 becomes 90 x
        // 90 in the 120 x 90 icon.
        reader.setScaledSize(reader.size().scaled(m_view->iconSize(), Qt::KeepAspectRatio));
        const QString text = category.isEmpty() ? name : category + u' ' + name;
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(reader.read())), text, m_view);
        item->setData(kFileRole, layouts.filePath(file));
        item->setToolTip(file);
    }
    // Clicks arrive through itemClicked; the filter adds the keyboard.
    m_view->installEventFilter(this);
    connect(m_view, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(item->data(kFileRole).toString()); });
}

bool LayoutPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_view->currentItem()) {
            choose(m_view->currentItem()->data(kFileRole).toString());
            // Returning true keeps the key from the list, which would otherwise handle it too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool LayoutPanel::choose(const QString& layoutFile)
{
    if (!m_project)
        return false;
    const QString target = paths::workPath(paths::WorkPath::LayoutXml, true);
    // The target's folder must exist before the copy.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!CopyFileReplacing(layoutFile, target)) {
        LogMessage(QStringLiteral("Cannot copy the layout %1 to %2").arg(layoutFile, target));
        return false;
    }
    m_project->SetModified(true);
    // Comes after the copy, so that the preview loads the new layout. A failed copy returns
    // earlier, with the project unmodified.
    m_context.reloadPreview();
    return true;
}

void LayoutPanel::showProject(TProject& project)
{
    m_project = &project;
    const QSignalBlocker blocker(m_view);
    m_view->clearSelection();
    // Layout files are matched as group_name.xml: group "A" with name "B" looks for "A_B.xml", in
    // any case. Without a match nothing is selected.
    const QString current = project.TemplateGroup() + u'_' + project.TemplateName() + QStringLiteral(".xml");
    for (int i = 0; i < m_view->count(); ++i) {
        if (QFileInfo(m_view->item(i)->data(kFileRole).toString()).fileName().compare(current, Qt::CaseInsensitive) ==
            0)
            m_view->setCurrentRow(i);
    }
}

void LayoutPanel::clear() { m_project = nullptr; }

} // namespace leafline
