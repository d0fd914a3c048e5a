// A job held on its worker at a named step, so a test can look at the
// window while the job is under way.
#pragma once

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace qs_test {

// Holds the worker the nth time `step` is reached, until opened.
struct StepGate {
    static inline const char* step = "";
    static inline int nth = 0;
    static inline std::atomic<int> seen{0};
    static inline std::atomic<bool> reached{false}, open{false};
    static void hook(const char* name) {
        if (std::strcmp(name, step) != 0 || ++seen != nth) return;
        reached = true;
        while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

}  // namespace qs_test
