/*
 * Runs the main window: it switches between the welcome and the design page and leads a project
 * through opening, editing, saving, publishing and closing. Commands that replace the project
 * first call askToSave() and closeProjectNow(). A worker's signals, wired by followBookWorker(),
 * then lead to projectReady(), which fills the panels and loads the preview. commitSettings() must
 * run before anything reads the project or its files, because panels may hold values the project
 * lacks. m_demoLoading redirects a load to the demo view, and m_designComplete tells whether the
 * preview has loaded its book.
 */
#include "workspace/ui/MainForm.h"

#include "catalogue/ui/AddCataForm.h"
#include "catalogue/ui/BookcaseView.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/AppConfig.h"
#include "foundation/Desktop.h"
#include "foundation/Errors.h"
#include "foundation/LastChance.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/SingleInstance.h"
#include "foundation/UILang.h"
#include "foundation/ui/AboutForm.h"
#include "foundation/ui/ProgressForm.h"
#include "foundation/ui/TranslateForm.h"
#include "import/ui/ImportForm.h"
#include "languages/ui/LanguagesPanel.h"
#include "model/BookShaping.h"
#include "model/BookXml.h"
#include "model/CatalogXml.h"
#include "model/MainProject.h"
#include "model/PageOrder.h"
#include "model/RecentList.h"
#include "model/SettingsCommit.h"
#include "online/ui/DownloadForm.h"
#include "online/ui/UpdateCheck.h"
#include "pageeditor/ui/PageEditorForm.h"
#include "publish/PublishRequest.h"
#include "publish/PublishThread.h"
#include "publish/ui/FTPForm.h"
#include "publish/ui/FtpLoginForm.h"
#include "publish/ui/PublishForm.h"
#include "storage/LoadProjectThread.h"
#include "storage/PublishedProject.h"
#include "storage/SaveProjectThread.h"
#include "storage/ui/SaveForm.h"
#include "workspace/RecoveryCopy.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/DesignRightPanel.h"
#include "workspace/ui/LayoutPanel.h"
#include "workspace/ui/PreviewForm.h"
#include "workspace/ui/SettingsPanel.h"
#include "workspace/ui/TemplatePanel.h"
#include "workspace/ui/WelcomePage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUrl>

namespace leafline {
namespace {

// The menu text of key, or its built-in caption while the language file lacks it.
QString menuText(const char* key, const char* builtIn)
{
    const QString text = GetMenuText(QLatin1String(key));
    return text.isEmpty() ? QLatin1String(builtIn) : text;
}

// The plain caption titles the questions about deleting books and categories; the other one titles
// the window and the remaining messages.
const QString kProductCaption = QStringLiteral("Qelvar Leafline Maker");
const QString kProductCaption4 = QStringLiteral("Qelvar Leafline Maker4");

QList<std::pair<QString, QString>> readRecentList(const QString& file)
{
    QList<std::pair<QString, QString>> entries;
    for (const ButtonListEntry& entry : TutorialList::Saved(file))
        entries.append({entry.text, entry.path});
    return entries;
}

// The object name is set apart from the caption, so an action can be found by the same name in
// every language.
QAction* addItem(QMenu* menu, const char* name, const char* key, const char* builtIn)
{
    QAction* action = menu->addAction(menuText(key, builtIn));
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

// The order of the steps matters. The configuration is read before buildMenus(), which enables
// help items by the addresses in m_vendor, and the design page exists before it, because the
// publish menu belongs to that page. The callbacks in m_designContext only capture this; they run
// later, on a panel's request.
TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), m_designContext{m_adapter, [this] { reloadDesignPreview(); }, [this] { rebuildBook(); }}
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(kProductCaption4);
    resize(1180, 760);
    setMinimumSize(960, 640);
    // showWelcomePage() returns to this size after the design page was maximised.
    m_rememberedSize = size();
    Config().Load(paths::UserDataDir());
    m_vendor = VendorPages::Read(Config().fileName());

    m_pages = new QStackedWidget(this);
    m_welcome = new WelcomePage(m_pages);
    m_design = new DesignPage(m_pages);
    m_pages->addWidget(m_welcome);
    m_pages->addWidget(m_design);
    setCentralWidget(m_pages);

    buildMenus();
    connectWelcomePage();
    connectDesignPage();
    // Book languages: the player's texts per language in the "Languages" tab.
    {
        auto* languages = new LanguagesPanel(designContext(), m_design);
        m_design->setSettingsTab(DesignPage::SettingsTab::Languages, languages);
        addDesignPanel(languages);
    }
    {
        // The book settings: template gallery, settings groups and layouts.
        auto refill = [this] {
            if (!project())
                return;
            // The lock's former state is put back instead of plain false, so a refill started
            // while the adapter is already locked does not unlock it too early. The loop reads
            // m_panels at call time and so reaches panels added later.
            const bool locked = m_adapter.Locked();
            m_adapter.SetLocked(true);
            for (DesignPanel* panel : m_panels)
                panel->showProject(*project());
            m_adapter.SetLocked(locked);
        };
        auto* templates = new TemplatePanel(designContext(), refill);
        // The flag set here goes to CommitSettings() on each commit and is handed to the next
        // publication by publish() or publishVideo(), which clear it.
        auto* settings = new SettingsPanel(designContext(), [this] { m_hardPagesChanged = true; });
        auto* layouts = new LayoutPanel(designContext());
        m_design->setSettingsTab(DesignPage::SettingsTab::Template, templates);
        m_design->setSettingsTab(DesignPage::SettingsTab::Settings, settings);
        m_design->setSettingsTab(DesignPage::SettingsTab::Layout, layouts);
        addDesignPanel(templates);
        addDesignPanel(settings);
        addDesignPanel(layouts);
    }
    // Page editor: "Edit Page" opens it on the selected page; afterwards book.xml is written
    // and the preview reloads.
    connect(m_design, &DesignPage::editPageClicked, this, [this] {
        TProject* p = project();
        if (!p || p->book()->PageCount() == 0)
            return;
        TPageEditorfrm editor(this);
        // With no page selected the index is negative, and max() opens the editor on the first
        // page.
        editor.OpenBook(p->book(), paths::WorkDir(), std::max(m_design->selectedPage(), 0));
        editor.exec();
        designContext().reloadPreview();
    });
    // Pages, bookmarks and contents on the right-hand side of the design page.
    {
        // false means that the book is not shown anew after this import: the bookRebuilt handler
        // only refills the panels, and DesignRightPanel::addPages() asks for the rebuild itself.
        auto* right = new DesignRightPanel(*m_design, designContext(),
                                           [this](BookWorker& worker) { followBookWorker(worker, false); });
        m_design->setPagesPanel(right);
        addDesignPanel(right);
    }
    TranslateForm(this);
    m_adapter.SetDesignHost(this);

