// What a running program's names say it runs, as full Windows paths: each
// system's own reading of host::Program (in its sub-folder).
#pragma once

#include <vector>

#include "platform/host/host.h"
#include "platform/windows/system.h"

namespace platform {

std::vector<WinPath> programFiles(const System& system, const host::Program& program);

}  // namespace platform
