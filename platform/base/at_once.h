// Work over a list of items on this thread and, when asked, a few more.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/result.h"

namespace platform {

struct AtOnce {
    std::optional<Error> error;  // the first one; no item was started after it
    std::size_t handedOut = 0;   // no item at or past it was started
};

// Calls each(i) for every i < n, on up to `threads` threads at a time (this
// one included), in order of i on each. Should a call fail, no further item
// is started. Fewer threads when the system gives no more.
template <typename Each>
AtOnce forEachAtOnce(std::size_t n, std::size_t threads, Each each) {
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
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < std::min(threads, n); ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers: this thread does the rest
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    out.handedOut = std::min(next.load(), n);
    return out;
}

}  // namespace platform
