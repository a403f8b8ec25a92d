#pragma once
// The welcome page: start buttons, recent projects, tutorials, and the project manager's
// bookcase with its categories, paging and the demo view.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace leafline {

class TQelBookcase;

struct ButtonListEntry {
    QString text;
    QString path;
};

class WelcomePage : public QWidget {
    Q_OBJECT
public:
    explicit WelcomePage(QWidget* parent = nullptr);

    TQelBookcase* bookcase() const { return m_bookcase; }
    QComboBox* categoryBox() const { return m_category; }
    QWidget* demoHost() const { return m_demoHost; }
    // The template downloads: shown when a resource list address is set; the counter shows
    // how many resources the list offers (hidden when none).
    void setDownloadsOffered(bool offered);
    void setResourceCount(bool visible, int count);

    // Rebuilds the recent-projects panel (at most five buttons) and the tutorials panel (six).
    void setRecentProjects(const QList<ButtonListEntry>& entries);
    void setTutorials(const QList<ButtonListEntry>& entries);
    // Paging controls are visible only while the bookcase holds items.
    void updatePaging();
    // The demo view replaces the bookcase until "Back".
    void showDemo(const QString& folder, QWidget* movieView);
    void showBookcase();
    bool demoShowing() const;

signals:
    void newProjectClicked();
    void demoClicked();
    void openFileClicked();
    void batchPublishClicked();
    void downloadsClicked();
    void recentProjectClicked(const QString& path);
    void tutorialClicked(const QString& address);
    void refreshTutorialsClicked();
    void deleteClicked();
    void deleteAllClicked();
    void newFromSelectedClicked();
    void editClicked();
    void previewClicked();
    void backFromDemoClicked();
    void addCategoryClicked();
    void deleteCategoryClicked();
    void categoryChanged(const QString& category);
    void viewKindChanged(const QString& kind);

private:
    QWidget* buildBanner();
    QWidget* buildStartColumn();
    QWidget* buildProjectManager();
    void rebuildButtonList(QVBoxLayout* panel, const QList<ButtonListEntry>& entries, int limit,
                           const std::function<void(const QString&)>& onClick);

    TQelBookcase* m_bookcase;
    QComboBox* m_category;
    QPushButton* m_categoryButton;
    QVBoxLayout* m_recent;
    QVBoxLayout* m_tutorials;
    QWidget* m_paging;
    QLineEdit* m_pageBox;
    QStackedWidget* m_managerStack;
    QWidget* m_demoHost;
    QLineEdit* m_demoAddress;
    QPushButton* m_downloads;
    QPushButton* m_resourceCount;
};

} // namespace leafline
