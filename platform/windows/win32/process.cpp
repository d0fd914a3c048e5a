// The running process as the Windows machine on Windows: the system's
// drives, the process's current drive and folder, its executable's path.
#include <windows.h>

#include <string>

#include "platform/host/host.h"
#include "platform/windows/system.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path processFolder() {
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring buf(size, L'\0');
    const DWORD n = ::GetCurrentDirectoryW(size, buf.data());
    if (n == 0 || n >= size) return L"C:\\";
    buf.resize(n);
    return buf;
}

}  // namespace

System System::fromProcess() {
    const fs::path cwd = processFolder();
    fs::path exe = host::executablePath();
    if (exe.empty()) exe = cwd / L"quvex-skins.exe";
    return System(DriveTable::fromEnvironment(), cwd, exe);
}

}  // namespace platform
