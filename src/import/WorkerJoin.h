#pragma once
// Joining a worker from the thread its windows live on.
namespace leafline {

class TaskWorker;

// Returns once worker has ended, delivering this thread's messages meanwhile (the worker may
// be waiting for a sent message to be handled here: a plain join would never return), and
// then the messages it posted last.
void JoinDeliveringMessages(TaskWorker& worker);

} // namespace leafline
