/*
 * Holds one process-wide failure reporter behind a mutex and sends each report to it, or to stderr
 * while none is installed.
 */
#include "platform/base/failure.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex gMutex;
FailureReporter gReporter;

void reportToStderr(const std::string& caption, const Error& error) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), error.message().c_str());
}

}  // namespace

FailureReporter setFailureReporter(FailureReporter reporter) {
    std::lock_guard lock(gMutex);
    return std::exchange(gReporter, std::move(reporter));
}

void reportFailure(const std::string& caption, const Error& error) {
    FailureReporter reporter;
    {
        std::lock_guard lock(gMutex);
        // Copied so that the call below runs without the lock; a reporter that itself called
        // setFailureReporter or reportFailure would otherwise deadlock on gMutex.
        reporter = gReporter;
    }
    if (reporter) {
        reporter(caption, error);
    } else {
        reportToStderr(caption, error);
    }
}

}  // namespace platform
