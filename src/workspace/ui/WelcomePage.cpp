/*
 * Lays out a banner above two columns, a fixed one with start buttons and lists and a stretching
 * one with the bookcase, and passes the user's clicks on as signals. The paging controls are the
 * exception: they drive the bookcase directly and show the page it reports back. Data comes in
 * from outside through the setters, which replace what was shown before. Which view is in front is
 * kept solely as the index of the stacked widget, and updatePaging() derives the paging bar's
 * visibility from that index and the bookcase's count. The setters use widgets made by the build
 * functions, which the constructor runs.
 */
#include "workspace/ui/WelcomePage.h"
#include "catalogue/ui/BookcaseView.h"
#include "foundation/CaptionFit.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace leafline {
namespace {

// Makes a named push button; the "role" property is left unset without a role, so style rules that
// select on it do not apply. Captions are decoded as UTF-8 because some hold signs outside
// Latin-1, such as the minus or the paging arrows.
QPushButton* button(const char* name, const char* caption, QWidget* parent, const char* role = nullptr)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    if (role)
        b->setProperty("role", QLatin1String(role));
    return b;
}

} // namespace

WelcomePage::WelcomePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsWelcome"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildBanner());
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(buildStartColumn());
    // The stretch gives this column the spare width; the start column stays at its fixed 300
    // pixels.
    layout->addWidget(buildProjectManager(), 1);
    outer->addLayout(layout, 1);
}

