#pragma once
// The right-hand side of the design page: three toggle buttons choose between the page list
// (select, add, delete and drag pages), the bookmark list and the contents tree. Page edits
// change the book and rebuild it; bookmark and contents edits go to the running preview.
#include "workspace/ui/DesignPanel.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QSlider;
class QStackedWidget;
class QPushButton;

namespace leafline {

class BookWorker;
class BookmarkList;
class ContentsTree;
class DesignPage;
class PageThumbList;

class DesignRightPanel : public QWidget, public DesignPanel {
    Q_OBJECT
public:
    // Takes the design page's page list into itself. follow connects the main window to an
    // import that adds pages.
    DesignRightPanel(DesignPage& page, DesignContext& context, std::function<void(BookWorker&)> follow,
                     QWidget* parent = nullptr);

    void showProject(TProject& project) override;
    void commit(TProject& project) override;
    void clear() override;

    enum class Side {
        Pages = 0,
        Bookmarks = 1,
        Contents = 2
    };
    void showSide(Side side);
    Side side() const;

    PageThumbList* pageList() const { return m_list; }
    BookmarkList* bookmarks() const { return m_bookmarks; }
    ContentsTree* contents() const { return m_contents; }
    // 1 while a page may be deleted; a deletion sets it to 0 until the reloaded preview
    // reports the book loaded (the panel is enabled again).
    int deleteReady() const { return m_deleteReady; }

    // The page list's buttons.
    void addPages();
    void deleteSelectedPage();
    // A page dragged from source was dropped on the page at target.
    void dropPage(int source, int target);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildPagesSide();

    DesignPage& m_page;
    DesignContext& m_context;
    std::function<void(BookWorker&)> m_follow;
    TProject* m_project = nullptr;
    QButtonGroup* m_toggles;
    QStackedWidget* m_sides;
    PageThumbList* m_list;
    QSlider* m_zoom;
    QPushButton* m_add;
    QPushButton* m_delete;
    BookmarkList* m_bookmarks;
    ContentsTree* m_contents;
    int m_deleteReady = 1;
};

} // namespace leafline
