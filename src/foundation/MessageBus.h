#pragma once
// The task records a peer outside the process reports with (the video converter program
// tells the progress window over its local socket how far it got). The numbers are those of
// the window messages the records stand for. Workers inside the program report through the
// signals of Worker instead.
#include <QVariant>
#include <QtGlobal>

namespace leafline {

enum MessageId : int {
    WM_TASK_BEGIN = 2025,
    WM_TASK_PROGRESS = 2026,
    WM_TASK_DONE = 2027,
    WM_TASK_CANCELLED = 2028,
    WM_TASK_PROGRESS_HALF2 = 2029,
    WM_TASK_TEXT = 3036,
    WM_CLOSE_VIDEO_TOOL = 5026,
    WM_COPYDATA = 74,
};

// The local socket the video converter program listens on (the window class of its main window).
constexpr char VideoToolServerName[] = "LeaflineSwfToVideo";

struct TaskMessage {
    int id = 0;
    qint64 wParam = 0;
    qint64 lParam = 0;
    QVariant payload; // what the window messages carried by address: texts, records ...
};

} // namespace leafline