    m_tutorials = new TutorialList(this);
    connect(m_tutorials, &TutorialList::ready, m_welcome, &WelcomePage::setTutorials);

    m_catalogue = std::make_unique<TCatalogXml>();
    m_catalogue->Open(paths::userPath(paths::UserPath::ProjectCatalogue), paths::UserDataDir(), QStringLiteral("All"));
    QComboBox* categories = m_welcome->categoryBox();
    // Signals are blocked while the box is filled, so that no half-filled state reaches the
    // bookcase; refreshBookcase() below then runs on the final choice. If "All" is not found,
    // findText() gives -1 and max() takes the first entry.
    categories->blockSignals(true);
    categories->addItems(m_catalogue->Categories());
    categories->setCurrentIndex(std::max(0, categories->findText(QStringLiteral("All"), Qt::MatchFixedString)));
    categories->blockSignals(false);
    refreshBookcase();
    refreshRecentLists();
    refreshTutorials();
    // The template downloads: the resource list is fetched in the background when an address is set.
    m_online = OnlineSettings::Load(Config().fileName());
    m_welcome->setDownloadsOffered(!m_online.UpdateListUrl.isEmpty());
    m_resourceCheck = new ResourceListCheck(this);
    connect(m_resourceCheck, &ResourceListCheck::counted, m_welcome, &WelcomePage::setResourceCount);
    m_resourceCheck->start(m_online);
    showWelcomePage();
    // Should the program end on an error, the open work is kept as a recovery copy.
    setLastChanceAction([this] {
        if (project() && project()->Modified() && project()->TotalPageCount() >= 1)
            SaveRecoveryCopy(*project());
    });
}

TMainForm::~TMainForm()
{
    // Goes first, because the action captures this and reads the project. The adapter then lets go
    // of the design movie before it is deleted, so it is not left with a dangling pointer.
    setLastChanceAction({});
    m_adapter.SetFlash(nullptr);
    delete m_designMovie;
    m_designMovie = nullptr;
    delete m_demoMovie;
    m_demoMovie = nullptr;
}

// ---- wiring -------------------------------------------------------------------------------

void TMainForm::connectWelcomePage()
{
    connect(m_welcome, &WelcomePage::downloadsClicked, this,
            [this] { TDownloadForm::Execute(m_online, !m_resourceCheck->pending(), this); });
    // Lambdas stand where a slot has default arguments, which a pointer to a member function
    // cannot supply.
    connect(m_welcome, &WelcomePage::newProjectClicked, this, [this] { newProject(); });
    connect(m_welcome, &WelcomePage::openFileClicked, this, &TMainForm::openFromFile);
    connect(m_welcome, &WelcomePage::recentProjectClicked, this, [this](const QString& path) { openProject(path); });
    connect(m_welcome, &WelcomePage::editClicked, this, &TMainForm::openFromBookcase);
    connect(m_welcome, &WelcomePage::newFromSelectedClicked, this, &TMainForm::newFromSelected);
    connect(m_welcome, &WelcomePage::tutorialClicked, this, &TMainForm::openVendorPage);
    connect(m_welcome, &WelcomePage::refreshTutorialsClicked, this, &TMainForm::refreshTutorials);
    connect(m_welcome, &WelcomePage::deleteClicked, this, &TMainForm::deleteSelectedProject);
    connect(m_welcome, &WelcomePage::deleteAllClicked, this, &TMainForm::deleteAllProjects);
    connect(m_welcome, &WelcomePage::addCategoryClicked, this, &TMainForm::addCategory);
    connect(m_welcome, &WelcomePage::deleteCategoryClicked, this, &TMainForm::deleteCategory);
    connect(m_welcome, &WelcomePage::categoryChanged, this, &TMainForm::refreshBookcase);
    connect(m_welcome, &WelcomePage::viewKindChanged, this, [this](const QString& kind) {
        m_viewKind = kind;
        refreshBookcase();
    });
    // A double click opens a book only while projects are shown; in the published view it does
    // nothing.
    connect(m_welcome->bookcase(), &TQelBookcase::bookSelected, this, [this](int, bool doubleClick) {
        if (doubleClick && m_viewKind.compare(TCatalogXml::ProjectSort, Qt::CaseInsensitive) == 0)
            openFromBookcase();
    });
    connect(m_welcome->bookcase(), &TQelBookcase::deleteRequested, this, &TMainForm::deleteSelectedProject);
    connect(m_welcome->bookcase(), &TQelBookcase::contextRequested, this,
            [this](int index, const QPoint& at) { showBookPopup(index, at); });
    connect(m_welcome, &WelcomePage::batchPublishClicked, this, &TMainForm::batchPublish);
    connect(m_welcome, &WelcomePage::demoClicked, this, &TMainForm::demoView);
    connect(m_welcome, &WelcomePage::previewClicked, this, &TMainForm::demoView);
    connect(m_welcome, &WelcomePage::backFromDemoClicked, this, &TMainForm::backFromDemo);
}

void TMainForm::connectDesignPage()
{
    connect(m_design, &DesignPage::newClicked, this, [this] { newProject(); });
    connect(m_design, &DesignPage::openClicked, this, &TMainForm::openFromFile);
    connect(m_design, &DesignPage::saveClicked, this, [this] { saveProject(false); });
    connect(m_design, &DesignPage::publishClicked, this, &TMainForm::publish);
    connect(m_design, &DesignPage::closeProjectClicked, this, &TMainForm::closeProject);
    connect(m_design, &DesignPage::previewClicked, this, &TMainForm::preview);
    connect(m_design, &DesignPage::pageActivated, this, [this](int index) {
        // While a book is still loading m_designComplete is false and the selection is not sent to
        // the player. A failed call is logged, and the selection in the list stays.
        if (m_designComplete && m_designMovie && index >= 0) {
            try {
                m_adapter.GotoPage(index);
            } catch (const LeaflineError& e) {
                LogMessage(e.message());
            }
        }
    });
}

void TMainForm::buildMenus()
{
    QMenu* file = menuBar()->addMenu(menuText("MENU_FILE", "File"));
    file->setObjectName(QStringLiteral("mi_file"));
    QAction* newProject = addItem(file, "mi_new", "MENU_FILE_NEW", "New");
    newProject->setShortcut(QKeySequence::New);
    // The local action hides the method of the same name, hence this->.
    connect(newProject, &QAction::triggered, this, [this] { this->newProject(); });
    QAction* newFrom = addItem(file, "mi_new_file", "MENU_FILE_NEWFILE", "New From Project");
    connect(newFrom, &QAction::triggered, this, &TMainForm::newFromProject);
    file->addSeparator();
    QAction* fromBookcase = addItem(file, "mi_open_book", "MENU_FILE_BOOKCASE", "Open From Bookcase");
    connect(fromBookcase, &QAction::triggered, this, &TMainForm::openFromBookcase);
    QAction* open = addItem(file, "mi_open_file", "MENU_FILE_OPEN", "Open From File");
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &TMainForm::openFromFile);
    file->addSeparator();
    QAction* batch = addItem(file, "mi_batch", "MENU_FILE_BATCH", "Batch Publish");
    connect(batch, &QAction::triggered, this, &TMainForm::batchPublish);
    file->addSeparator();
    QAction* save = addItem(file, "mi_save", "MENU_FILE_SAVE", "Save");
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] { saveProject(false); });
    QAction* saveAs = addItem(file, "mi_saveas", "MENU_FILE_SAVEAS", "Save as");
    saveAs->setShortcut(QKeySequence::SaveAs);
    connect(saveAs, &QAction::triggered, this, [this] { saveProject(true); });
    file->addSeparator();
    m_recentProjects = file->addMenu(menuText("MENU_FILE_PROJECTS", "Recent Projects"));
    m_recentProjects->setObjectName(QStringLiteral("mi_project"));
    // Connected once to the menu and not to its actions: setRecentMenus() replaces the actions at
    // every refresh and keeps each path in the action's data.
    connect(m_recentProjects, &QMenu::triggered, this, [this](QAction* a) { openRecent(a->data().toString()); });
    m_recentOutputs = file->addMenu(menuText("MENU_FILE_OUTPUTS", "Recent Outputs"));
    m_recentOutputs->setObjectName(QStringLiteral("mi_output"));
    connect(m_recentOutputs, &QMenu::triggered, this, [](QAction* a) { ShowInExplorer(a->data().toString(), false); });
    file->addSeparator();
    QAction* close = addItem(file, "mi_close", "MENU_FILE_CLOSE", "Close Project");
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(close, &QAction::triggered, this, &TMainForm::closeProject);
    QAction* exit = addItem(file, "mi_exit", "MENU_FILE_EXIT", "Exit");
    exit->setShortcut(QKeySequence::Quit);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(menuText("MENU_HELP", "Help"));
    help->setObjectName(QStringLiteral("mi_help"));
    // The help file of the installation folder.
    QAction* manual = addItem(help, "mi_help_pdf", "MENU_HELP_PDF", "Help");
    manual->setShortcut(QKeySequence::HelpContents);
    connect(manual, &QAction::triggered, this, &TMainForm::openHelpFile);
    help->addSeparator();
    QAction* update = addItem(help, "mi_update", "MENU_HELP_UPDATE", "Check For Update");
    connect(update, &QAction::triggered, this, [this] { CheckForUpdate(m_online, this); });
    help->addSeparator();
    const struct {
        const char* name;
        const char* key;
        const char* caption;
        QString address;
    } pages[] = {
        {"mi_user", "MENU_HELP_GUIDE", "User Guide", m_vendor.guide},
        {"mi_home", "MENU_HELP_HOME", "Home Page", m_vendor.home},
        {"mi_faq", "MENU_HELP_FAQ", "FAQ", m_vendor.faq},
    };
    for (const auto& p : pages) {
        QAction* a = addItem(help, p.name, p.key, p.caption);
        // An entry without an address in the configuration stays visible but disabled.
        a->setEnabled(!p.address.isEmpty());
        // Copied for the lambda, since the table is gone when buildMenus() returns.
        const QString address = p.address;
        connect(a, &QAction::triggered, this, [this, address] { openVendorPage(address); });
    }
    help->addSeparator();
    QAction* contact = addItem(help, "mi_contact", "MENU_HELP_CONTACT", "Contact us");
    contact->setEnabled(!m_vendor.support.isEmpty());
    connect(contact, &QAction::triggered, this,
            [this] { openVendorPage(QStringLiteral("mailto:") + m_vendor.support); });
    QAction* features = addItem(help, "mi_feature", "MENU_HELP_FEATURES", "Want More Features");
    features->setVisible(false); // no action
    QAction* about = addItem(help, "mi_about", "MENU_HELP_ABOUT", "About");
    connect(about, &QAction::triggered, this, &TMainForm::showAbout);

    // This menu is owned by the design page; the two entries join what the page put there.
    QMenu* publish = m_design->publishMenu();
    QAction* batchFromMenu = addItem(publish, "pm_batch", "MENU_PM_BATCH", "Batch Publish");
    connect(batchFromMenu, &QAction::triggered, this, &TMainForm::batchPublish);
    QAction* video = addItem(publish, "pm_video", "MENU_PM_VIDEO", "Publish As Video");
    connect(video, &QAction::triggered, this, &TMainForm::publishVideo);
}

