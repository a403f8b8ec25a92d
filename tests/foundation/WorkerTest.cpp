/*
 * Exercises the worker thread base class through a small worker that reports progress, asks a
 * question and then runs until it is stopped or told to end. Signals cross from the worker's
 * thread to receivers on the test's thread, where runToEnd delivers them while it waits. The
 * question is the exception to plain queueing: it blocks the worker until the receiver has
 * answered or is gone. The tests cover a stop during the run, a worker that ended before runToEnd,
 * and destruction while running.
 */
#include "foundation/Worker.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace leafline;

namespace {

// Reports, then works until it is stopped; succeeds only when told to end on its own.
class CountingWorker : public Worker {
    Q_OBJECT
public:
    // Stopping and joining has to happen here: run() uses members of this class, which would
    // already be destroyed if the join were left to a base destructor.
    ~CountingWorker() override
    {
        stop();
        wait();
    }
    std::atomic<bool> endOnItsOwn{false};
    std::atomic<bool> stopSeen{false};
    // Asked on the worker's thread; the worker waits for the answer.
    QString answer;

signals:
    // The receiver writes through the pointer, and run() reads the answer right after the emit, so
    // the connection must be a blocking one.
    void question(QString* answer);

protected:
    void run() override
    {
        reportBegin();
        for (int i = 1; i <= 3; ++i)
            reportProgress(i, 3);
        emit question(&answer);
        reportText(QStringLiteral("answered ") + answer);
        while (!endOnItsOwn && !stopRequested())
            QThread::msleep(5);
        // A stop request counts even when endOnItsOwn was set as well; the worker then fails with
        // "stopped".
        stopSeen = stopRequested();
        if (stopSeen)
            fail(QStringLiteral("stopped"));
        else
            succeed();
    }
};

} // namespace

TEST(Worker, SignalsArriveInOrderOnTheReceiversThreadAndAStopCheckEndsTheWorker)
{
    CountingWorker worker;
    QObject window; // a window on this thread
    QStringList seen;
    QThread* handledOn = nullptr;
    QObject::connect(&worker, &Worker::begun, &window, [&] { seen << "begun"; });
    QObject::connect(&worker, &Worker::progress, &window,
                     [&](qint64 done, qint64 total) { seen << QStringLiteral("%1/%2").arg(done).arg(total); });
    // The worker sleeps until this thread has run the handler, so the thread must process events,
    // which runToEnd does.
    QObject::connect(
        &worker, &CountingWorker::question, &window, [&](QString* answer) { *answer = QStringLiteral("yes"); },
        Qt::BlockingQueuedConnection);
    QObject::connect(&worker, &Worker::textChanged, &window, [&](const QString& text) {
        seen << text;
        handledOn = QThread::currentThread();
    });
    QObject::connect(&worker, &Worker::finished, &window, [&] { seen << "finished"; });

    int checks = 0;
    // The counter moves only once the answer text has arrived: the first such check gives 1 > 1
    // and lets the worker go on, the second gives 2 > 1 and stops it.
    const bool stopped =
        runToEnd(worker, [&] { return !seen.isEmpty() && seen.last() == "answered yes" && ++checks > 1; });

    EXPECT_TRUE(stopped);
    EXPECT_TRUE(worker.stopSeen);
    EXPECT_EQ(seen, QStringList({"begun", "1/3", "2/3", "3/3", "answered yes", "finished"}));
    EXPECT_EQ(handledOn, QThread::currentThread());
    EXPECT_TRUE(worker.isFinished());
    EXPECT_FALSE(worker.succeeded());
    EXPECT_EQ(worker.errorString(), QStringLiteral("stopped"));
}

TEST(Worker, AWorkerThatEndedBeforeTheRunStillHasItsSignalsDelivered)
{
    CountingWorker worker;
    worker.endOnItsOwn = true;
    QObject window;
    QSignalSpy finished(&worker, &Worker::finished);
    int delivered = 0;
    QObject::connect(&worker, &Worker::progress, &window, [&] { ++delivered; });
    worker.start();
    worker.wait(); // ended; its signals wait in this thread's queue
    EXPECT_EQ(delivered, 0);
    // The check would ask for a stop at once, yet the result is false because the worker had
    // already ended; the queued progress signals are still delivered.
    EXPECT_FALSE(runToEnd(worker, [] { return true; })); // nothing left to stop
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(worker.succeeded());
    EXPECT_TRUE(worker.errorString().isEmpty());
}

TEST(Worker, AQuestionWhoseReceiverGoesAwayFreesTheWorkerAndDestroyingAWorkerStopsIt)
{
    auto window = std::make_unique<QObject>();
    auto worker = std::make_unique<CountingWorker>();
    // The spy is connected before the blocking receiver, so it records the signal before the
    // worker goes to sleep.
    QSignalSpy asked(worker.get(), &CountingWorker::question);
    QObject::connect(
        worker.get(), &CountingWorker::question, window.get(),
        [](QString* answer) { *answer = QStringLiteral("never"); }, Qt::BlockingQueuedConnection);
    worker->start();
    // Waits at most 500 x 5 ms, about 2.5 seconds. Sleeping processes no events, which keeps the
    // question unanswered.
    for (int i = 0; i < 500 && asked.isEmpty(); ++i)
        QThread::msleep(5);
    ASSERT_EQ(asked.size(), 1); // waiting for an answer nobody delivers here
    window.reset();             // the receiver goes: the question is dropped unanswered
    QPointer<CountingWorker> watched(worker.get());
    worker.reset(); // running: asked to stop and joined
    EXPECT_TRUE(watched.isNull());
}

#include "WorkerTest.moc"
