// What a program runs, on a POSIX host: the Windows programs its command
// line names. Under Wine that is the program it was started with, as given:
// "C:\quvex\sim.exe", a host path, or "sim.exe" in its working folder.
#include <string>

#include "platform/text/casefold.h"
#include "platform/windows/program_files.h"

namespace platform {

namespace {

bool windowsProgram(const std::string& name) {
    constexpr std::string_view kExe = ".exe";
    return name.size() > kExe.size() &&
           sameName(std::string_view(name).substr(name.size() - kExe.size()), kExe);
}

}  // namespace

std::vector<WinPath> programFiles(const System& system, const host::Program& program) {
    std::vector<WinPath> files;
    std::string current;  // its working folder, worked out once it is needed
    bool currentKnown = false;
    for (const std::string& name : program.names) {
        if (!windowsProgram(name)) continue;
        if (name.front() == '/') {
            const std::string win = system.windowsPath(name);
            if (auto full = parseWinPath(win, win); !win.empty() && full) files.push_back(*full);
            continue;
        }
        if (!currentKnown && !program.folder.empty()) current = system.windowsPath(program.folder);
        currentKnown = true;
        // A relative name whose folder is not known says nothing.
        if (auto full = parseWinPath(name, current)) files.push_back(std::move(*full));
    }
    return files;
}

}  // namespace platform