void TMainForm::openHelpFile()
{
    const QString file = paths::AppDir() + QStringLiteral("Help.pdf");
    if (QFileInfo(file).isFile())
        OpenUrl(QUrl::fromLocalFile(file).toString());
    else
        QMessageBox::warning(this, kProductCaption4, GetConstText(QStringLiteral("CONST_HELP_MISSING")).arg(file));
}

void TMainForm::openVendorPage(const QString& address)
{
    if (!address.trimmed().isEmpty())
        OpenUrl(address);
}

// Shows the language text of key; a detail, such as a worker's error, follows after an empty line.
void TMainForm::warn(const char* key, const QString& detail)
{
    QString text = GetConstText(QLatin1String(key));
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    QMessageBox::warning(this, kProductCaption4, text);
}

// ---- pages --------------------------------------------------------------------------------

bool TMainForm::welcomeShowing() const { return m_pages->currentWidget() == m_welcome; }

void TMainForm::showWelcomePage()
{
    m_pages->setCurrentWidget(m_welcome);
    // The window must leave the maximised state before resize(), so that the remembered size
    // applies to the normal window. The maximise button goes last.
    if (isMaximized())
        showNormal();
    resize(m_rememberedSize);
    setMaximizable(false);
}

void TMainForm::showDesignPage()
{
    m_pages->setCurrentWidget(m_design);
    // Allowed here because projectReady() maximises the window right after showing this page.
    setMaximizable(true);
    m_design->showStart();
}

