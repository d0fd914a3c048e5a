// The running process on Windows.
#include <windows.h>

// After windows.h, which it needs.
#include <tlhelp32.h>

#include <memory>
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

namespace {

using Handle = std::unique_ptr<void, decltype(&::CloseHandle)>;

// The image's Win32 path ("C:\..."); empty when the process is gone or
// this account may not ask.
std::string imageOf(DWORD id) {
    const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id),
                         ::CloseHandle);
    if (!process) return {};
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) return {};
    return win32::utf8Of(path.data(), static_cast<int>(size));
}

}  // namespace

Status otherPrograms(std::vector<Program>& out) {
    const HANDLE taken = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (taken == INVALID_HANDLE_VALUE) return win32::lastErrno();
    const Handle snapshot(taken, ::CloseHandle);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    const DWORD me = ::GetCurrentProcessId();
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == me || entry.th32ProcessID == 0) continue;
        std::string image = imageOf(entry.th32ProcessID);
        if (!image.empty()) out.push_back(Program{entry.th32ProcessID, {std::move(image)}, {}});
    }
    return 0;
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
