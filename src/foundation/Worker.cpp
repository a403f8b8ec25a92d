#include "foundation/Worker.h"
#include "foundation/Errors.h"
#include "foundation/QelLog.h"

#include <QEventLoop>
#include <QTimer>

namespace leafline {

Worker::Worker() = default;

Worker::~Worker()
{
    // Derived classes must have stopped and joined already (their members are gone by now);
    // this is the safety net for the base.
    stop();
    wait();
}

void Worker::start()
{
    if (m_started.exchange(true))
        return;
    m_thread = std::thread([this] {
        try {
            run();
        } catch (const LeaflineError& e) {
            LogMessage(QStringLiteral("[Worker]: Error: ") + e.message());
            m_succeeded = false;
            fail(e.message());
        } catch (const std::exception& e) {
            LogMessage(QStringLiteral("[Worker]: Error: ") + QString::fromUtf8(e.what()));
            m_succeeded = false;
            fail(QString::fromUtf8(e.what()));
        }
        m_finished = true;
        emit finished();
    });
}

void Worker::stop() { m_stop.stop(); }

QString Worker::errorString() const
{
    std::lock_guard lock(m_errorMutex);
    return m_error;
}

void Worker::fail(const QString& error)
{
    std::lock_guard lock(m_errorMutex);
    if (m_error.isEmpty())
        m_error = error;
}

void Worker::wait()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void BookWorker::reportDesignFilesNeeded()
{
    m_designFiles = true;
    emit designFilesNeeded();
}

void BookWorker::reportBookRebuilt(bool keepLayout)
{
    m_keepLayout = keepLayout;
    m_rebuilt = true;
    emit bookRebuilt(keepLayout);
}

bool runToEnd(Worker& worker, const StopCheck& stop)
{
    QEventLoop loop;
    QObject::connect(&worker, &Worker::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    bool stopped = false;
    const auto check = [&] {
        if (!stopped && stop && !worker.isFinished() && stop()) {
            stopped = true;
            worker.stop();
        }
    };
    QTimer poll;
    if (stop) {
        QObject::connect(&poll, &QTimer::timeout, &loop, check);
        poll.start(50);
    }
    worker.start();
    check();
    // A worker that ended before the connection was made is seen by this check, queued behind
    // what it emitted; one that ends later quits the loop with `finished`.
    QMetaObject::invokeMethod(
        &loop,
        [&] {
            if (worker.isFinished())
                loop.quit();
        },
        Qt::QueuedConnection);
    loop.exec();
    worker.wait();
    return stopped;
}

} // namespace leafline
