// Conversions ahead of their use, handed over in order.
#include "import/OrderedConversions.h"
#include "foundation/Errors.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace leafline;

TEST(OrderedConversions, EntriesArriveInOrderWhateverOrderTheyFinishIn)
{
    // These variables are declared outside the inner block because the callbacks use them until
    // the conversions object is destroyed.
    std::mutex mutex;
    std::set<int> usedSlots;
    std::atomic<int> converted{0};
    std::vector<int> done(8, 0);
    std::map<int, std::thread::id> slotThread;
    std::vector<std::pair<int, bool>> ended; // slot, and whether on the thread that converted for it
    {
        OrderedConversions conversions(
            8, 2,
            [&](int index, int slot) {
                // Entry 1 takes 1 ms and entry 0 takes 30, so with two slots they tend to finish
                // in the wrong order, and waitFor must still hand over entry 0 first.
                QThread::msleep(index % 2 == 0 ? 30 : 1); // odd entries finish first
                // Written without the mutex: each entry has its own element, and the test reads it
                // only after waitFor has returned for that entry.
                done[std::size_t(index)] = 1;
                ++converted;
                std::lock_guard lock(mutex);
                usedSlots.insert(slot);
                slotThread[slot] = std::this_thread::get_id();
            },
            StopToken(),
            [&](int slot) {
                std::lock_guard lock(mutex);
                // Compares the thread ending the slot with the one that last converted for it.
                ended.emplace_back(slot, slotThread[slot] == std::this_thread::get_id());
            });
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(conversions.waitFor(i));
            EXPECT_EQ(done[std::size_t(i)], 1);
        }
    }
    EXPECT_EQ(converted.load(), 8);
    EXPECT_EQ(usedSlots, (std::set<int>{0, 1}));
    // Each thread ends its slot itself, once.
    std::sort(ended.begin(), ended.end());
    // Sorted by slot, because the two threads may end in either order.
    EXPECT_EQ(ended, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));
}

TEST(OrderedConversions, AnErrorReachesTheUserOfItsEntry)
{
    OrderedConversions conversions(
        3, 2,
        [](int index, int) {
            // Thrown on a converting thread, the error has to be carried over to the caller of
            // waitFor(1), while entry 0 is still delivered normally.
            if (index == 1)
                throw LeaflineError(QStringLiteral("converter missing"));
        },
        StopToken());
    EXPECT_TRUE(conversions.waitFor(0));
    EXPECT_THROW(conversions.waitFor(1), LeaflineError);
}

TEST(OrderedConversions, AStopFreesTheWaiterAndStartsNothingMore)
{
    StopToken stop;
    std::atomic<int> started{0};
    {
        OrderedConversions conversions(
            100, 2,
            [&](int, int) {
                ++started;
                QThread::msleep(20);
            },
            stop);
        EXPECT_TRUE(conversions.waitFor(0));
        stop.stop();
        // Entries finished before the stop may still be handed over, so the loop looks for the
        // first refusal instead of expecting it at entry 1.
        int i = 1;
        while (i < 100 && conversions.waitFor(i))
            ++i;
        EXPECT_LT(i, 100);
    }
    EXPECT_LE(started.load(), 8); // at most the look-ahead window was converted
}
