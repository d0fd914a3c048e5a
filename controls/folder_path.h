// Resolution of a folder path given to a list, shared by the directory and
// file lists.
#pragma once

#include <string_view>

#include "platform/base/result.h"
#include "platform/windows/system.h"
#include "platform/windows/winpath.h"

namespace controls {

// Full path of a folder: a bare drive ("d:") means that drive's current
// folder; anything else is resolved against the process's current folder.
// Names that exist on disk come back as they are written there, so a list
// shows "Skins" even when it was set to "SKINS". Does not check existence.
// Resolved once: the host path comes with it.
platform::Result<platform::ResolvedPath> resolveFolder(const platform::System& system,
                                                       std::string_view path);

// Names compared the way Windows compares them.
bool sameFolder(const platform::WinPath& a, const platform::WinPath& b);

}  // namespace controls
