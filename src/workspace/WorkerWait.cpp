/*
 * Waits for a worker by handing it to the import module's join.
 */
#include "workspace/WorkerWait.h"

#include "import/WorkerJoin.h"

namespace leafline {

void WaitForWorker(TaskWorker& worker) { JoinDeliveringMessages(worker); }

} // namespace leafline
