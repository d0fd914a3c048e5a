// The drive table on Windows: the system's own drives.
#include <windows.h>

#include <algorithm>

#include "platform/windows/drives.h"

namespace platform {

namespace fs = std::filesystem;

// A prefix is what Wine makes of Windows; a Windows program asks Windows.
DriveTable DriveTable::fromPrefix(const fs::path&) {
    return fromEnvironment();
}

DriveTable DriveTable::fromEnvironment() {
    DriveTable table;
    const DWORD mask = ::GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(mask & (1u << i))) continue;
        const char letter = static_cast<char>('A' + i);
        // A removable drive without its medium, or a letter whose device or
        // folder is gone, is kept: isReady tells it is not ready, as on Linux.
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
        table.drives_.push_back(Drive{letter, fs::path(root)});
    }
    return table;
}

}  // namespace platform