void TMainForm::setMaximizable(bool on)
{
    // Leaving early when nothing changes spares a visible window from being hidden and shown
    // again.
    if (windowFlags().testFlag(Qt::WindowMaximizeButtonHint) == on)
        return;
    const bool visible = isVisible(); // changing the flags hides a shown window
    setWindowFlag(Qt::WindowMaximizeButtonHint, on);
    if (visible)
        show();
}

void TMainForm::showAbout()
{
    TAboutForm about(this);
    about.exec();
}

void TMainForm::commandLineHandedOver(int identifier, const QString& text)
{
    LogMessage(QStringLiteral("Command line handed over (%1): %2").arg(identifier).arg(text));
    // Other identifiers are logged and otherwise ignored.
    if (identifier != SingleInstance::kHandOverId)
        return;
    // The arguments come joined by blanks: a path with blanks of its own is taken whole.
    const QString whole = text.trimmed();
    // If the text "My Book.pdf" names an existing file, it stays one argument; "a.pdf b.pdf",
    // which is no file as a whole, becomes two.
    const QStringList arguments =
        QFileInfo(whole).isFile() ? QStringList{whole} : whole.split(u' ', Qt::SkipEmptyParts);
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    openFromCommandLine(arguments);
}

void TMainForm::offerRecoveryCopies()
{
    for (const QString& copy : RecoveryCopies()) {
        QString name = QFileInfo(copy).completeBaseName();
        // The suffix has 1 + 8 + 1 + 6 = 16 characters, so the question shows the bare project
        // name.
        name.chop(16); // the "-yyyyMMdd-HHmmss" the copy's name carries
        const auto answer =
            QMessageBox::question(this, kProductCaption4, GetConstText(QStringLiteral("LANG_RECOVERY_OFFER")).arg(name),
                                  QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes && askToSave()) {
            showWelcomePage();
            closeProjectNow();
            if (openProject(copy)) {
                // The copy is not where the user keeps the project: saving asks where.
                project()->ProjectName = QString();
                // Marked modified so that closing asks to save. The copy's file is removed only
                // after it was opened; a failed open leaves it on disk.
                project()->SetModified(true);
                QFile::remove(copy);
            }
            return; // one project at a time: further copies wait for the next start
        }
        QFile::remove(copy);
    }
}

// The first existing .ll file wins: it is opened and the remaining arguments are dropped, so
// "a.pdf b.ll" opens b.ll alone. Without one, the existing files become the sources of a new
// project. Arguments that are no files are skipped.
void TMainForm::openFromCommandLine(const QStringList& arguments)
{
    QStringList sources;
    for (const QString& argument : arguments) {
        const QFileInfo file(argument);
        if (!file.isFile())
            continue;
        if (file.suffix().compare(QLatin1String("ll"), Qt::CaseInsensitive) == 0) {
            if (!askToSave())
                return;
            showWelcomePage();
            closeProjectNow();
            openProject(file.absoluteFilePath());
            return;
        }
        sources << file.absoluteFilePath();
    }
    if (!sources.isEmpty())
        newProject(sources);
}

// ---- the design preview -------------------------------------------------------------------

void TMainForm::setDesignMovie(const QString& movie)
{
    // The player is created with the first real movie. Asking for NoMovie() before that has
    // nothing to unload and returns.
    if (!m_designMovie) {
        if (movie == TShockwaveFlashEx::NoMovie())
            return;
        m_designMovie = new WebMovieHost(m_design);
        m_designMovie->setObjectName(QStringLiteral("swf_design"));
        m_design->setPreview(m_designMovie);
        m_adapter.SetFlash(m_designMovie);
    }
    // Reset at every change of movie, so page selections are not sent to a player whose book is
    // not loaded yet. DesignMovieCompleted() sets it again.
    m_designComplete = false;
    if (movie != TShockwaveFlashEx::NoMovie())
        setDesignPanelsEnabled(false); // until the book reports that it is loaded
    // Comes after the panels are disabled; the other way round, a book reported as loaded at once
    // would be followed by the disabling, and the panels would stay off.
    m_designMovie->SetMovie(movie);
}

// Enabling the pages panel does more than unlock its controls: DesignRightPanel::changeEvent()
// takes it as the sign that a page may be deleted again.
void TMainForm::setDesignPanelsEnabled(bool on)
{
    m_design->settingsTabs()->setEnabled(on);
    m_design->pagesPanel()->setEnabled(on);
}

void TMainForm::DesignMovieCompleted()
{
    m_designComplete = true;
    setDesignPanelsEnabled(true);
}

// ---- worker signals -----------------------------------------------------------------------

void TMainForm::followBookWorker(const BookWorker& worker, bool showBook)
{
    // Passing this as context makes the handlers run in the window's thread even when the worker
    // emits from its own. A project loaded for the demo view leaves the design page's thumbnails
    // alone.
    connect(&worker, &BookWorker::thumbnailAdded, this, [this](const QString& thumbnail) {
        if (!m_demoLoading)
            m_design->addPageThumbnail(thumbnail);
    });
    connect(&worker, &BookWorker::designFilesNeeded, this, [this] { m_life.CompleteWorkingFolder(); });
    // showBook is fixed when the worker is connected, while m_demoLoading and project() are read
    // when the signal arrives. There are three outcomes: files for the demo view, refilled panels
    // after added pages, or the full projectReady() for a new or opened book.
    connect(&worker, &BookWorker::bookRebuilt, this, [this, showBook](bool keepLayout) {
        if (m_demoLoading) {
            m_life.ProjectReady(keepLayout); // book.xml for the demo view only
        } else if (!showBook && project()) {
            // Pages added: the panels show the grown book (its contents file, too); the page
            // side rebuilds the book and loads the preview once.
            m_adapter.SetLocked(true);
            for (DesignPanel* panel : m_panels)
                panel->showProject(*project());
            m_adapter.SetLocked(false);
        } else {
            projectReady(keepLayout);
        }
    });
}

