// Programs running from inside a folder: the simulator while a skin is
// applied. What each system says a program runs is read in program_files.h.
#include <algorithm>

#include "platform/host/host.h"
#include "platform/windows/program_files.h"
#include "platform/windows/system.h"

namespace platform {

std::vector<std::string> System::programsRunningIn(std::string_view folder) const {
    std::vector<std::string> found;
    const auto inside = fullPath(folder);
    std::vector<host::Program> programs;
    if (!inside || host::otherPrograms(programs) != 0) return found;
    // Another chooser is not the simulator, wherever it was put.
    host::FileInfo ours;
    const bool oursKnown = host::statusOf(exePath_, host::Links::Follow, ours) == 0;
    for (const host::Program& program : programs) {
        for (const WinPath& file : programFiles(*this, program)) {
            if (!file.isChildOf(*inside)) continue;
            const auto at = resolve(file.str());
            host::FileInfo info;
            if (!at || host::statusOf(at->host, host::Links::Follow, info) != 0 ||
                info.kind != host::Kind::File || (oursKnown && info.id == ours.id)) {
                continue;
            }
            if (std::find(found.begin(), found.end(), at->str()) == found.end())
                found.push_back(at->str());
        }
    }
    return found;
}

}  // namespace platform
