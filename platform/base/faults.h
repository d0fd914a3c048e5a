// A seam for tests: makes the nth call of one kind of host operation inside
// System's copy functions (or its listings) fail with a chosen errno, where the machine gives
// no real way to cause that fault, and lets a test stop at a named step of
// an apply or of adding archives (to kill the process or cancel there). Off
// by default; when off each operation costs one relaxed atomic load.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::faults {

enum class Operation {
    OpenRead,   // opening a source file
    OpenWrite,  // creating a temporary file in the destination folder
    Write,      // copying one file's data (one count per file)
    CopyRange,  // one copy_file_range() call: the kernel refusing it
    SendFile,   // one sendfile() call: the kernel refusing it
    Aside,      // renaming a file about to be replaced to its hidden name
    Rename,     // moving a file into place (or back, when rolling back)
    List,       // listing a folder's entries: one that cannot be read
};

// The nth call (1 = the next) of `op` from now on fails with `err`; the ones
// after it succeed again. Replaces any earlier setting for `op`; settings for
// other operations stay.
void failAt(Operation op, int nth, int err);
// Every call of `op` from now on fails with `err`, as when the kernel or the
// file system has no such call.
void failAlways(Operation op, int err);
// The first call of `op` made about the file `win` (a full Windows path, as
// errors name it) fails with `err`, whichever thread makes it: where files
// are written two at once, the nth call may be about any of them.
void failFor(Operation op, std::string win, int err);
// Every call of `op` about `win` fails with `err`, as for a folder no one
// may read, whichever thread makes it.
void failAlwaysFor(Operation op, std::string win, int err);
// Back to no faults.
void reset();

namespace detail {
inline std::atomic<bool> armed{false};
inline thread_local std::string_view about;
int check(Operation op);
}  // namespace detail

// The steps of the writing jobs a test may stop, cancel or count at. An
// apply takes them in this order (Copy, Look and the looks' ones only when
// it keeps them); Undo for each file an undo or a recovery puts back, Done
// once its journal is gone. Adding skin archives: Unpacked once each
// archive is unpacked and checked or refused, Moved after each skin moved
// into place. Filling a folder in place: Filled after it is made, after
// each file moved in and after its mark goes; Tidied for each thing of a
// dead run's half-filled folder the next start removes.
enum class Step {
    Lock,
    Journal,
    Look,
    Work,
    Stage,
    Copy,
    Placing,
    Durable,
    Aside,
    Place,
    Commit,
    Drop,
    Old,
    Settle,
    Unlook,
    Undo,
    Done,
    Unpacked,
    Moved,
    Filled,
    Tidied,
};
// "lock", "journal", ...: what a trace prints and a test's command line names.
const char* nameOf(Step step);
// The step of that name; none for a name no step has.
std::optional<Step> stepNamed(std::string_view name);

namespace detail {
using StepHook = void (*)(Step step);
inline std::atomic<StepHook> stepHook{nullptr};
}  // namespace detail

// 0, or the errno the current call of `op` must fail with.
inline int injected(Operation op) {
    return detail::armed.load(std::memory_order_relaxed) ? detail::check(op) : 0;
}

// Called by a job after each step; the hook may be called from several
// threads at once.
inline void step(Step done) {
    if (const auto hook = detail::stepHook.load(std::memory_order_relaxed)) hook(done);
}
inline void setStepHook(detail::StepHook hook) {
    detail::stepHook.store(hook);
}

// Says which file this thread's calls are about, for failFor, until the
// scope ends.
class About {
  public:
    explicit About(std::string_view win) : outer_(detail::about) { detail::about = win; }
    ~About() { detail::about = outer_; }
    About(const About&) = delete;
    About& operator=(const About&) = delete;

  private:
    std::string_view outer_;
};

// Arms a fault for one scope; resets on leaving it.
class ScopedFault {
  public:
    ScopedFault(Operation op, int nth, int err) { failAt(op, nth, err); }
    ScopedFault(Operation op, std::string win, int err) { failFor(op, std::move(win), err); }
    ~ScopedFault() { reset(); }
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;
};

}  // namespace platform::faults
