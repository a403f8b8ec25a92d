/*
 * Worker threads take entry numbers in rising order, convert them outside the lock and record the
 * result, while waitFor blocks until a given entry is done. One mutex guards the counters, states
 * and errors, and one condition variable wakes both sides. The window ties them together: threads
 * pause when they are too far ahead, and each later waitFor lets them go on.
 */
#include "import/OrderedConversions.h"

#include <QThread>

#include <algorithm>
#include <chrono>

namespace leafline {

OrderedConversions::OrderedConversions(int count, int threads, Convert convert, StopToken stop, SlotEnd slotEnd)
    : m_count(count), m_window(std::max(threads, 1) * 2), m_convert(std::move(convert)), m_stop(std::move(stop)),
      m_slotEnd(std::move(slotEnd)), m_state(std::size_t(std::max(count, 0)), State::Waiting),
      m_error(std::size_t(std::max(count, 0)))
{
    const int n = std::clamp(threads, 1, std::max(count, 1));
    // The threads use the members at once, so they start only after all of them are initialised.
    for (int slot = 0; slot < n && count > 0; ++slot)
        m_threads.emplace_back([this, slot] { threadMain(slot); });
}

OrderedConversions::~OrderedConversions()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    // Wakes threads sleeping on a full window; otherwise join would never return.
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

int OrderedConversions::DefaultThreads() { return std::clamp(QThread::idealThreadCount(), 1, 4); }

void OrderedConversions::threadMain(int slot)
{
    for (;;) {
        int index = -1;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] {
                // With four threads the window is 8: entries 0 to 7 may start at first, and entry
                // 8 only after waitFor(1).
                return m_closing || m_stop.stopRequested() || m_next >= m_count || m_next < m_consumed + m_window;
            });
            if (m_closing || m_stop.stopRequested() || m_next >= m_count)
                break;
            index = m_next++;
            m_state[index] = State::Running;
        }
        std::exception_ptr error;
        try {
            m_convert(index, slot);
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept for
            // waitFor.
            error = std::current_exception();
        }
        {
            std::lock_guard lock(m_mutex);
            m_state[index] = State::Done;
            m_error[index] = error;
        }
        m_changed.notify_all();
    }
    if (m_slotEnd)
        m_slotEnd(slot);
    m_changed.notify_all();
}

bool OrderedConversions::waitFor(int index)
{
    std::unique_lock lock(m_mutex);
    m_consumed = std::max(m_consumed, index);
    m_changed.notify_all();
    // The stop flag is not a condition the threads signal: look at it now and then.
    while (m_state[index] != State::Done) {
        // An entry already running is waited for even after a stop.
        if (m_stop.stopRequested() && m_state[index] == State::Waiting)
            return false;
        m_changed.wait_for(lock, std::chrono::milliseconds(50));
    }
    if (m_error[index])
        std::rethrow_exception(m_error[index]);
    return true;
}

} // namespace leafline
