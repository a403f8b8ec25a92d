/*
 * Lays out the design page: a toolbar above a splitter with settings tabs on the left, a preview
 * area in the middle and page tabs on the right. Toolbar clicks and changes of the current page
 * are only passed on as signals of the page. The settings tabs start as placeholders, and the real
 * widgets come in through setPreview, setSettingsTab and setPagesPanel. The thumbnail methods work
 * on m_pages, which lives on even when another panel takes its place on the right.
 */
#include "workspace/ui/DesignPage.h"

#include "workspace/ui/PageThumbList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace leafline {
namespace {

// A placeholder tab with one greyed-out hint. Its object name is more than a label: setSettingsTab
// copies it to the widget that takes the tab's place.
QWidget* emptyTab(const char* name, const QString& text, QWidget* parent)
{
    auto* tab = new QWidget(parent);
    tab->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(tab);
    auto* label = new QLabel(text, tab);
    label->setObjectName(QStringLiteral("lb_hint"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    layout->addWidget(label);
    return tab;
}

} // namespace

DesignPage::DesignPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsDesign"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(buildToolBar());

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_settings = new QTabWidget(splitter);
    m_settings->setObjectName(QStringLiteral("pc_settings"));
    // setSettingsTab uses the value of its SettingsTab as the tab index, so the order of these
    // four calls has to match that enum.
    m_settings->addTab(emptyTab("ts_template", tr("Templates appear here."), m_settings), QStringLiteral("Template"));
    m_settings->addTab(emptyTab("ts_settings", tr("Book settings appear here."), m_settings),
                       QStringLiteral("Settings"));
    m_settings->addTab(emptyTab("ts_languages", tr("Reader languages appear here."), m_settings),
                       QStringLiteral("Languages"));
    m_settings->addTab(emptyTab("ts_layout", tr("Layout settings appear here."), m_settings), QStringLiteral("Layout"));
    m_settings->setMinimumWidth(360);

    m_previewArea = new QWidget(splitter);
    m_previewArea->setObjectName(QStringLiteral("pnl_preview"));
    auto* previewLayout = new QVBoxLayout(m_previewArea);
    previewLayout->setContentsMargins(0, 0, 0, 0);

    m_pagesSide = new QWidget(splitter);
    m_pagesSide->setObjectName(QStringLiteral("pnl_pages_side"));
    auto* sideLayout = new QVBoxLayout(m_pagesSide);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_pageTabs = new QTabWidget(m_pagesSide);
    sideLayout->addWidget(m_pageTabs);
    m_pageTabs->setObjectName(QStringLiteral("pc_pages"));
    m_pagesPanel = m_pageTabs;
    m_pages = new PageThumbList(m_pageTabs);
    // currentRowChanged gives -1 when no row is current, for instance in an empty list, so
    // receivers have to allow for that.
    connect(m_pages, &QListWidget::currentRowChanged, this, &DesignPage::pageActivated);
    auto* pagesTab = new QWidget(m_pageTabs);
    pagesTab->setObjectName(QStringLiteral("ts_pages"));
    (new QVBoxLayout(pagesTab))->addWidget(m_pages);
    m_pageTabs->addTab(pagesTab, QStringLiteral("Pages"));
    m_pageTabs->addTab(emptyTab("ts_bookmarks", tr("Bookmarks appear here."), m_pageTabs), QStringLiteral("Bookmarks"));
    m_pageTabs->addTab(emptyTab("ts_outlines", tr("The table of contents appears here."), m_pageTabs),
                       QStringLiteral("Outlines"));
    m_pagesSide->setMinimumWidth(260);

    // The order fixes the splitter indexes: 0 settings, 1 preview, 2 pages. Only index 1 gets a
    // stretch factor, so the preview takes the extra width when the window grows.
    splitter->addWidget(m_settings);
    splitter->addWidget(m_previewArea);
    splitter->addWidget(m_pagesSide);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({360, 620, 280});
    layout->addWidget(splitter, 1);
}

QWidget* DesignPage::buildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnl_toolbar"));
    bar->setProperty("role", QStringLiteral("toolbar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 4);
    const struct {
        const char* name;
        const char* caption;
        QStyle::StandardPixmap icon;
        void (DesignPage::*signal)();
    } buttons[] = {
        {"rbt_new", "New", QStyle::SP_FileIcon, &DesignPage::newClicked},
        {"rbt_open", "Open", QStyle::SP_DialogOpenButton, &DesignPage::openClicked},
        {"rbt_save", "Save", QStyle::SP_DialogSaveButton, &DesignPage::saveClicked},
        {"rbt_publish", "Publish", QStyle::SP_ArrowUp, &DesignPage::publishClicked},
        {"rbt_closeproject", "Close Project", QStyle::SP_DialogCloseButton, &DesignPage::closeProjectClicked},
        {"rbt_editpage", "Edit Page", QStyle::SP_FileDialogDetailedView, &DesignPage::editPageClicked},
        {"rbt_preview", "Preview", QStyle::SP_MediaPlay, &DesignPage::previewClicked},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(style()->standardIcon(b.icon), QLatin1String(b.caption), bar);
        button->setObjectName(QLatin1String(b.name));
        connect(button, &QPushButton::clicked, this, b.signal);
        layout->addWidget(button);
        // The arrow has to sit right after Publish, so it is added within the loop. Its menu is
        // created empty and kept in m_publishMenu.
        if (QLatin1String(b.name) == QLatin1String("rbt_publish")) {
            auto* down = new QToolButton(bar);
            down->setObjectName(QStringLiteral("rbt_down"));
            down->setArrowType(Qt::DownArrow);
            down->setPopupMode(QToolButton::InstantPopup);
            m_publishMenu = new QMenu(down);
            m_publishMenu->setObjectName(QStringLiteral("pm_publish"));
            down->setMenu(m_publishMenu);
            layout->addWidget(down);
        }
    }
    layout->addStretch();
    return bar;
}

// addWidget also makes the preview a child of m_previewArea, so the same widget passed again is
// recognised by its parent and left alone. Null is ignored.
void DesignPage::setPreview(QWidget* preview)
{
    if (preview && preview->parentWidget() != m_previewArea)
        m_previewArea->layout()->addWidget(preview);
}

// content takes over the index, caption and object name of the tab it replaces. It must not be the
// widget already shown there, since that one is deleted at the end.
void DesignPage::setSettingsTab(SettingsTab tab, QWidget* content)
{
    const int index = static_cast<int>(tab);
    const QString caption = m_settings->tabText(index);
    QWidget* old = m_settings->widget(index);
    content->setObjectName(old->objectName());
    m_settings->removeTab(index);
    m_settings->insertTab(index, content, caption);
    // removeTab only takes the page out of the tabs and does not delete it.
    old->deleteLater();
}

// Empties the right side and puts panel there. The former widgets are hidden, not deleted, so
// m_pages stays valid and keeps serving selectedPage and the other thumbnail methods.
void DesignPage::setPagesPanel(QWidget* panel)
{
    auto* layout = m_pagesSide->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->hide();
        delete item;
    }
    panel->setParent(m_pagesSide);
    layout->addWidget(panel);
    // setParent hides a widget, so it has to be shown again.
    panel->show();
    m_pagesPanel = panel;
}

void DesignPage::clearPages() { m_pages->clear(); }

void DesignPage::addPageThumbnail(const QString& picture) { m_pages->addThumbnail(picture); }

int DesignPage::selectedPage() const { return m_pages->currentRow(); }

// An index out of range is ignored. A change of row emits pageActivated just as a click on the
// thumbnail does.
void DesignPage::selectPage(int index)
{
    if (index >= 0 && index < m_pages->count())
        m_pages->setCurrentRow(index);
}

void DesignPage::showStart()
{
    m_settings->setCurrentIndex(0);
    m_pageTabs->setCurrentIndex(0);
    emit startShown();
}

} // namespace leafline
