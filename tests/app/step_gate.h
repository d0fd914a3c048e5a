// A job held on its worker at a named step, so a test can look at the
// window while the job is under way.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/faults.h"

namespace qs_test {

// Holds the worker the nth time `step` is reached, until opened.
struct StepGate {
    static inline platform::faults::Step step = platform::faults::Step::Lock;
    static inline int nth = 0;
    static inline std::atomic<int> seen{0};
    static inline std::atomic<bool> reached{false}, open{false};
    static void hook(platform::faults::Step done) {
        if (done != step || ++seen != nth) return;
        reached = true;
        while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Holds the next job at the step's nth time.
    static void holdAt(platform::faults::Step at, int time) {
        step = at;
        nth = time;
        seen = 0;
        reached = false;
        open = false;
        platform::faults::setStepHook(&hook);
    }
    static void release() {
        open = true;
        platform::faults::setStepHook(nullptr);
    }
};

}  // namespace qs_test