void TMainForm::projectReady(bool keepLayout)
{
    if (!project())
        return;
    // Read before the movie is changed below, because ProjectReady() is told whether a book was on
    // show until now.
    const bool designShown = m_designMovie && m_designMovie->Movie() != TShockwaveFlashEx::NoMovie();
    m_life.ProjectReady(keepLayout, designShown);
    showDesignPage();
    // Unloading first makes the player load the book again even though the path is the same as
    // before.
    setDesignMovie(TShockwaveFlashEx::NoMovie());
    setDesignMovie(paths::workPath(paths::WorkPath::BookSwf, true));
    m_design->selectPage(0);
    // Filling the controls changes them; the lock keeps the panels from sending those changes to
    // the preview as if they were the user's.
    m_adapter.SetLocked(true);
    for (DesignPanel* panel : m_panels)
        panel->showProject(*project());
    m_adapter.SetLocked(false);
    // Last, once showDesignPage() has made the window maximisable.
    showMaximized();
}

// Called after pages were added, moved or deleted. The page rules are applied first, then the
// settings are committed, then the book's files are prepared, and the preview is loaded at the
// end, so that it reads finished files. In contrast to projectReady(), the panels are not refilled
// and the selected page is not reset.
void TMainForm::rebuildBook()
{
    TProject* p = project();
    if (!p)
        return;
    // Pages that changed chapters take the chapter's size and turning; the first and the last
    // page are never spreads.
    MarkLandscapePages(*p);
    SetChapterSizes(*p);
    ApplyTurningRules(*p);
    commitSettings();
    m_life.ProjectReady(true, true);
    setDesignMovie(TShockwaveFlashEx::NoMovie());
    setDesignMovie(paths::workPath(paths::WorkPath::BookSwf, true));
}

void TMainForm::reloadDesignPreview()
{
    // The commit writes the settings to the files before the player loads them again; in the other
    // order the preview would show the old values.
    commitSettings();
    setDesignMovie(TShockwaveFlashEx::NoMovie());
    setDesignMovie(paths::workPath(paths::WorkPath::BookSwf, true));
}

// The design movie is unloaded while the preview window is open and loaded again afterwards.
// Returns the preview's result, or 0 without a project.
int TMainForm::preview()
{
    TProject* p = project();
    if (!p)
        return 0;
    setDesignMovie(TShockwaveFlashEx::NoMovie());
    commitSettings();
    const int result = TPreviewForm::Preview(*p, this);
    setDesignMovie(paths::workPath(paths::WorkPath::BookSwf, true));
    return result;
}

// Brings the project and its working files up to date in a fixed order: the panels write into the
// project, CommitSettings() works on the result, and book.xml and the layout are written from it.
// Saving, publishing, previewing and reloading call this first; a caller that skipped it would use
// old values.
void TMainForm::commitSettings()
{
    TProject* p = project();
    if (!p)
        return;
    for (DesignPanel* panel : m_panels)
        panel->commit(*p);
    CommitSettings(*p, m_hardPagesChanged);
    WriteBookXml(*p, paths::workPath(paths::WorkPath::BookXml, true));
    // A layout that cannot be rewritten is logged and does not stop the caller; book.xml is
    // already written by then.
    try {
        RewriteLayout(paths::workPath(paths::WorkPath::Data, true) + QStringLiteral("layout.xml"), *p);
    } catch (const LeaflineError& e) {
        LogMessage(e.message());
    }
}

// ---- the project's life -------------------------------------------------------------------