QWidget* WelcomePage::buildBanner()
{
    auto* banner = new QWidget(this);
    banner->setProperty("role", QStringLiteral("banner"));
    banner->setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(20, 12, 20, 12);
    auto* logo = new QLabel(banner);
    // The picture is fitted into a 48 pixel square with its proportions kept: 96 x 48 would become
    // 48 x 24. A missing file leaves the label without a picture.
    logo->setPixmap(QPixmap(paths::AppDir() + QStringLiteral("leafline.png"))
                        .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* title = new QLabel(QStringLiteral("Leafline Maker"), banner);
    title->setObjectName(QStringLiteral("lb_welcome"));
    title->setProperty("role", QStringLiteral("bannerTitle"));
    auto* subtitle =
        new QLabel(QStringLiteral("Turn PDF files, Office documents and pictures into page-flip e-books."), banner);
    subtitle->setObjectName(QStringLiteral("lb_welcome_hint"));
    subtitle->setProperty("role", QStringLiteral("bannerText"));
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(title);
    text->addWidget(subtitle);
    layout->addWidget(logo);
    layout->addLayout(text, 1);
    return banner;
}

QWidget* WelcomePage::buildStartColumn()
{
    auto* column = new QWidget(this);
    column->setFixedWidth(300);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* start = new QGroupBox(QStringLiteral("Start"), column);
    start->setObjectName(QStringLiteral("grp_start"));
    auto* startLayout = new QVBoxLayout(start);
    // Widget name, caption and the signal to send on a click. A further start button needs a row
    // here and a signal in the class.
    const struct {
        const char* name;
        const char* caption;
        void (WelcomePage::*signal)();
    } starts[] = {
        {"rbt_newproject", "New Project", &WelcomePage::newProjectClicked},
        {"rbt_newdemo", "View Demo", &WelcomePage::demoClicked},
        {"rbt_openfile", "Open From File", &WelcomePage::openFileClicked},
        {"rbt_openbook", "Batch Publish", &WelcomePage::batchPublishClicked},
    };
    for (const auto& s : starts) {
        QPushButton* b = button(s.name, s.caption, start, "start");
        // Connects signal to signal: the click is passed on without a slot, and its checked flag
        // is dropped because the target takes no argument.
        connect(b, &QPushButton::clicked, this, s.signal);
        startLayout->addWidget(b);
    }
    auto* downloads = new QHBoxLayout;
    m_downloads = button("rbt_download", "Template Downloads", start, "start");
    m_resourceCount = button("rbt_num", "0", start);
    m_resourceCount->setFixedWidth(44);
    connect(m_downloads, &QPushButton::clicked, this, &WelcomePage::downloadsClicked);
    // The counter is a second way to the same downloads, so it sends the same signal as the button
    // beside it.
    connect(m_resourceCount, &QPushButton::clicked, this, &WelcomePage::downloadsClicked);
    downloads->addWidget(m_downloads, 1);
    downloads->addWidget(m_resourceCount);
    startLayout->addLayout(downloads);
    // Both widgets start hidden until the owner reports an address and a count; these calls need
    // the two buttons created above.
    setDownloadsOffered(false);
    setResourceCount(false, 0);
    layout->addWidget(start);

    auto* recent = new QGroupBox(QStringLiteral("Recent Projects"), column);
    recent->setObjectName(QStringLiteral("grp_recent"));
    auto* recentPanel = new QWidget(recent);
    recentPanel->setObjectName(QStringLiteral("pnl_recent"));
    // The member is the layout, not the panel; rebuildButtonList() reaches the panel through the
    // layout's parentWidget().
    m_recent = new QVBoxLayout(recentPanel);
    m_recent->setContentsMargins(0, 0, 0, 0);
    m_recent->setSpacing(2);
    (new QVBoxLayout(recent))->addWidget(recentPanel);
    layout->addWidget(recent);

    auto* tutorials = new QGroupBox(QStringLiteral("Tutorials"), column);
    tutorials->setObjectName(QStringLiteral("grp_tutorials"));
    auto* tutorialsLayout = new QVBoxLayout(tutorials);
    auto* tutorialPanel = new QWidget(tutorials);
    tutorialPanel->setObjectName(QStringLiteral("pnl_tutorials"));
    m_tutorials = new QVBoxLayout(tutorialPanel);
    m_tutorials->setContentsMargins(0, 0, 0, 0);
    m_tutorials->setSpacing(2);
    tutorialsLayout->addWidget(tutorialPanel);
    QPushButton* refresh = button("rbt_refresh_tutor", "Refresh", tutorials);
    connect(refresh, &QPushButton::clicked, this, &WelcomePage::refreshTutorialsClicked);
    tutorialsLayout->addWidget(refresh, 0, Qt::AlignRight);
    layout->addWidget(tutorials);
    // Takes up the spare height, so the groups stay together at the top.
    layout->addStretch();
    return column;
}

QWidget* WelcomePage::buildProjectManager()
{
    auto* manager = new QGroupBox(QStringLiteral("Project Manager"), this);
    manager->setObjectName(QStringLiteral("grp_manager"));
    auto* layout = new QVBoxLayout(manager);

    // View kinds and categories.
    auto* top = new QHBoxLayout;
    // A button group is exclusive by default, so checking one view kind unchecks the one before.
    auto* kinds = new QButtonGroup(manager);
    const struct {
        const char* name;
        const char* caption;
        const char* kind;
    } views[] = {
        {"rbt_view_project", "Projects", "project"},
        {"rbt_view_published", "Published", "published"},
        {"rbt_view_buildin", "Built-in", "build-in"},
        {"rbt_view_online", "Online", "online"},
    };
    for (const auto& v : views) {
        QPushButton* b = button(v.name, v.caption, manager, "tab");
        b->setCheckable(true);
        // Checking in code does not emit clicked(), so viewKindChanged() is not sent for the
        // initial "project"; the owner has to start from that kind itself.
        b->setChecked(QLatin1String(v.kind) == QLatin1String("project"));
        kinds->addButton(b);
        const QString kind = QLatin1String(v.kind);
        // A click on the kind already checked still emits, so receivers may get the same kind
        // twice in a row.
        connect(b, &QPushButton::clicked, this, [this, kind] { emit viewKindChanged(kind); });
        top->addWidget(b);
    }
    top->addStretch();
    // Stays hidden and in no layout, but must exist before the box is connected, because the
    // handler below writes the category's caption to it.
    m_categoryButton = button("rbt_cata", "All", manager, "flat");
    m_categoryButton->setEnabled(false);
    m_categoryButton->setVisible(false); // the box itself shows the category
    m_category = new QComboBox(manager);
    m_category->setObjectName(QStringLiteral("rcb_cata"));
    m_category->setMinimumWidth(140);
    // currentTextChanged() also fires for changes made in code: adding the first entry to an empty
    // box selects it and so emits categoryChanged(). Whoever refills the box has to expect that or
    // block its signals.
    connect(m_category, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_categoryButton->setText(FitCaption(text, m_categoryButton->fontMetrics(), 136));
        emit categoryChanged(text);
    });
    QPushButton* addCategory = button("rbt_add_Cata", "+", manager);
    addCategory->setToolTip(QStringLiteral("Add a category"));
    QPushButton* deleteCategory = button("rbt_delete_Cata", "\u2212", manager);
    deleteCategory->setToolTip(QStringLiteral("Delete the category"));
    for (QPushButton* b : {addCategory, deleteCategory}) {
        b->setFixedWidth(32);
        // Clears any minimum width and wide padding a style sheet sets for buttons, so that the
        // single sign fits into 32 pixels.
        b->setStyleSheet(QStringLiteral("min-width: 0; padding: 5px 0;"));
    }
    connect(addCategory, &QPushButton::clicked, this, &WelcomePage::addCategoryClicked);
    connect(deleteCategory, &QPushButton::clicked, this, &WelcomePage::deleteCategoryClicked);
    auto* categoryLabel = new QLabel(QStringLiteral("Category:"), manager);
    categoryLabel->setObjectName(QStringLiteral("lb_cata"));
    categoryLabel->setBuddy(m_category);
    top->addWidget(categoryLabel);
    top->addWidget(m_category);
    top->addWidget(addCategory);
    top->addWidget(deleteCategory);
    layout->addLayout(top);

    // The bookcase, or the demo view in its place.
    m_managerStack = new QStackedWidget(manager);
    m_bookcase = new TQelBookcase(m_managerStack);
    const QString empty = GetConstText(QStringLiteral("LANG_BOOKCASE_EMPTY"));
    m_bookcase->SetEmptyText(empty.isEmpty() ? QStringLiteral("Saved projects stand here. Start with \"New Project\".")
                                             : empty);
    // The order of the addWidget() calls sets the indexes: the bookcase is 0 and the demo view 1.
    // showDemo(), showBookcase() and demoShowing() rely on these numbers.
    m_managerStack->addWidget(m_bookcase);
    auto* demo = new QWidget(m_managerStack);
    auto* demoLayout = new QVBoxLayout(demo);
    demoLayout->setContentsMargins(0, 0, 0, 0);
    auto* address = new QHBoxLayout;
    QPushButton* back = button("rbt_back", "Back", demo);
    // This only reports the click; the bookcase returns when the owner calls showBookcase().
    connect(back, &QPushButton::clicked, this, &WelcomePage::backFromDemoClicked);
    m_demoAddress = new QLineEdit(demo);
    m_demoAddress->setObjectName(QStringLiteral("rdt_view"));
    m_demoAddress->setReadOnly(true);
    address->addWidget(back);
    address->addWidget(m_demoAddress, 1);
    demoLayout->addLayout(address);
    m_demoHost = new QWidget(demo);
    m_demoHost->setObjectName(QStringLiteral("pnl_demo"));
    // The host gets an empty layout here, into which showDemo() puts the movie view.
    new QVBoxLayout(m_demoHost);
    m_demoHost->layout()->setContentsMargins(0, 0, 0, 0);
    demoLayout->addWidget(m_demoHost, 1);
    m_managerStack->addWidget(demo);
    layout->addWidget(m_managerStack, 1);

    // Paging and actions.
    auto* bottom = new QHBoxLayout;
    // The paging controls share one parent widget, so updatePaging() can show or hide them with a
    // single call.
    m_paging = new QWidget(manager);
    auto* paging = new QHBoxLayout(m_paging);
    paging->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* name;
        const char* caption;
        void (TQelBookcase::*move)();
    } moves[] = {
        {"rbt_first", "\u00AB", &TQelBookcase::FirstPage},
        {"rbt_pre", "\u2039", &TQelBookcase::PreviousPage},
        {"rbt_next", "\u203A", &TQelBookcase::NextPage},
        {"rbt_last", "\u00BB", &TQelBookcase::LastPage},
    };
    m_pageBox = new QLineEdit(m_paging);
    m_pageBox->setObjectName(QStringLiteral("dt_page"));
    m_pageBox->setFixedWidth(60);
    m_pageBox->setAlignment(Qt::AlignCenter);
    // The slash has to be allowed because the box itself shows texts such as "3/12".
    m_pageBox->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), m_pageBox));
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = button(moves[i].name, moves[i].caption, m_paging);
        b->setStyleSheet(QStringLiteral("min-width: 0; padding: 5px 8px;"));
        // Copied for the lambda, since the moves table is gone by the time a button is clicked.
        const auto move = moves[i].move;
        connect(b, &QPushButton::clicked, this, [this, move] { (m_bookcase->*move)(); });
        paging->addWidget(b);
        // Places the page box after the second button, between "previous" and "next"; it depends
        // on the order of the table.
        if (i == 1)
            paging->addWidget(m_pageBox);
    }
    // The bookcase counts pages from 0 and the box from 1: page 2 of 12 is shown as "3/12".
    connect(m_bookcase, &TQelBookcase::pageChanged, this,
            [this](int page, int count) { m_pageBox->setText(QStringLiteral("%1/%2").arg(page + 1).arg(count)); });
    // Takes the part before the slash and goes back to counting from 0: "3/12" and "3" both ask
    // for page 2. There is no range check here; an empty box asks for page -1, and ShowPage() has
    // to deal with such numbers.
    connect(m_pageBox, &QLineEdit::returnPressed, this,
            [this] { m_bookcase->ShowPage(m_pageBox->text().section(u'/', 0, 0).toInt() - 1); });
    bottom->addWidget(m_paging);
    bottom->addStretch();
    const struct {
        const char* name;
        const char* caption;
        void (WelcomePage::*signal)();
    } actions[] = {
        {"rbt_delete_project", "Delete", &WelcomePage::deleteClicked},
        {"rbt_delete_all", "Delete All", &WelcomePage::deleteAllClicked},
        {"rbt_new_from", "New From Select", &WelcomePage::newFromSelectedClicked},
        {"rbt_edit_project", "Edit", &WelcomePage::editClicked},
        {"rbt_preview_project", "Preview", &WelcomePage::previewClicked},
    };
    for (const auto& a : actions) {
        QPushButton* b = button(a.name, a.caption, manager);
        connect(b, &QPushButton::clicked, this, a.signal);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);
    // Has to come after the stack, the bookcase and the paging widget are made, as it reads all
    // three.
    updatePaging();
    return manager;
}

