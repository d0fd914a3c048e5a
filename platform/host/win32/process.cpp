// The running process on Windows.
#include <windows.h>

#include <string>

#include "platform/host/host.h"
#include "platform/host/win32/win_error.h"

namespace platform::host {

std::uint64_t processId() {
    return ::GetCurrentProcessId();
}

std::optional<std::size_t> longestUserPath() {
    // Below a user's folder we add at most a look folder, a work folder and a
    // short name ("(previous look)\.~qs-work-<pid>-<n>.tmp\c123"): room
    // for 60 characters keeps every path inside MAX_PATH, never cut.
    constexpr std::size_t kOurNames = 60;
    return MAX_PATH - 1 - kOurNames;
}

std::filesystem::path executablePath() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            buf.resize(n);
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

void* openLibrary(const char* name, std::string& why) {
    HMODULE library = ::LoadLibraryA(name);
    if (library == nullptr) why = "cannot load " + std::string(name);
    return reinterpret_cast<void*>(library);
}

void* symbolOf(void* library, const char* name, std::string& why) {
    FARPROC symbol = ::GetProcAddress(static_cast<HMODULE>(library), name);
    if (symbol == nullptr) why = "no " + std::string(name);
    return reinterpret_cast<void*>(symbol);
}

}  // namespace platform::host
