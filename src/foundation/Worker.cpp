#include "foundation/Worker.h"
#include "foundation/Errors.h"
#include "foundation/QelLog.h"

namespace leafline {

TaskWorker::TaskWorker(MessageTargetId progressWindow, MessageTargetId mainWindow)
    : m_progress(progressWindow), m_main(mainWindow)
{
}

TaskWorker::~TaskWorker()
{
    // Derived classes must have stopped and joined already (their members are gone by now);
    // this is the safety net for the base.
    requestStop();
    wait();
}

void TaskWorker::start()
{
    m_running = true;
    m_thread = std::thread([this] {
        try {
            run();
        } catch (const LeaflineError& e) {
            LogMessage(QStringLiteral("[Worker]: Error: ") + e.message());
            reportCancelled();
        } catch (const std::exception& e) {
            LogMessage(QStringLiteral("[Worker]: Error: ") + QString::fromUtf8(e.what()));
            reportCancelled();
        }
        m_finished = true;
        m_running = false;
    });
}

void TaskWorker::requestStop() { m_stop.requestStop(); }

void TaskWorker::wait()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void TaskWorker::reportBegin() { MessageBus::post(m_progress, WM_TASK_BEGIN); }
void TaskWorker::reportProgress(qint64 done, qint64 total) { MessageBus::post(m_progress, WM_TASK_PROGRESS, done, total); }
void TaskWorker::reportProgressHalf2(qint64 done, qint64 total) { MessageBus::post(m_progress, WM_TASK_PROGRESS_HALF2, done, total); }
void TaskWorker::reportText(const QString& text) { MessageBus::send(m_progress, WM_TASK_TEXT, 0, 0, text); }
void TaskWorker::reportDone() { MessageBus::post(m_progress, WM_TASK_DONE); }
void TaskWorker::reportCancelled() { MessageBus::post(m_progress, WM_TASK_CANCELLED); }

} // namespace leafline