bool TMainForm::askToSave()
{
    // The result tells the caller whether to go on. It is false only for Cancel, and callers such
    // as newProject() then return with the open project untouched. With nothing to save no
    // question appears.
    if (!m_life.ShouldAskToSave())
        return true;
    const auto answer = QMessageBox::question(this, kProductCaption4, GetConstText(QStringLiteral("LANG_SAVE_PROJECT")),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        saveProject(false);
    return true;
}

// Closes without asking, so callers run askToSave() first. The panels are cleared before
// CloseProject(), because they keep pointers to the project, and the movie is unloaded before the
// project it shows is closed.
void TMainForm::closeProjectNow()
{
    m_design->clearPages();
    for (DesignPanel* panel : m_panels)
        panel->clear();
    setDesignMovie(TShockwaveFlashEx::NoMovie());
    m_life.CloseProject();
}

void TMainForm::refreshCategoryBox()
{
    QComboBox* box = m_welcome->categoryBox();
    // The choice is kept by its text, since its index may differ in the new list. A category that
    // no longer exists falls back to the first entry.
    const QString current = box->currentText();
    box->blockSignals(true);
    box->clear();
    box->addItems(m_catalogue->Categories());
    const int index = box->findText(current, Qt::MatchFixedString);
    box->setCurrentIndex(std::max(0, index));
    box->blockSignals(false);
    refreshBookcase();
}

void TMainForm::newProject(const QStringList& sources)
{
    if (!askToSave())
        return;
    showWelcomePage();
    closeProjectNow();
    // Must come before the import dialog, which is given *project().
    m_life.StartNewProject();
    const ImportOutcome outcome =
        ShowImportDialog(*project(), this, sources, [this](BookWorker& worker) { followBookWorker(worker); });
    // After a successful import the worker's bookRebuilt signal has already shown the design page.
    // Any other outcome, or an import without pages, closes the fresh project and returns to the
    // bookcase.
    if (outcome != ImportOutcome::Imported || !project() || project()->TotalPageCount() == 0) {
        closeProjectNow();
        showWelcomePage();
        refreshCategoryBox();
    }
}

// Opens path, or a file picked in a dialog when path is empty, and returns true once the project
// is loaded. It does not ask about unsaved work: callers such as openFromFile() and openRecent()
// do that and close the old project beforehand.
bool TMainForm::openProject(const QString& path, bool newFrom)
{
    QString file;
    if (!path.isEmpty()) {
        // The path may be a bookcase entry as well as a project file; ProjectFileFor() gives the
        // project file that belongs to it.
        file = ProjectLifecycle::ProjectFileFor(path);
        if (!QFileInfo(file).isFile()) {
            warn("LANG_NO_PROJECT");
            return false;
        }
    } else {
        QFileDialog dialog(this, QString(), ProjectManagerFolder(), QStringLiteral("Leafline Files (*.ll)"));
        dialog.setObjectName(QStringLiteral("od_project"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        file = dialog.selectedFiles().first();
    }
    QCoreApplication::processEvents();
    m_design->clearPages();
    TProgressForm progress(this);
    progress.setDisplayText(GetConstText(QStringLiteral("LANG_OPEN_PROJECT")) + QFileInfo(file).completeBaseName());
    // The signals are connected in the callback and not on the returned worker, which could
    // already have sent its first ones by then.
    std::unique_ptr<TLoadProjectThread> worker = m_life.StartOpen(file, newFrom, [&](TLoadProjectThread& loader) {
        progress.follow(loader);
        followBookWorker(loader);
    });
    if (!worker) {
        warn("LANG_NO_PROJECT");
        return false;
    }
    const bool cancelled = progress.execute() != TBaseForm::mrOk;
    // demoView() sets m_demoLoading around its call, so the same path serves viewing and editing.
    const auto purpose = m_demoLoading ? ProjectLifecycle::OpenFor::Viewing : ProjectLifecycle::OpenFor::Editing;
    if (!m_life.FinishOpen(*worker, cancelled, purpose)) {
        const QString error = worker->errorString();
        closeProjectNow();
        showWelcomePage();
        refreshCategoryBox();
        // A cancelled load without an error text closes quietly; a message appears only when the
        // worker gave a reason.
        if (!error.isEmpty())
            warn("LANG_OPEN_ERROR", error);
        return false;
    }
    refreshRecentLists();
    return true;
}

void TMainForm::openFromFile()
{
    if (!askToSave())
        return;
    showWelcomePage();
    closeProjectNow();
    refreshCategoryBox();
    openProject();
}

void TMainForm::openRecent(const QString& path)
{
    if (!askToSave())
        return;
    showWelcomePage();
    closeProjectNow();
    m_life.StartNewProject();
    openProject(path);
}

void TMainForm::openFromBookcase()
{
    TQelBookcase* bookcase = m_welcome->bookcase();
    // The selection is read before askToSave(), because saving refreshes the bookcase and clearing
    // it would lose the chosen item. Published books and the demo view give no choice; the
    // bookcase is then just shown.
    const bool chosen = !m_welcome->demoShowing() && bookcase->SelectedIndex() >= 0 &&
                        m_viewKind.compare(QLatin1String("published"), Qt::CaseInsensitive) != 0;
    const QString entry = chosen ? bookcase->ItemPicture(bookcase->SelectedIndex()) : QString();
    if (!askToSave())
        return;
    showWelcomePage();
    closeProjectNow();
    refreshCategoryBox();
    if (chosen)
        openProject(entry);
}

void TMainForm::newFromProject()
{
    if (!askToSave())
        return;
    showWelcomePage();
    closeProjectNow();
    // Without a name the first save asks for a place, so the project it was made from is not
    // overwritten.
    if (openProject(QString(), true) && project())
        project()->ProjectName = QString();
}

void TMainForm::newFromSelected()
{
    TQelBookcase* bookcase = m_welcome->bookcase();
    if (!welcomeShowing() || m_welcome->demoShowing() || bookcase->SelectedIndex() < 0) {
        warn("LANG_NOBOOK_SELECT");
        return;
    }
    // Fetched before askToSave() for the same reason as in openFromBookcase(): a save rebuilds the
    // shelf.
    const QString entry = bookcase->ItemPicture(bookcase->SelectedIndex());
    if (!askToSave())
        return;
    closeProjectNow();
    if (QFileInfo(ProjectLifecycle::ProjectFileFor(entry)).isFile()) {
        if (openProject(entry, true) && project())
            project()->ProjectName = QString();
        return;
    }
    // New from a published book: its settings, read like a project file's, without its pages.
    const QFileInfo picture(entry);
    // A picture "one.jpg" with a "one.swf" beside it has a movie of its own, so its folder is not
    // taken for a published book.
    const bool ownMovie =
        QFileInfo(picture.path() + u'/' + picture.completeBaseName() + QStringLiteral(".swf")).isFile();
    if (!ownMovie && IsPublishedBookFolder(picture.path()) && m_life.StartFromPublished(picture.path())) {
        // No worker runs on this path and so no bookRebuilt signal comes; projectReady() is called
        // directly.
        projectReady(false);
        project()->ProjectName = QString();
        return;
    }
    warn("LANG_NO_PROJECT");
}

// Returns the saved file's path, or an empty string when nothing was saved: no project, no need, a
// cancelled dialog or a failed save.
QString TMainForm::saveProject(bool saveAs)
{
    TProject* p = project();
    if (!p || !m_life.ShouldSave(saveAs))
        return QString();
    commitSettings();
    // Kept as a copy, because the project's name is put back to it when saving under a new name
    // fails.
    const QString current = p->ProjectName();
    const bool withDialog = current.isEmpty() || saveAs;
    SaveTarget target;
    bool overwrite = false;
    QString category;
    if (withDialog) {
        TSaveForm form(p->DefaultName(), m_catalogue->Categories(), this);
        if (form.exec() != TBaseForm::mrOk)
            return QString();
        target = form.target();
        overwrite = form.overwrite();
        category = form.category();
        // Categories edited in the dialog are stored at once, whether or not the save that follows
        // succeeds.
        if (form.categories() != m_catalogue->Categories()) {
            m_catalogue->SaveCategories(form.categories());
            refreshCategoryBox();
        }
    } else {
        target.file = current;
        target.name = QFileInfo(current).completeBaseName();
    }
    TProgressForm progress(this);
    progress.setDisplayText(GetConstText(QStringLiteral("LANG_SAVING_PROJECT")) + target.name +
                            GetConstText(QStringLiteral("LANG_WAIT")));
    std::unique_ptr<TSaveProjectThread> worker =
        m_life.StartSave(target.file, [&progress](TSaveProjectThread& saver) { progress.follow(saver); });
    const bool cancelled = progress.execute() != TBaseForm::mrOk;
    runToEnd(*worker); // the save has no stop point: it runs to its end on its own copy
    const bool saved = withDialog ? m_life.FinishSaveAs(*worker, target, overwrite, category, m_catalogue.get())
                                  : m_life.FinishSave(*worker);
    if (!saved) {
        if (withDialog)
            p->ProjectName = current;
        // Silent only when the user cancelled and the worker reports no error.
        if (!cancelled || !worker->errorString().isEmpty())
            warn("LANG_SAVE_ERROR", worker->errorString());
        return QString();
    }
    refreshBookcase();
    refreshRecentLists();
    return target.file;
}

QString TMainForm::publish()
{
    TProject* p = project();
    if (!p)
        return QString();
    commitSettings();
    TPublishForm form(*p, TPublishForm::Mode::Normal, this);
    form.setHelpPages(m_vendor.formats, m_vendor.video);
    if (form.exec() != TBaseForm::mrOk)
        return QString();
    PublishRequest request = form.request();
    // exchange() hands the flag over and clears it in one step. It runs after the dialog was
    // accepted, so a cancelled dialog leaves the flag for the next publication.
    request.hardPagesChanged = std::exchange(m_hardPagesChanged, false);
    return runPublication(request, *p, form.choice());
}

QString TMainForm::publishVideo()
{
    TProject* p = project();
    if (!p)
        return QString();
    commitSettings();
    TPublishForm form(*p, TPublishForm::Mode::Video, this);
    form.setHelpPages(m_vendor.formats, m_vendor.video);
    if (form.exec() != TBaseForm::mrOk)
        return QString();
    PublishRequest request = form.request();
    request.hardPagesChanged = std::exchange(m_hardPagesChanged, false);
    return runPublication(request, *p, form.choice());
}

// Works without an open project too. The form and the publication use the separate project made
// here, which lives until runPublication() has returned, and m_hardPagesChanged is left for a
// normal publication.
QString TMainForm::batchPublish()
{
    if (project())
        commitSettings();
    const std::unique_ptr<TProject> working = BatchWorkingProject(project());
    TPublishForm form(*working, TPublishForm::Mode::Batch, this);
    form.setHelpPages(m_vendor.formats, m_vendor.video);
    if (form.exec() != TBaseForm::mrOk)
        return QString();
    return runPublication(form.request(), *working, form.choice());
}

// Runs one publication from login to upload and returns its folder with a closing slash, or an
// empty string when it was cancelled or failed. The recent list and the bookcase are changed only
// after the worker has succeeded.
QString TMainForm::runPublication(const PublishRequest& request, const TProject& source, const PublishChoice& choice)
{
    // The FTP login comes first: when it is cancelled nothing is published.
    if (choice.upload && TFtpLoginForm::Login(m_ftpLogin, this) != TBaseForm::mrOk)
        return QString();
    TProgressForm progress(this);
    progress.setDisplayText(GetConstText(QStringLiteral("LANG_PUBLISH_FILE")));
    TPublishThread worker(request, source);
    progress.follow(worker);
    worker.start();
    // A worker that gave up has said why before the window closed; a stop of the user's has not.
    const bool stoppedByUser = progress.execute() != TBaseForm::mrOk && worker.errorString().isEmpty();
    if (stoppedByUser)
        worker.stop();
    // The worker is a local object that works with request and source, so it must have ended
    // before this method returns, even after a stop.
    runToEnd(worker);
    if (!worker.succeeded()) {
        if (!stoppedByUser)
            warn("LANG_PUBLISH_ERROR", worker.errorString());
        return QString();
    }
    // cleanPath() removes doubled slashes: folder "C:/Out/" with name "Book" gives "C:/Out/Book".
    const QString output = QDir::cleanPath(request.outputFolder + u'/' + request.outputName);
    AddRecentFile(paths::userPath(paths::UserPath::RecentOutputs), output);
    if (request.format == PublishFormat::Html) {
        // The bookcase shows the publication by its picture beside the book (a batch: the folder).
        TCatalogXmlItem* entry = m_catalogue->AddEntry();
        entry->Sort = QStringLiteral("published");
        entry->Catalog = category();
        entry->Text = QString();
        entry->Path = output + u'/';
        // A single book "Book" in "C:/Out/Book" gets the picture "C:/Out/Book/Book.jpg"; a batch
        // gets the folder "C:/Out/Book/".
        entry->ImagePath = request.batch ? output + u'/' : output + u'/' + request.outputName + QStringLiteral(".jpg");
        m_catalogue->Close();
        refreshBookcase();
    }
    refreshRecentLists();
    if (choice.upload)
        TFTPForm::Upload(m_ftpLogin, output, choice.deleteAfterUpload, this);
    else
        ShowInExplorer(output, false);
    return output + u'/';
}

void TMainForm::closeProject()
{
    if (!askToSave())
        return;
    showWelcomePage();
    closeProjectNow();
    refreshCategoryBox();
}

// Looks for something to play in a fixed order: a movie named like the entry's picture, then a
// project file, then book.swf in the same folder. Only the project needs loading, so only that
// case asks to save and closes the open project. If none of them exists, nothing happens.
void TMainForm::demoView()
{
    TQelBookcase* bookcase = m_welcome->bookcase();
    if (!welcomeShowing() || m_welcome->demoShowing() || bookcase->SelectedIndex() < 0) {
        warn("LANG_NOBOOK_SELECT");
        return;
    }
    const QFileInfo entry(bookcase->ItemPicture(bookcase->SelectedIndex()));
    const QString folder = entry.path() + u'/';
    const QString movie = folder + entry.completeBaseName() + QStringLiteral(".swf");
    const QString projectFile = ProjectLifecycle::ProjectFileFor(entry.filePath());
    if (QFileInfo(movie).isFile()) {
        showDemoMovie(movie);
    } else if (QFileInfo(projectFile).isFile()) {
        if (!askToSave())
            return;
        closeProjectNow();
        // While this is set, openProject() loads for viewing and the worker's signals leave the
        // design page alone. It is cleared right after the call, whatever the result, so that the
        // next project opens for editing.
        m_demoLoading = true;
        const bool opened = openProject(projectFile);
        m_demoLoading = false;
        if (opened) {
            project()->SetModified(false); // viewing changes nothing, whatever the book's rebuild marked
            showDemoMovie(paths::workPath(paths::WorkPath::BookSwf, true));
        }
    } else if (QFileInfo(folder + QStringLiteral("book.swf")).isFile()) {
        showDemoMovie(folder + QStringLiteral("book.swf"));
    }
}

void TMainForm::showDemoMovie(const QString& movie)
{
    if (!m_demoMovie) {
        // Created on first use and then kept for later demos; the destructor deletes it.
        m_demoMovie = new WebMovieHost(m_welcome->demoHost());
        m_demoMovie->setObjectName(QStringLiteral("swf_view"));
    }
    m_welcome->showDemo(QDir::toNativeSeparators(QFileInfo(movie).path()), m_demoMovie);
    m_demoMovie->SetMovie(movie);
}

void TMainForm::backFromDemo()
{
    m_welcome->showBookcase();
    // The movie is unloaded before the project is closed, because it may be playing from that
    // project's working folder.
    if (m_demoMovie)
        m_demoMovie->SetMovie(TShockwaveFlashEx::NoMovie());
    closeProjectNow();
    refreshBookcase();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Cancel in the question keeps the window open: the event is ignored and nothing has been
    // closed yet.
    if (project() && project()->Modified() && !askToSave()) {
        event->ignore();
        return;
    }
    if (m_catalogue)
        m_catalogue->Close();
    closeProjectNow();
    event->accept();
}

// ---- the project manager ------------------------------------------------------------------

QString TMainForm::category() const { return m_welcome->categoryBox()->currentText(); }

// Rebuilds the shelf from the catalogue for the current kind and category. Shelf items carry no
// text, so the caption is looked up in the entries by picture path; an item without a match gets
// an empty one. Clearing drops the old items, so callers that need the selected one read it first.
void TMainForm::refreshBookcase()
{
    TQelBookcase* bookcase = m_welcome->bookcase();
    bookcase->Clear();
    for (const CatalogShelfItem& item : m_catalogue->Show(m_viewKind, category())) {
        QString caption;
        for (int i = 0; i < m_catalogue->Count(); ++i)
            if (m_catalogue->Entry(i)->ImagePath() == item.imagePath)
                caption = m_catalogue->Entry(i)->Text();
        bookcase->AddItem(item.imagePath, item.id, caption);
    }
    m_welcome->updatePaging();
}

void TMainForm::refreshRecentLists()
{
    const QString projects = paths::userPath(paths::UserPath::RecentProjects);
    // The project list is pruned before it is read, so that the menu and the welcome page get the
    // shortened list. The outputs are read as they are.
    if (QFileInfo::exists(projects))
        PruneRecentFile(projects);
    const auto recentProjects = readRecentList(projects);
    const auto recentOutputs = readRecentList(paths::userPath(paths::UserPath::RecentOutputs));
    QList<ButtonListEntry> buttons;
    for (const auto& [text, path] : recentProjects)
        buttons.append({text, path});
    m_welcome->setRecentProjects(buttons);
    setRecentMenus(recentProjects, recentOutputs);
}

void TMainForm::refreshTutorials() { m_tutorials->refresh(m_vendor.tutorials); }

void TMainForm::showBookPopup(int index, const QPoint& at)
{
    if (index < 0)
        return;
    // The book is selected first, because both actions work on the bookcase's selection and not on
    // index.
    m_welcome->bookcase()->SetSelectedIndex(index);
    QMenu popup(this);
    popup.setObjectName(QStringLiteral("pb_menu"));
    QAction* edit = popup.addAction(menuText("MENU_PB_EDIT", "Edit"));
    edit->setObjectName(QStringLiteral("pb_edit"));
    // Published books have no project to edit.
    edit->setEnabled(m_viewKind.compare(TCatalogXml::ProjectSort, Qt::CaseInsensitive) == 0);
    connect(edit, &QAction::triggered, this, &TMainForm::openFromBookcase);
    QAction* remove = popup.addAction(menuText("MENU_PB_DEL", "Delete"));
    remove->setObjectName(QStringLiteral("pb_del"));
    connect(remove, &QAction::triggered, this, &TMainForm::deleteSelectedProject);
    popup.exec(at);
}

void TMainForm::deleteSelectedProject()
{
    TQelBookcase* bookcase = m_welcome->bookcase();
    if (m_welcome->demoShowing() || bookcase->SelectedIndex() < 0)
        return;
    const int index = bookcase->SelectedIndex();
    // The catalogue calls back with its question, and only OK counts as consent.
    m_catalogue->DeleteProject(bookcase->ItemPicture(index), [this](const QString& question) {
        return QMessageBox::question(this, kProductCaption, question, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    });
    bookcase->DeleteItem(index);
    // The shelf is filled again from the catalogue, so a book that is still in it after a refusal
    // reappears.
    refreshBookcase();
    refreshRecentLists();
}

void TMainForm::deleteAllProjects()
{
    if (m_welcome->demoShowing() || m_catalogue->Count() == 0)
        return;
    // Covers the kind and category on show. No and Cancel both answer the catalogue's question
    // with false.
    m_catalogue->ClearProjects(m_viewKind, category(), [this](const QString& question) {
        return QMessageBox::warning(this, kProductCaption, question,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) == QMessageBox::Yes;
    });
    refreshBookcase();
    refreshRecentLists();
}

void TMainForm::addCategory()
{
    QComboBox* box = m_welcome->categoryBox();
    QStringList categories;
    for (int i = 0; i < box->count(); ++i)
        categories << box->itemText(i);
    // The list given to the dialog is the one that goes back into the box and into the catalogue
    // after OK; on cancel the box is left as it was.
    TAddCataForm dialog(categories, this);
    if (dialog.exec() != TBaseForm::mrOk)
        return;
    box->blockSignals(true);
    box->clear();
    box->addItems(categories);
    box->blockSignals(false);
    box->setCurrentIndex(std::max(0, box->findText(QStringLiteral("All"), Qt::MatchFixedString)));
    m_catalogue->SaveCategories(categories);
    refreshBookcase();
}

void TMainForm::deleteCategory()
{
    QComboBox* box = m_welcome->categoryBox();
    // "All" cannot be deleted: it is the choice that the window and addCategory() fall back to.
    if (box->currentText().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        QMessageBox::warning(this, kProductCaption, GetConstText(QStringLiteral("LANG_CATADEL_ERROR")));
        return;
    }
    if (QMessageBox::question(this, kProductCaption, GetConstText(QStringLiteral("LANG_DELETE_CATA")),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The box serves as the list here: the entry is removed from it first, and what remains is
    // read back and saved.
    box->removeItem(box->currentIndex());
    box->setCurrentIndex(0);
    QStringList categories;
    for (int i = 0; i < box->count(); ++i)
        categories << box->itemText(i);
    m_catalogue->SaveCategories(categories);
    refreshBookcase();
}

void TMainForm::setRecentMenus(const QList<std::pair<QString, QString>>& projects,
                               const QList<std::pair<QString, QString>>& outputs)
{
    const auto fill = [](QMenu* menu, const QList<std::pair<QString, QString>>& entries, const char* prefix) {
        menu->clear();
        // At most five entries are shown: of seven the first five appear, named mi_r_0 to mi_r_4
        // in the project menu; of three all appear.
        for (int i = 0; i < std::min<int>(5, static_cast<int>(entries.size())); ++i) {
            QAction* a = menu->addAction(entries[i].first);
            a->setObjectName(QLatin1String(prefix) + QString::number(i));
            a->setToolTip(entries[i].second);
            // The path travels in the action's data, where the connections made in buildMenus()
            // read it.
            a->setData(entries[i].second);
        }
        // An empty list disables the submenu, so that it does not open without entries.
        menu->setEnabled(!entries.isEmpty());
    };
    fill(m_recentProjects, projects, "mi_r_");
    fill(m_recentOutputs, outputs, "mi_p_");
}

} // namespace leafline
