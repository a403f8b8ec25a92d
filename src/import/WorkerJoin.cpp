/*
 * Alternates event delivery with 5 ms sleeps until the worker ends, so its blocking calls can be
 * answered.
 */
#include "import/WorkerJoin.h"

#include "foundation/Worker.h"

#include <QCoreApplication>
#include <QThread>

namespace leafline {

void JoinDeliveringMessages(TaskWorker& worker)
{
    while (worker.isRunning()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    worker.wait();
    QCoreApplication::sendPostedEvents();
}

} // namespace leafline
