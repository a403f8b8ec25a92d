#pragma once
// Messages between workers and the windows (or other receivers) that follow them.
//
// A receiver is a MessageTarget with a numeric id. Workers address targets by id, so a
// message to a target that no longer exists is dropped without effect. Messages to one
// target are handled in the order they were posted or sent, on the thread that created
// the target (through its Qt event queue). `send` waits until the receiver has handled
// the message, so the payload may refer to data the sender owns.
#include <QVariant>
#include <QtGlobal>
#include <memory>

class QObject;

namespace leafline {

enum MessageId : int {
    WM_TASK_BEGIN = 2025,
    WM_TASK_PROGRESS = 2026,
    WM_TASK_DONE = 2027,
    WM_TASK_CANCELLED = 2028,
    WM_TASK_PROGRESS_HALF2 = 2029,
    WM_NEED_PDF_PASSWORD = 2035,
    WM_BOOK_REBUILT = 2044,
    WM_PRINT_PROGRESS = 3025,
    WM_PRINT_DONE = 3026,
    WM_ADD_THUMBNAIL = 3034,
    WM_DOWNLOAD_STATE = 3035,
    WM_TASK_TEXT = 3036,
    WM_PASSWORD_REFUSED = 4025,
    WM_PAGE_SIZES_READY = 4026,
    WM_PAGE_COUNT_READY = 4027,
    WM_REFRESH_DESIGN_FILES = 4028,
    WM_CLOSE_VIDEO_TOOL = 5026,
    WM_COPYDATA = 74,
};

struct TaskMessage {
    int id = 0;
    qint64 wParam = 0;
    qint64 lParam = 0;
    QVariant payload; // what the window messages carried by address: texts, lists ...
};

using MessageTargetId = quint64;
constexpr MessageTargetId NoTarget = 0;

class MessageTarget {
public:
    enum class Delivery {
        Queued, // on the target's own thread, through its event queue
        Direct, // on the sender's thread at once (thread-safe receivers only: recorders, tests)
    };
    explicit MessageTarget(Delivery delivery = Delivery::Queued);
    virtual ~MessageTarget();
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    MessageTargetId targetId() const { return m_id; }

    // Receives a message. Called on the target's thread (or the sender's, for Direct).
    virtual void handleMessage(const TaskMessage& message) = 0;

protected:
    // Stops delivery early (a derived destructor calls this before its members go away).
    void detachFromBus();

private:
    friend class MessageBus;
    MessageTargetId m_id = NoTarget;
    Delivery m_delivery;
    std::unique_ptr<QObject> m_mailbox;
};

class MessageBus {
public:
    // Asynchronous: queued for the target. False when the target does not exist.
    static bool post(MessageTargetId target, int id, qint64 wParam = 0, qint64 lParam = 0,
                     const QVariant& payload = {});
    // Synchronous: returns after the target has handled it (or was destroyed meanwhile).
    static bool send(MessageTargetId target, int id, qint64 wParam = 0, qint64 lParam = 0,
                     const QVariant& payload = {});
    static bool exists(MessageTargetId target);
};

} // namespace leafline
