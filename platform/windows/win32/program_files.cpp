// What a program runs, on Windows: its image, a full Win32 path.
#include "platform/windows/program_files.h"

namespace platform {

std::vector<WinPath> programFiles(const System&, const host::Program& program) {
    std::vector<WinPath> files;
    for (const std::string& name : program.names) {
        // "\\?\" and device forms are refused here: never the simulator's
        // folder as skins.ini names it.
        if (auto full = parseWinPath(name, name)) files.push_back(std::move(*full));
    }
    return files;
}

}  // namespace platform
