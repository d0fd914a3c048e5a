// Work over a list two items at a time: every item once, and nothing
// started after a failure, whichever thread met it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/base/at_once.h"

namespace {

using platform::AtOnce;
using platform::Error;
using platform::ErrorKind;
using platform::forEachAtOnce;
using platform::Result;

// Records what the callback was given and on which thread. The lock is needed because two threads
// may call add at the same moment, and neither the vector nor the set can take that.
struct Calls {
    std::mutex m;
    std::vector<std::size_t> items;
    std::set<std::thread::id> threads;
    void add(std::size_t i) {
        const std::lock_guard<std::mutex> lock(m);
        items.push_back(i);
        threads.insert(std::this_thread::get_id());
    }
};

TEST(ForEachAtOnce, CallsEveryItemOnceOnTwoThreadsOrInOrderOnOne) {
    for (const bool two : {true, false}) {
        SCOPED_TRACE(two ? "two" : "one");
        Calls calls;
        std::atomic<int> inside{0}, most{0};
        const AtOnce done = forEachAtOnce(40, two ? 2 : 1, [&](std::size_t i) -> Result<void> {
            // Counts this call in on entry and out at the end, so most ends as the highest number
            // of calls seen under way together. The short sleep keeps a call inside long enough
            // for the other thread to overlap it.
            most = std::max(most.load(), ++inside);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            calls.add(i);
            --inside;
            return {};
        });
        EXPECT_FALSE(done.error);
        EXPECT_EQ(done.handedOut, 40u);
        std::vector<std::size_t> sorted = calls.items;
        std::sort(sorted.begin(), sorted.end());
        // An item called twice shows up here: 0, 1, 1 fails at index 2. A list that merely stops
        // early passes this loop, so the size is checked as well.
        for (std::size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], i);
        ASSERT_EQ(sorted.size(), 40u);
        if (two) {
            EXPECT_EQ(calls.threads.size(), 2u);
            EXPECT_EQ(most.load(), 2);
        } else {
            EXPECT_EQ(calls.items, sorted);
            EXPECT_EQ(calls.threads, std::set<std::thread::id>{std::this_thread::get_id()});
        }
    }
}

TEST(ForEachAtOnce, AFailureStopsTheHandingOutAndIsReturned) {
    for (const bool two : {true, false}) {
        SCOPED_TRACE(two ? "two" : "one");
        Calls calls;
        const AtOnce done = forEachAtOnce(40, two ? 2 : 1, [&](std::size_t i) -> Result<void> {
            calls.add(i);
            if (i == 7) return Error{ErrorKind::DiskFull, "item 7", "full"};
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return {};
        });
        ASSERT_TRUE(done.error);
        EXPECT_EQ(done.error->path, "item 7");
        // Nothing past the other thread's item of the moment was started.
        const std::size_t last = *std::max_element(calls.items.begin(), calls.items.end());
        // While item 7 fails, the other thread may already hold item 8. On one thread items 0 to 7
        // ran, which makes eight calls.
        EXPECT_LE(last, two ? 8u : 7u);
        if (!two) {
            EXPECT_EQ(calls.items.size(), 8u);
        }
        EXPECT_GT(done.handedOut, last);  // what an undo must look at
    }
}

}  // namespace