// Empties the panel and fills it again with at most limit buttons: eight entries with a limit of 5
// give five buttons, three entries give three. It may run from within a click on one of the
// buttons it removes, which is why old widgets are not deleted directly.
void WelcomePage::rebuildButtonList(QVBoxLayout* panel, const QList<ButtonListEntry>& entries, int limit,
                                    const std::function<void(const QString&)>& onClick)
{
    // takeAt() hands over the layout item and returns null once the layout is empty. Deleting the
    // item does not delete its widget, so that is dealt with separately.
    while (QLayoutItem* item = panel->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // The widget lives on until the event loop runs again; hiding it at once keeps it from
            // showing among the new buttons.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < std::min<int>(limit, static_cast<int>(entries.size())); ++i) {
        auto* b = new QPushButton(panel->parentWidget());
        b->setObjectName(QStringLiteral("rbt_list_%1").arg(i));
        b->setProperty("role", QStringLiteral("link"));
        // The caption is fitted to 260 pixels to suit the 300 pixel column; the tooltip carries
        // the whole path.
        b->setText(FitCaption(entries[i].text, b->fontMetrics(), 260));
        b->setToolTip(entries[i].path);
        const QString path = entries[i].path;
        // The button is disabled while onClick runs, so a second click cannot start the same
        // action if the handler processes events. If onClick rebuilds this list, b is still valid
        // for the last statement because it was removed with deleteLater(). The path and the
        // callback are copied, since both outlive this call.
        connect(b, &QPushButton::clicked, this, [b, path, onClick] {
            b->setEnabled(false);
            onClick(path);
            b->setEnabled(true);
        });
        panel->addWidget(b);
    }
    // An empty list shows a greyed dash in place of buttons; it is an ordinary layout item, so the
    // next rebuild removes it.
    if (entries.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("\u2014"), panel->parentWidget());
        none->setEnabled(false);
        panel->addWidget(none);
    }
}

