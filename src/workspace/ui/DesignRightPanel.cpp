/*
 * Builds a stack of three sides (pages, bookmarks, contents) and switches it with toggle buttons
 * whose ids equal the stack indexes and the Side values. A page edit changes the book first, then
 * the thumbnails, then calls rebuildBook(), so that list and book keep the same order. m_project
 * is set by showProject() and emptied by clear(); page edits do nothing without it. After a
 * deletion m_deleteReady stays 0 until the panel is enabled again.
 */
#include "workspace/ui/DesignRightPanel.h"

#include "flash/FlashAdapter.h"
#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "import/TocXml.h"
#include "import/ui/ImportForm.h"
#include "model/MainProject.h"
#include "model/PageOrder.h"
#include "workspace/ui/BookmarkList.h"
#include "workspace/ui/ContentsTree.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/PageThumbList.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace leafline {

DesignRightPanel::DesignRightPanel(DesignPage& page, DesignContext& context, std::function<void(BookWorker&)> follow,
                                   QWidget* parent)
    : QWidget(parent), m_page(page), m_context(context), m_follow(std::move(follow)), m_list(page.pageList())
{
    setObjectName(QStringLiteral("pnl_design_right"));
    setMinimumWidth(290); // two thumbnails a row at the starting zoom
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* toggles = new QHBoxLayout;
    // A QButtonGroup is exclusive by default, so checking one toggle unchecks the others;
    // showSide() relies on this.
    m_toggles = new QButtonGroup(this);
    const char* names[] = {"rbt_page", "rbt_bookmark", "rbt_content"};
    const char* captions[] = {"Page", "Bookmarks", "Contents"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QLatin1String(captions[i]), this);
        button->setObjectName(QLatin1String(names[i]));
        button->setCheckable(true);
        m_toggles->addButton(button, i);
        toggles->addWidget(button);
    }
    layout->addLayout(toggles);

    // Created before buildPagesSide(), which uses it as the parent. The sides must be added in the
    // order of Side, because showSide() takes the enum value as the stack index.
    m_sides = new QStackedWidget(this);
    m_sides->setObjectName(QStringLiteral("rpc_design_right"));
    m_sides->addWidget(buildPagesSide());
    m_bookmarks = new BookmarkList(m_context.adapter, m_sides);
    auto* bookmarkSide = new QWidget(m_sides);
    bookmarkSide->setObjectName(QStringLiteral("tsBookmark"));
    (new QVBoxLayout(bookmarkSide))->addWidget(m_bookmarks);
    m_sides->addWidget(bookmarkSide);
    m_contents = new ContentsTree(m_context.adapter, m_sides);
    // Evaluated at call time, so the count follows the open project and is 0 when there is none.
    m_contents->setPageCount([this] { return m_project ? m_project->TotalPageCount() : 0; });
    auto* outlineSide = new QWidget(m_sides);
    outlineSide->setObjectName(QStringLiteral("tsOutline"));
    (new QVBoxLayout(outlineSide))->addWidget(m_contents);
    m_sides->addWidget(outlineSide);
    layout->addWidget(m_sides, 1);

    // idClicked comes from clicks and not from setChecked(), so showSide() does not trigger itself
    // when it checks the button.
    connect(m_toggles, &QButtonGroup::idClicked, this, [this](int id) { showSide(static_cast<Side>(id)); });
    connect(&m_page, &DesignPage::startShown, this, [this] { showSide(Side::Pages); });
    showSide(Side::Pages);
}

QWidget* DesignRightPanel::buildPagesSide()
{
    auto* side = new QWidget(m_sides);
    side->setObjectName(QStringLiteral("tsPages"));
    auto* layout = new QVBoxLayout(side);
    m_list->setParent(side);
    layout->addWidget(m_list, 1);
    auto* bar = new QHBoxLayout;
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom"), side);
    zoomLabel->setObjectName(QStringLiteral("lb_zoom"));
    m_zoom = new QSlider(Qt::Horizontal, side);
    m_zoom->setObjectName(QStringLiteral("rtb_display"));
    m_zoom->setRange(1, 10);
    // Set before the connection below, so the list hears only of later slider moves.
    m_zoom->setValue(5);
    m_zoom->setPageStep(1);
    zoomLabel->setBuddy(m_zoom);
    m_add = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QStringLiteral("Add"), side);
    m_add->setObjectName(QStringLiteral("rbt_add"));
    m_delete = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Delete"), side);
    m_delete->setObjectName(QStringLiteral("rbt_del"));
    // The shortcut works while the button is visible and enabled, so the Delete key removes no
    // page while the bookmarks or the contents are shown.
    m_delete->setShortcut(QKeySequence::Delete);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(zoomLabel);
    zoomRow->addWidget(m_zoom, 1);
    layout->addLayout(zoomRow);
    bar->addWidget(m_add);
    bar->addWidget(m_delete);
    layout->addLayout(bar);
    connect(m_zoom, &QSlider::valueChanged, m_list, &PageThumbList::setZoom);
    connect(m_add, &QPushButton::clicked, this, &DesignRightPanel::addPages);
    connect(m_delete, &QPushButton::clicked, this, &DesignRightPanel::deleteSelectedPage);
    connect(m_list, &PageThumbList::pageDropped, this, &DesignRightPanel::dropPage);
    return side;
}

