// What a long job on a worker thread has done so far, and the one way to
// stop it. The window hands one to the job and reads it on a timer; the job
// never calls the window. Lock-free: either side may read at any time.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

class Progress {
  public:
    struct Counts {
        std::uint64_t files = 0, filesTotal = 0;
        std::uint64_t bytes = 0, bytesTotal = 0;
    };

    // Set by the job once it knows; 0 for a total it cannot know.
    void setTotals(std::uint64_t files, std::uint64_t bytes) {
        filesTotal_.store(files, std::memory_order_relaxed);
        bytesTotal_.store(bytes, std::memory_order_relaxed);
    }
    void addFile() { files_.fetch_add(1, std::memory_order_relaxed); }
    void addBytes(std::uint64_t bytes) { bytes_.fetch_add(bytes, std::memory_order_relaxed); }
    Counts counts() const {
        return {files_.load(std::memory_order_relaxed), filesTotal_.load(std::memory_order_relaxed),
                bytes_.load(std::memory_order_relaxed),
                bytesTotal_.load(std::memory_order_relaxed)};
    }

    // The window asks the job to stop; false when the job is past its
    // commit point already and will finish.
    bool requestCancel() {
        State expected = State::Running;
        return state_.compare_exchange_strong(expected, State::Cancelling) ||
               expected == State::Cancelling;
    }
    bool cancelRequested() const { return state_.load() == State::Cancelling; }

    // The job reaches the point after which it finishes whatever is asked;
    // false when a cancel came first (the job must undo instead).
    bool passCommitPoint() {
        State expected = State::Running;
        return state_.compare_exchange_strong(expected, State::Committed) ||
               expected == State::Committed;
    }
    bool pastCommitPoint() const { return state_.load() == State::Committed; }

  private:
    enum class State { Running, Cancelling, Committed };
    std::atomic<State> state_{State::Running};
    std::atomic<std::uint64_t> files_{0}, filesTotal_{0}, bytes_{0}, bytesTotal_{0};
};

// For a job's loop: whether it should stop now. No record, no stop.
inline bool stopRequested(const Progress* p) {
    return p != nullptr && p->cancelRequested();
}

}  // namespace platform