void WelcomePage::setRecentProjects(const QList<ButtonListEntry>& entries)
{
    rebuildButtonList(m_recent, entries, 5, [this](const QString& p) { emit recentProjectClicked(p); });
}

void WelcomePage::setTutorials(const QList<ButtonListEntry>& entries)
{
    rebuildButtonList(m_tutorials, entries, 6, [this](const QString& p) { emit tutorialClicked(p); });
}

void WelcomePage::setDownloadsOffered(bool offered) { m_downloads->setVisible(offered); }

// The button shows the bare number, so the accessible name says what it counts: 12 gives
// "Resources offered: 12" unless the language texts supply a wording, which needs a %1 for the
// number.
void WelcomePage::setResourceCount(bool visible, int count)
{
    m_resourceCount->setText(QString::number(count));
    QString name = GetConstText(QStringLiteral("LANG_RESOURCES_OFFERED"));
    if (name.isEmpty())
        name = QStringLiteral("Resources offered: %1");
    m_resourceCount->setAccessibleName(name.arg(count));
    m_resourceCount->setVisible(visible);
}

// Called here when the page is built and when the view changes, not when items are added or
// removed, so the code that changes the bookcase's items must call it too.
void WelcomePage::updatePaging() { m_paging->setVisible(m_bookcase->Count() > 0 && !demoShowing()); }

void WelcomePage::showDemo(const QString& folder, QWidget* movieView)
{
    m_demoAddress->setText(folder);
    // Adding the view to the layout also makes the host its parent, so a view already there is not
    // added a second time. Null leaves the host as it is and just switches the view.
    if (movieView && movieView->parentWidget() != m_demoHost)
        m_demoHost->layout()->addWidget(movieView);
    m_managerStack->setCurrentIndex(1);
    updatePaging();
}

void WelcomePage::showBookcase()
{
    m_managerStack->setCurrentIndex(0);
    updatePaging();
}

bool WelcomePage::demoShowing() const { return m_managerStack->currentIndex() == 1; }

} // namespace leafline