void DesignRightPanel::showSide(Side side)
{
    const int id = static_cast<int>(side);
    m_sides->setCurrentIndex(id);
    m_toggles->button(id)->setChecked(true);
}

DesignRightPanel::Side DesignRightPanel::side() const { return static_cast<Side>(m_sides->currentIndex()); }

void DesignRightPanel::showProject(TProject& project)
{
    // Set before the loads, so that a page count asked for meanwhile is the new project's.
    m_project = &project;
    m_contents->load(paths::workPath(paths::WorkPath::TocXml, true));
    m_bookmarks->load(project);
}

void DesignRightPanel::commit(TProject& project)
{
    (void)project;
    // The page list has nothing to commit: its edits change the book at once.
    m_contents->commit();
    m_bookmarks->commit();
}

void DesignRightPanel::clear()
{
    m_project = nullptr;
    m_contents->clear();
    m_bookmarks->clear();
    m_deleteReady = 1;
}

// EnabledChange also arrives when the panel is disabled, hence the test of isEnabled(). Setting
// the flag then would allow a second deletion while the first is still being loaded.
void DesignRightPanel::changeEvent(QEvent* event)
{
    // The panel is enabled again when the reloaded preview reports the book loaded.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        m_deleteReady = 1;
    QWidget::changeEvent(event);
}

void DesignRightPanel::addPages()
{
    if (!m_project || m_project->IsQuick())
        return;
    const ImportOutcome outcome = ShowImportDialog(*m_project, window(), {}, m_follow);
    // The dialog runs its own event loop, so the project is tested again after it.
    if (outcome != ImportOutcome::NoSource && m_project)
        m_context.rebuildBook();
}

void DesignRightPanel::deleteSelectedPage()
{
    if (!m_project || m_project->IsQuick() || m_deleteReady != 1)
        return;
    const int a = m_list->currentRow();
    const int n = m_project->TotalPageCount();
    const bool inBook = a >= 0 && a < n;
    // The last page is refused, so a deletion never leaves the book empty.
    if (inBook && n <= 1) {
        QMessageBox::information(window(), window()->windowTitle(), GetConstText(QStringLiteral("LANG_PAGE_LAST")));
        return;
    }
    if (inBook && QMessageBox::question(window(), window()->windowTitle(),
                                        GetConstText(QStringLiteral("LANG_PAGE_DELETE")).arg(a + 1),
                                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const bool removed = inBook && DeleteBookPage(*m_project->book, a);
    if (removed) {
        m_deleteReady = 0;
        // The contents follow: entries of the page go, later pages move down. The tree shows
        // the file as it now is, so that its next write keeps this.
        try {
            TTocXmlEx toc(paths::workPath(paths::WorkPath::TocXml, true));
            toc.LoadToc();
            // Rows count from 0 and contents pages from 1: deleting row 3 of 10 pages calls
            // DeletePage(4, 9), the page's number and the pages left.
            toc.DeletePage(a + 1, n - 1);
        } catch (const LeaflineError& e) {
            // The page is already gone from the book, so a failure here is logged and the deletion
            // goes on.
            LogMessage(QStringLiteral("delete toc error"));
            LogMessage(e.message());
        }
        m_contents->load(paths::workPath(paths::WorkPath::TocXml, true));
        // takeItem() hands the item to the caller, who must delete it.
        delete m_list->takeItem(a);
        m_list->renumber();
    }
    m_context.rebuildBook();
}

void DesignRightPanel::dropPage(int source, int target)
{
    // A drop on the page itself or on the one right after it changes nothing: source 2 with target
    // 2 or 3 returns here.
    if (!m_project || source < 0 || target < 0 || target == source || target == source + 1 ||
        m_project->TotalPageCount() == 0)
        return;
    // The thumbnail moves only after the book has accepted the move; otherwise the rows would no
    // longer match the pages.
    if (!MoveBookPage(*m_project->book, source, target))
        return;
    m_list->moveThumbnail(source, target);
    m_context.rebuildBook();
}

} // namespace leafline
