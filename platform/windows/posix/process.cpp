// The running process as the Windows machine on a POSIX host: the drive
// table of its Wine-style prefix, its working folder, its executable.
#include "platform/host/host.h"
#include "platform/windows/system.h"

namespace platform {

namespace fs = std::filesystem;

System System::fromProcess() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) cwd = "/";
    fs::path exe = host::executablePath();
    if (exe.empty()) exe = cwd / "quvex-skins";
    return System(DriveTable::fromEnvironment(), cwd, exe);
}

}  // namespace platform
