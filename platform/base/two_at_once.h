// Work over a list of items on this thread and, when asked, one more.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/base/result.h"

namespace platform {

struct AtOnce {
    std::optional<Error> error;  // the first one; no item was started after it
    std::size_t handedOut = 0;   // no item at or past it was started
};

// Calls each(i) for every i < n, two at a time when `two`, in order of i on
// each thread. Should a call fail, no further item is started.
template <typename Each>
AtOnce forEachTwoAtOnce(std::size_t n, bool two, Each each) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex failedMutex;
    AtOnce out;
    auto work = [&] {
        for (std::size_t i = next++; i < n && !stop; i = next++) {
            Result<void> r = each(i);
            if (r) continue;
            const std::lock_guard<std::mutex> lock(failedMutex);
            if (!out.error) out.error = r.error();
            stop = true;
        }
    };
    std::optional<std::thread> helper;
    if (two && n > 1) {
        try {
            helper.emplace(work);
        } catch (const std::system_error&) {
            // this thread does them all
        }
    }
    work();
    if (helper) helper->join();
    out.handedOut = std::min(next.load(), n);
    return out;
}

}  // namespace platform
