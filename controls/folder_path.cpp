#include "controls/folder_path.h"

#include <cctype>
#include <string>

#include "platform/text/casefold.h"

namespace controls {
namespace {

bool isBareDrive(std::string_view path) {
    return path.size() == 2 && path[1] == ':' &&
           std::isalpha(static_cast<unsigned char>(path[0])) != 0;
}

// Takes the trailing names of the host path when they are the same names,
// ignoring case, as the Windows ones; otherwise leaves the path as typed.
void adoptDiskCase(platform::ResolvedPath& path) {
    std::vector<std::string>& names = path.win.names;
    if (names.empty()) return;
    const std::vector<std::string> tail = path.hostTail(names.size());
    if (tail.size() != names.size()) return;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (!platform::sameName(tail[tail.size() - 1 - i], names[i])) return;
    }
    for (std::size_t i = 0; i < tail.size(); ++i) names[i] = tail[tail.size() - 1 - i];
}

}  // namespace

platform::Result<platform::ResolvedPath> resolveFolder(const platform::System& system,
                                                       std::string_view path) {
    // Declared outside the branch because path is only a view and must still point at a live
    // string in resolve().
    std::string driveFolder;
    if (isBareDrive(path)) {
        driveFolder = system.driveCurrentFolder(path[0]);
        path = driveFolder;
    }
    auto resolved = system.resolve(path);
    if (!resolved) return resolved.error();
    adoptDiskCase(*resolved);
    return resolved;
}

bool sameFolder(const platform::WinPath& a, const platform::WinPath& b) {
    if (a.drive != b.drive || a.names.size() != b.names.size()) return false;
    for (std::size_t i = 0; i < a.names.size(); ++i) {
        if (!platform::sameName(a.names[i], b.names[i])) return false;
    }
    return true;
}

}  // namespace controls
