#pragma once
// The main window of the desktop program: the welcome page and the design page, the
// menus, and the user operations of a project's life. The steps that need no window are
// ProjectLifecycle's; this window asks the user, runs the long steps through the progress
// window and follows the workers' signals.
#include "flash/DesignHost.h"
#include "flash/FlashAdapter.h"
#include "online/OnlineSettings.h"
#include "publish/FtpClient.h"
#include "workspace/ProjectLifecycle.h"
#include "workspace/ui/DesignPanel.h"
#include "workspace/ui/VendorPages.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class QMenu;
class QStackedWidget;

namespace leafline {

class BookWorker;
class DesignPage;
class ResourceListCheck;
class DesignPanel;
struct PublishChoice;
struct PublishRequest;
class TCatalogXml;
class TProject;
class TutorialList;
class WebMovieHost;
class WelcomePage;

class TMainForm : public QMainWindow, public IDesignHost {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    WelcomePage* welcomePage() const { return m_welcome; }
    DesignPage* designPage() const { return m_design; }
    // The panels of the design page hear about shown, committed and closed projects.
    void addDesignPanel(DesignPanel* panel) { m_panels.push_back(panel); }
    DesignContext& designContext() { return m_designContext; }
    bool welcomeShowing() const;
    void showWelcomePage();
    void showDesignPage();

    // The open project, or nullptr.
    TProject* project() const { return m_life.project(); }
    // The live design preview (created with the first book shown), and whether it has
    // reported the loaded book ("de_complete") since it was last loaded.
    WebMovieHost* designMovie() const { return m_designMovie; }
    bool designComplete() const { return m_designComplete; }

    // A later start of the program handed its command line over (identifier 1688): the
    // window comes to the front and opens what it names, as openFromCommandLine.
    void commandLineHandedOver(int identifier, const QString& text);
    // Opens the first project file (.ll) the arguments name, or else makes a new project
    // from the first sources they name (what a file manager passes when a file is opened
    // with the program). Arguments that are no existing file are ignored.
    void openFromCommandLine(const QStringList& arguments);
    // Offers the project copies saved when the program last ended on an error: "Yes" opens
    // one as a new, unsaved project; a copy opened or declined is removed.
    void offerRecoveryCopies();

    // Rebuilds the "Recent Projects" and "Recent Outputs" submenus (five items each).
    void setRecentMenus(const QList<std::pair<QString, QString>>& projects,
                        const QList<std::pair<QString, QString>>& outputs);

    // ---- user operations -------------------------------------------------------------
    // New project: ask to save, a fresh project, the import dialog and the import. sources:
    // the documents to import, as the file chooser would give them (empty: it asks).
    void newProject(const QStringList& sources = {});
    // Open: with a path, that project file (".ll"); without, a file dialog. newFrom keeps the
    // file's settings but none of its pages, and forgets its name. True when it opened.
    bool openProject(const QString& path = QString(), bool newFrom = false);
    void openFromFile();
    void openRecent(const QString& path); // an item of "Recent Projects"
    void openFromBookcase();
    void newFromProject();
    void newFromSelected();
    // Save (saveAs: always through the save dialog). The file saved to, or empty.
    QString saveProject(bool saveAs = false);
    // Publish the open project through the publish dialog. The publication's folder, or empty.
    QString publish();
    // Preview: lets go of the design preview, commits the settings, shows the preview window
    // and loads the design preview again. The preview window's result, 0 when cancelled.
    int preview();
    // "Publish As Video": the publish dialog in video mode; the video's folder, or empty.
    QString publishVideo();
    // Batch publish: the publish dialog with its list of source documents, into a book with
    // the open project's settings (or a new project's). The publication's folder, or empty.
    QString batchPublish();
    void closeProject();
    // The demo view of the bookcase's selected book (its movie, its project or its published
    // folder) in place of the bookcase; "Back" returns to the bookcase.
    void demoView();
    void backFromDemo();
    WebMovieHost* demoMovie() const { return m_demoMovie; }
    // Ask to save: false when the user cancelled.
    bool askToSave();

    // The project manager.
    TCatalogXml& catalogue() const { return *m_catalogue; }
    QString viewKind() const { return m_viewKind; }
    QString category() const;
    void refreshBookcase();
    void refreshRecentLists();
    void refreshTutorials();
    void deleteSelectedProject();
    // The pop-up menu of a book of the bookcase: Edit, Delete.
    void showBookPopup(int index, const QPoint& at);
    void deleteAllProjects();
    void addCategory();
    void deleteCategory();

    // Follows a worker that builds the book: thumbnails, design files, the rebuilt book.
    // showBook false (pages added to the book shown): the rebuilt book refills the panels
    // only, the caller rebuilds and loads the preview once afterwards.
    void followBookWorker(const BookWorker& worker, bool showBook = true);
    void DesignMovieCompleted() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectWelcomePage();
    void connectDesignPage();
    void buildMenus();
    void setMaximizable(bool on);
    void showAbout();
    void warn(const char* key, const QString& detail = QString());
    // Closing without questions: views emptied, project and working folder gone.
    void closeProjectNow();
    void projectReady(bool keepLayout);
    void commitSettings();
    void reloadDesignPreview();
    // After pages were added, moved or deleted: the book's chapters shaped again, book.xml
    // and the search index written, the preview loaded again.
    void rebuildBook();
    void setDesignMovie(const QString& movie);
    void showDemoMovie(const QString& movie);
    void setDesignPanelsEnabled(bool on);
    void refreshCategoryBox();
    void openVendorPage(const QString& address);
    // Help.pdf of the installation folder in the desktop's viewer; a warning when it is missing.
    void openHelpFile();
    QString runPublication(const PublishRequest& request, const TProject& source, const PublishChoice& choice);

    QStackedWidget* m_pages;
    WelcomePage* m_welcome;
    DesignPage* m_design;
    QMenu* m_recentProjects = nullptr;
    QMenu* m_recentOutputs = nullptr;
    QSize m_rememberedSize;
    std::unique_ptr<TCatalogXml> m_catalogue;
    QString m_viewKind = QStringLiteral("project");
    ProjectLifecycle m_life;
    TFlashAdapter m_adapter;
    DesignContext m_designContext;
    std::vector<DesignPanel*> m_panels;
    WebMovieHost* m_designMovie = nullptr;
    WebMovieHost* m_demoMovie = nullptr;
    bool m_demoLoading = false; // a project is opened for the demo view, not for designing
    bool m_designComplete = false;
    bool m_hardPagesChanged = false;
    VendorPages m_vendor;
    // The FTP login of this run: kept in memory only, offered again at the next upload.
    FtpLogin m_ftpLogin;
    TutorialList* m_tutorials;
    OnlineSettings m_online;
    ResourceListCheck* m_resourceCheck = nullptr;
};

} // namespace leafline
