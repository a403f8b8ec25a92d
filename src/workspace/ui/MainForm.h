#pragma once
// The main window of the desktop program: the welcome page and the design page, the
// menus, and the user operations of a project's life.
#include <QMainWindow>
#include <memory>

class QMenu;
class QStackedWidget;

namespace leafline {

class DesignPage;
class TCatalogXml;
class WelcomePage;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    WelcomePage* welcomePage() const { return m_welcome; }
    DesignPage* designPage() const { return m_design; }
    bool welcomeShowing() const;
    void showWelcomePage();
    void showDesignPage();

    // A later start of the program handed its command line over (identifier 1688).
    // The window takes no action on it beyond noting it in the log.
    void commandLineHandedOver(int identifier, const QString& text);

    // Rebuilds the "Recent Projects" and "Recent Outputs" submenus (five items each).
    void setRecentMenus(const QList<std::pair<QString, QString>>& projects,
                        const QList<std::pair<QString, QString>>& outputs);

    // The project manager.
    TCatalogXml& catalogue() const { return *m_catalogue; }
    QString viewKind() const { return m_viewKind; }
    QString category() const;
    void refreshBookcase();
    void refreshRecentLists();
    void deleteSelectedProject();
    void deleteAllProjects();
    void addCategory();
    void deleteCategory();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectWelcomePage();
    void buildMenus();
    void setMaximizable(bool on);
    void showAbout();

    QStackedWidget* m_pages;
    WelcomePage* m_welcome;
    DesignPage* m_design;
    QMenu* m_recentProjects = nullptr;
    QMenu* m_recentOutputs = nullptr;
    QSize m_rememberedSize;
    std::unique_ptr<TCatalogXml> m_catalogue;
    QString m_viewKind = QStringLiteral("project");
};

} // namespace leafline
