// A seam for tests: makes the nth call of one kind of host operation inside
// System's copy functions fail with a chosen errno, where the machine gives
// no real way to cause that fault. Off by default; when off each operation
// costs one relaxed atomic load.
#pragma once

#include <atomic>

namespace platform::faults {

enum class Operation {
    OpenRead,   // opening a source file
    OpenWrite,  // creating a temporary file in the destination folder
    Write,      // copying one file's data (one count per file)
    Link,       // keeping a backup of a file about to be replaced
    Rename,     // moving a file into place (or back, when rolling back)
};

// The nth call (1 = the next) of `op` from now on fails with `err`; the ones
// after it succeed again. Replaces any earlier setting.
void failAt(Operation op, int nth, int err);
// Back to no faults.
void reset();

namespace detail {
inline std::atomic<bool> armed{false};
int check(Operation op);
}  // namespace detail

// 0, or the errno the current call of `op` must fail with.
inline int injected(Operation op) {
    return detail::armed.load(std::memory_order_relaxed) ? detail::check(op) : 0;
}

// Arms a fault for one scope; resets on leaving it.
class ScopedFault {
  public:
    ScopedFault(Operation op, int nth, int err) { failAt(op, nth, err); }
    ~ScopedFault() { reset(); }
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;
};

}  // namespace platform::faults
