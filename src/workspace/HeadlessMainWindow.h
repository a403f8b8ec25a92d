#pragma once
// The main window's part in a project's life when there is no window: it receives the
// workers' messages and runs the lifecycle steps they call for (the command line uses it).
#include "foundation/MessageBus.h"

#include <QStringList>

namespace leafline {

class ProjectLifecycle;

class HeadlessMainWindow : public MessageTarget {
public:
    explicit HeadlessMainWindow(ProjectLifecycle& lifecycle);
    ~HeadlessMainWindow() override;

    // WM_ADD_THUMBNAIL: remembered; WM_REFRESH_DESIGN_FILES: the working folder is completed;
    // WM_BOOK_REBUILT: the project is made ready (wParam: keep the layout).
    void handleMessage(const TaskMessage& message) override;

    const QStringList& thumbnails() const { return m_thumbnails; }
    bool ready() const { return m_ready; }

private:
    ProjectLifecycle& m_lifecycle;
    QStringList m_thumbnails;
    bool m_ready = false;
};

} // namespace leafline
