/*
 * Delivers messages to targets by number, within a thread or across threads. Each MessageTarget
 * enters itself in a shared registry; post and send look it up there and either call handleMessage
 * directly or queue an event to the target's Mailbox. A queued message is handled in the thread
 * the mailbox belongs to, which therefore needs a running event loop.
 */
#include "foundation/MessageBus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <atomic>

namespace leafline {
namespace {

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Carries one message through the target's event queue. Releasing the semaphore in the
// destructor also frees a waiting sender when the event is dropped with its target.
class MessageEvent : public QEvent {
public:
    MessageEvent(TaskMessage m, QSemaphore* done)
        : QEvent(kMessageEvent), message(std::move(m)), m_done(done) {}
    ~MessageEvent() override
    {
        if (m_done)
            m_done->release();
    }
    TaskMessage message;

private:
    // Null for posted messages; for sent ones it lives on the stack of the waiting sender.
    QSemaphore* m_done;
};

class Mailbox : public QObject {
public:
    explicit Mailbox(MessageTarget* owner) : m_owner(owner) {}
    bool event(QEvent* e) override
    {
        if (e->type() != kMessageEvent)
            return QObject::event(e);
        m_owner->handleMessage(static_cast<MessageEvent*>(e)->message);
        return true;
    }

private:
    MessageTarget* m_owner;
};

// The mutex guards targets; next is atomic and is used outside it. Numbering starts at 1.
struct Registry {
    QMutex mutex;
    QHash<MessageTargetId, MessageTarget*> targets;
    std::atomic<MessageTargetId> next{1};
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

MessageTarget::MessageTarget(Delivery delivery)
    : m_delivery(delivery)
{
    Registry& r = registry();
    m_id = r.next.fetch_add(1);
    if (m_delivery == Delivery::Queued)
        m_mailbox = std::make_unique<Mailbox>(this);
    // Registered after the mailbox is made, so another thread that finds a queued target also
    // finds its mailbox.
    QMutexLocker lock(&r.mutex);
    r.targets.insert(m_id, this);
}

MessageTarget::~MessageTarget() { detachFromBus(); }

void MessageTarget::detachFromBus()
{
    Registry& r = registry();
    {
        // Leaving the registry comes first, so no new message can reach the mailbox while it is
        // dropped. Calling this a second time changes nothing.
        QMutexLocker lock(&r.mutex);
        r.targets.remove(m_id);
    }
    // Dropping the mailbox drops its pending events, which frees waiting senders.
    m_mailbox.reset();
}

bool MessageBus::exists(MessageTargetId target)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.targets.contains(target);
}

bool MessageBus::post(MessageTargetId target, int id, qint64 wParam, qint64 lParam, const QVariant& payload)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    MessageTarget* t = r.targets.value(target);
    if (!t)
        return false;
    TaskMessage m{id, wParam, lParam, payload};
    if (t->m_delivery == MessageTarget::Delivery::Direct) {
        // The mutex is not recursive, so it is released before the handler, which may use the bus
        // itself.
        lock.unlock();
        t->handleMessage(m);
        return true;
    }
    // Posted while still locked: detachFromBus in another thread cannot drop the mailbox between
    // lookup and posting.
    QCoreApplication::postEvent(t->m_mailbox.get(), new MessageEvent(std::move(m), nullptr));
    return true;
}

bool MessageBus::send(MessageTargetId target, int id, qint64 wParam, qint64 lParam, const QVariant& payload)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    MessageTarget* t = r.targets.value(target);
    if (!t)
        return false;
    TaskMessage m{id, wParam, lParam, payload};
    // A sender in the mailbox's own thread would wait for an event loop that it is blocking, so it
    // calls the handler directly.
    if (t->m_delivery == MessageTarget::Delivery::Direct
        || t->m_mailbox->thread() == QThread::currentThread()) {
        lock.unlock();
        t->handleMessage(m);
        return true;
    }
    QSemaphore done;
    QCoreApplication::postEvent(t->m_mailbox.get(), new MessageEvent(std::move(m), &done));
    lock.unlock();
    // Waits unlocked, since the handler or detachFromBus may need the mutex. The wait also ends
    // when the event is dropped, so true does not prove that the message was handled.
    done.acquire();
    return true;
}

} // namespace leafline
