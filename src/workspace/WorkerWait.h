#pragma once
// Waiting for a worker on the thread whose targets it reports to.
namespace leafline {

class TaskWorker;

// Returns once worker has ended, delivering this thread's messages meanwhile (a worker may be
// waiting for a sent message to be handled here), and then the messages it posted last.
void WaitForWorker(TaskWorker& worker);

} // namespace leafline
