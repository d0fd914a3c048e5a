// Windows path names: "C:\dir\file", "\" or "/" separators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace platform {

struct WinPath {
    char drive = 0;                  // upper case
    std::vector<std::string> names;  // folder and file names below the root

    // "C:\" for a root, else "C:\a\b" without a trailing separator.
    std::string str() const;

    // The path `relative` names inside this folder: its parts split on "\"
    // and "/", "." and empty parts skipped, ".." one folder up (never above
    // the root). The names are taken as they are: parseWinPath is what
    // checks a name the user typed.
    WinPath join(std::string_view relative) const;
    // The folder holding this path; a root is its own.
    WinPath parent() const;
    // The last name; empty for a root.
    std::string leaf() const;
    // Whether this path lies inside `folder`, at any depth (not `folder`
    // itself), names compared as Windows compares them: without regard to
    // case.
    bool isChildOf(const WinPath& folder) const;
};

// Resolves a path the way Windows makes a full path name: separators collapse,
// "." and ".." are resolved (".." stops at the root), "\x" is on currentDrive,
// "x" and "C:x" are relative to currentFolder (a full path) when the drive
// matches, else to that drive's root. BadFileName for names Windows forbids
// (<>:"|?* and control characters), names longer than the host's 255 bytes,
// or an empty path. Trailing dots and spaces are dropped from every name, as
// Windows drops them; a name of only dots and spaces names the folder itself.
// Network paths ("\server\share") are PathNotFound: there is no network.
// Device names (CON, NUL, ...) are ordinary names here.
Result<WinPath> parseWinPath(std::string_view path, std::string_view currentFolder);

}  // namespace platform
