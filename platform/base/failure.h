// The report of a failure nobody handles: the window installs a message box,
// tests install a recorder, so the report never blocks a test.
#pragma once

#include <functional>
#include <string>

#include "platform/base/error.h"

namespace platform {

using FailureReporter = std::function<void(const std::string& caption, const Error& error)>;

// Installs the reporter; returns the previous one.
FailureReporter setFailureReporter(FailureReporter reporter);

// Reports the failure through the installed reporter (stderr when none).
void reportFailure(const std::string& caption, const Error& error);

}  // namespace platform
