#pragma once
// Base of every long task. A worker runs `run()` on its own thread and is owned by whoever
// started it: destroying it asks it to stop and joins the thread.
//
// Every worker has the same surface: start(), stop(), succeeded(), errorString() and the
// `finished` signal, emitted once run() has returned. Progress and results reach windows as
// typed signals. They are emitted on the worker's thread, so a receiver on another thread gets
// them queued, in the order they were emitted; connect them with a receiver (or a context
// object), never to a bare function, or they run on the worker's thread.
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace leafline {

// Shared with the converter processes a worker starts, so that a stop reaches them.
class StopToken {
public:
    bool stopRequested() const { return m_flag->load(); }
    void stop() const { m_flag->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag = std::make_shared<std::atomic<bool>>(false);
};

class Worker : public QObject {
    Q_OBJECT
public:
    Worker();
    ~Worker() override;

    void start();
    // Asks the task to end; the worker notices at its next check and ends as its task says
    // (it does not succeed then). Returns at once; any thread may call it.
    virtual void stop();
    bool stopRequested() const { return m_stop.stopRequested(); }
    const StopToken& stopToken() const { return m_stop; }

    bool isStarted() const { return m_started.load(); }
    // run() has returned (`finished` is emitted right after).
    bool isFinished() const { return m_finished.load(); }
    // After the worker ended: true when the task was done completely.
    bool succeeded() const { return m_succeeded.load(); }
    // Why the task failed (empty after a success, and after a stop that gave no reason).
    QString errorString() const;

    // Blocks until run() has returned, delivering nothing: for a worker whose signals need no
    // answer from this thread (see runToEnd for the others).
    void wait();

signals:
    void begun();
    // done of total; nothing when total is 0.
    void progress(qint64 done, qint64 total);
    // The second half of the bar: 50 % plus half of done of total.
    void progressSecondHalf(qint64 done, qint64 total);
    // A new text for the progress window.
    void textChanged(const QString& text);
    void finished();

protected:
    virtual void run() = 0;

    void reportBegin() { emit begun(); }
    void reportProgress(qint64 done, qint64 total) { emit progress(done, total); }
    void reportProgressHalf2(qint64 done, qint64 total) { emit progressSecondHalf(done, total); }
    void reportText(const QString& text) { emit textChanged(text); }
    // The task is done completely.
    void succeed() { m_succeeded = true; }
    // The task failed with error (the first reason given is kept).
    void fail(const QString& error);

private:
    StopToken m_stop;
    std::thread m_thread;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_succeeded{false};
    mutable std::mutex m_errorMutex;
    QString m_error;
};

// A worker that builds the open project's book (imports, opening a project). A window follows
// it through the signals; without a window, the project lifecycle takes its results after the
// end (ProjectLifecycle::FinishBook).
class BookWorker : public Worker {
    Q_OBJECT
public:
    // Results, valid after the worker ended: the working folder needs the design files, and the
    // book was rebuilt (keepLayout: the book keeps its own layout).
    bool needsDesignFiles() const { return m_designFiles.load(); }
    bool rebuiltBook() const { return m_rebuilt.load(); }
    bool keepsLayout() const { return m_keepLayout.load(); }

signals:
    // A page's thumbnail picture, in page order.
    void thumbnailAdded(const QString& thumbnail);
    // The working folder needs the player files (ProjectLifecycle::CompleteWorkingFolder).
    void designFilesNeeded();
    // The book is complete (ProjectLifecycle::ProjectReady).
    void bookRebuilt(bool keepLayout);

protected:
    void reportThumbnail(const QString& thumbnail) { emit thumbnailAdded(thumbnail); }
    void reportDesignFilesNeeded();
    void reportBookRebuilt(bool keepLayout);

private:
    std::atomic<bool> m_designFiles{false};
    std::atomic<bool> m_rebuilt{false};
    std::atomic<bool> m_keepLayout{false};
};

// Polled while a worker runs: true asks it to stop (Ctrl+C on the command line).
using StopCheck = std::function<bool()>;

// Runs this thread's event loop until worker has ended (starting it when it has not started),
// so that everything it emitted towards this thread is delivered, including questions it waits
// for. The first time stop says so, the worker is asked to stop. True when stop asked.
bool runToEnd(Worker& worker, const StopCheck& stop = {});

} // namespace leafline
