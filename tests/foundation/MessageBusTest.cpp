/*
 * Checks in which order and on which thread messages reach a target, and what happens once the
 * target is gone. CountingWorker reports from its own thread to a Recorder, whose handler runs
 * when pumpUntil processes events on the test's thread. A Direct target handles the message on the
 * sender's thread instead, with no event loop involved.
 */
#include "foundation/MessageBus.h"
#include "foundation/Worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

class Recorder : public MessageTarget {
public:
    using MessageTarget::MessageTarget;
    // Detaching belongs in this destructor: once the base destructor runs, the lists, the mutex
    // and this handleMessage no longer exist, and a late message would reach a half-destroyed
    // object.
    ~Recorder() override { detachFromBus(); }
    void handleMessage(const TaskMessage& m) override
    {
        QMutexLocker lock(&mutex);
        ids << m.id;
        // Only messages with a payload add a text, so texts is usually shorter than ids and the
        // two do not match by index.
        if (m.payload.isValid())
            texts << m.payload.toString();
        handledOn = QThread::currentThread();
    }
    QList<int> ids;
    QStringList texts;
    QThread* handledOn = nullptr;
    QMutex mutex;
};

// Gives up after five seconds without failing; the expectations that follow report what is
// missing.
void pumpUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class CountingWorker : public TaskWorker {
public:
    using TaskWorker::TaskWorker;
    // run() writes stopSeen, a member of this class, so the thread must have ended before the
    // members are destroyed.
    ~CountingWorker() override { requestStop(); wait(); }
    bool stopSeen = false;

protected:
    void run() override
    {
        reportBegin();
        for (int i = 1; i <= 3; ++i)
            reportProgress(i, 3);
        reportText(QStringLiteral("working"));
        // Stays busy until asked to stop, so the test can see the text first and the cancellation
        // is certain to come last.
        while (!stopRequested())
            QThread::msleep(5);
        stopSeen = true;
        reportCancelled();
    }
};

} // namespace

TEST(MessageBus, PostedAndSentMessagesKeepTheirOrderOnTheTargetThread)
{
    Recorder target;
    CountingWorker worker(target.targetId(), NoTarget);
    worker.start();
    pumpUntil([&] { QMutexLocker l(&target.mutex); return target.texts.size() == 1; });
    worker.requestStop();
    pumpUntil([&] { QMutexLocker l(&target.mutex); return target.ids.contains(WM_TASK_CANCELLED); });
    // stopSeen is a plain bool, so it is read only after the thread has ended.
    worker.wait();
    EXPECT_EQ(target.ids, (QList<int>{WM_TASK_BEGIN, WM_TASK_PROGRESS, WM_TASK_PROGRESS, WM_TASK_PROGRESS,
                                      WM_TASK_TEXT, WM_TASK_CANCELLED}));
    EXPECT_EQ(target.texts, QStringList{QStringLiteral("working")});
    EXPECT_EQ(target.handledOn, QThread::currentThread());
    EXPECT_TRUE(worker.stopSeen);
}

TEST(MessageBus, MessagesToAGoneTargetAreDroppedAndFreeTheSender)
{
    auto target = std::make_unique<Recorder>();
    const MessageTargetId id = target->targetId();
    std::atomic<bool> sendReturned{false};
    std::thread sender([&] {
        MessageBus::send(id, WM_TASK_TEXT, 0, 0, QStringLiteral("never shown"));
        sendReturned = true;
    });
    // Gives the sender time to get into send(). This thread processes no events meanwhile, so the
    // message cannot be handled and the sender keeps waiting.
    QThread::msleep(50);
    target.reset(); // destroyed while the sender waits
    // Would hang if destroying the target did not release the waiting sender.
    sender.join();
    EXPECT_TRUE(sendReturned);
    EXPECT_FALSE(MessageBus::exists(id));
    EXPECT_FALSE(MessageBus::post(id, WM_TASK_DONE));
}

TEST(MessageBus, DirectTargetsHandleOnTheSendersThread)
{
    Recorder target(MessageTarget::Delivery::Direct);
    std::thread([&] { MessageBus::post(target.targetId(), WM_TASK_DONE); }).join();
    EXPECT_EQ(target.ids, QList<int>{WM_TASK_DONE});
    EXPECT_NE(target.handledOn, QThread::currentThread());
}
