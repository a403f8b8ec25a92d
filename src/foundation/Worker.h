#pragma once
// Base of every long task. A worker runs `run()` on its own thread, reports to the
// progress window and the main window through the message bus, and is owned by whoever
// started it: destroying it asks it to stop and joins the thread.
#include "foundation/MessageBus.h"

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace leafline {

// Shared with the converter processes a worker starts, so that a stop reaches them.
class StopToken {
public:
    bool stopRequested() const { return m_flag->load(); }
    void requestStop() const { m_flag->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag = std::make_shared<std::atomic<bool>>(false);
};

class TaskWorker {
public:
    TaskWorker(MessageTargetId progressWindow, MessageTargetId mainWindow);
    virtual ~TaskWorker();
    TaskWorker(const TaskWorker&) = delete;
    TaskWorker& operator=(const TaskWorker&) = delete;

    void start();
    // Asks the task to end; the worker notices at its next check and ends as its task says.
    void requestStop();
    bool stopRequested() const { return m_stop.stopRequested(); }
    const StopToken& stopToken() const { return m_stop; }
    // Blocks until run() has returned.
    void wait();
    bool isRunning() const { return m_running.load(); }
    bool finished() const { return m_finished.load(); }

protected:
    virtual void run() = 0;

    MessageTargetId progressWindow() const { return m_progress; }
    MessageTargetId mainWindow() const { return m_main; }

    void reportBegin();
    void reportProgress(qint64 done, qint64 total);
    void reportProgressHalf2(qint64 done, qint64 total);
    void reportText(const QString& text); // sent: returns once the window shows it
    void reportDone();
    void reportCancelled();

private:
    MessageTargetId m_progress;
    MessageTargetId m_main;
    StopToken m_stop;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_finished{false};
};

} // namespace leafline
