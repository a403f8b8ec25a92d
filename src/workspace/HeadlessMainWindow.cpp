/*
 * Turns worker messages into direct calls on the project lifecycle; it remembers thumbnail
 * payloads in order of arrival, raises the ready flag once ProjectReady has returned, and ignores
 * messages with other ids.
 */
#include "workspace/HeadlessMainWindow.h"
#include "workspace/ProjectLifecycle.h"

namespace leafline {

HeadlessMainWindow::HeadlessMainWindow(ProjectLifecycle& lifecycle) : m_lifecycle(lifecycle) {}

HeadlessMainWindow::~HeadlessMainWindow() { detachFromBus(); }

void HeadlessMainWindow::handleMessage(const TaskMessage& message)
{
    switch (message.id) {
    case WM_ADD_THUMBNAIL:
        m_thumbnails << message.payload.toString();
        break;
    case WM_REFRESH_DESIGN_FILES:
        m_lifecycle.CompleteWorkingFolder();
        break;
    case WM_BOOK_REBUILT:
        m_lifecycle.ProjectReady(message.wParam != 0);
        m_ready = true;
        break;
    default:
        break;
    }
}

} // namespace leafline
