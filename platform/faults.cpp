/*
 * Keeps a single fault setting behind a mutex: failAt stores it, detail::check counts matching
 * calls down, then disarms and returns the errno once.
 */
#include "platform/faults.h"

#include <mutex>

namespace platform::faults {

namespace {

std::mutex gMutex;
Operation gOp = Operation::OpenRead;
int gRemaining = 0;  // calls of gOp left before the one that fails
int gErr = 0;

}  // namespace

void failAt(Operation op, int nth, int err) {
    std::lock_guard lock(gMutex);
    gOp = op;
    gRemaining = nth - 1;
    gErr = err;
    detail::armed.store(nth > 0 && err != 0, std::memory_order_relaxed);
}

void reset() {
    std::lock_guard lock(gMutex);
    gRemaining = 0;
    gErr = 0;
    detail::armed.store(false, std::memory_order_relaxed);
}

int detail::check(Operation op) {
    std::lock_guard lock(gMutex);
    // Tested again under the lock, as another thread may have fired or reset the fault since
    // injected() looked.
    if (!armed.load(std::memory_order_relaxed) || op != gOp) return 0;
    if (gRemaining > 0) {
        --gRemaining;
        return 0;
    }
    armed.store(false, std::memory_order_relaxed);
    return gErr;
}

}  // namespace platform::faults
