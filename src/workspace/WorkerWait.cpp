#include "workspace/WorkerWait.h"

#include "foundation/Worker.h"

#include <QCoreApplication>
#include <QThread>

namespace leafline {

void WaitForWorker(TaskWorker& worker)
{
    while (worker.isRunning()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    worker.wait();
    QCoreApplication::sendPostedEvents();
}

} // namespace leafline
