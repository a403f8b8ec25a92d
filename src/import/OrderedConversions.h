#pragma once
// Runs the conversions of a list of entries (the pages of one document) on a few threads
// ahead of the one that uses them, and hands them over strictly in list order: the user
// waits for entry 0, then 1, ... while later entries are already being converted.
//
// A stop (the StopToken) ends the threads after their current entry and frees a waiting
// user at once. An error thrown by a conversion is handed to the user of that entry.
#include "foundation/Worker.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace leafline {

class OrderedConversions {
public:
    // convert(index, slot): converts entry index; slot (0 .. threads-1) names the thread, so
    // that each thread can keep tools of its own.
    using Convert = std::function<void(int index, int slot)>;
    // Called by each thread as its last act, so that it can close what it kept open.
    using SlotEnd = std::function<void(int slot)>;

    OrderedConversions(int count, int threads, Convert convert, StopToken stop, SlotEnd slotEnd = {});
    // Stops taking new entries and joins the threads (entries being converted are finished).
    ~OrderedConversions();
    OrderedConversions(const OrderedConversions&) = delete;
    OrderedConversions& operator=(const OrderedConversions&) = delete;

    // Blocks until entry index is converted; true then (a conversion error is rethrown
    // here). False when a stop came first. Call for 0, 1, 2 ... in order.
    bool waitFor(int index);

    // Threads for a machine: one per core, at most four.
    static int DefaultThreads();

private:
    enum class State {
        Waiting,
        Running,
        Done
    };
    void threadMain(int slot);

    const int m_count;
    const int m_window; // entries that may be converted ahead of the one waited for
    Convert m_convert;
    StopToken m_stop;
    SlotEnd m_slotEnd;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<State> m_state;
    std::vector<std::exception_ptr> m_error;
    int m_next = 0;     // next entry to hand to a thread
    int m_consumed = 0; // entries the user has taken
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

} // namespace leafline
