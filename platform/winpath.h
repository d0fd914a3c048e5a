// Windows path names: "C:\dir\file", "\" or "/" separators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform {

struct WinPath {
    char drive = 0;                  // upper case
    std::vector<std::string> names;  // folder and file names below the root

    // "C:\" for a root, else "C:\a\b" without a trailing separator.
    std::string str() const;
    bool isRoot() const { return names.empty(); }
};

// Resolves a path the way Windows makes a full path name: separators collapse,
// "." and ".." are resolved (".." stops at the root), "\x" is on currentDrive,
// "x" and "C:x" are relative to currentFolder (a full path) when the drive
// matches, else to that drive's root. BadFileName for names Windows forbids
// (<>:"|?* and control characters) or an empty path.
Result<WinPath> parseWinPath(std::string_view path, std::string_view currentFolder);

}  // namespace platform
