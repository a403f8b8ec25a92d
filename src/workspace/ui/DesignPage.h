#pragma once
// The design page: the tool bar, the settings tabs on the left, the live preview in the
// middle, the pages, bookmarks and contents on the right.
#include "workspace/ui/PageThumbList.h"

#include <QWidget>

class QPushButton;
class QTabWidget;
class QMenu;

namespace leafline {

class DesignPage : public QWidget {
    Q_OBJECT
public:
    explicit DesignPage(QWidget* parent = nullptr);

    // The four tabs of the settings side, in their order.
    enum class SettingsTab {
        Template = 0,
        Settings = 1,
        Languages = 2,
        Layout = 3
    };
    // Puts a panel in place of a tab's placeholder; the tab keeps its caption.
    void setSettingsTab(SettingsTab tab, QWidget* content);
    // Puts a panel in place of the right-hand side (pages, bookmarks, contents). The panel may
    // take the page list into itself.
    void setPagesPanel(QWidget* panel);

    QTabWidget* settingsTabs() const { return m_settings; }
    // What the right-hand side shows: the pages, bookmarks and contents.
    QWidget* pagesPanel() const { return m_pagesPanel; }
    PageThumbList* pageList() const { return m_pages; }
    // The live preview goes here.
    void setPreview(QWidget* preview);
    QMenu* publishMenu() const { return m_publishMenu; }

    void clearPages();
    void addPageThumbnail(const QString& picture);
    int selectedPage() const;
    void selectPage(int index);
    void showStart(); // "Template" and "Pages" tabs

signals:
    void newClicked();
    void openClicked();
    void saveClicked();
    void publishClicked();
    void closeProjectClicked();
    void editPageClicked();
    void previewClicked();
    void pageActivated(int index);
    // showStart() was called: the right-hand side shows its pages again.
    void startShown();

private:
    QWidget* buildToolBar();

    QTabWidget* m_settings;
    QTabWidget* m_pageTabs;
    PageThumbList* m_pages;
    QWidget* m_pagesPanel;
    QWidget* m_previewArea;
    QWidget* m_pagesSide;
    QMenu* m_publishMenu;
};

} // namespace leafline
