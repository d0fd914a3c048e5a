// The owner of a file handle on Windows. A handle is kept as an int: Windows
// guarantees that its handles keep their meaning when truncated to 32 bits
// and sign-extended back, and INVALID_HANDLE_VALUE becomes -1.
#include "platform/base/fd.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <vector>

#include "platform/base/win32/companions.h"

namespace platform {

namespace {

std::mutex companionsLock;
std::map<int, std::vector<void*>>& companionHandles() {
    static std::map<int, std::vector<void*>> handles;
    return handles;
}

}  // namespace

void attachCompanion(const Fd& owner, void* handle) {
    const std::lock_guard hold(companionsLock);
    companionHandles()[owner.get()].push_back(handle);
}

int Fd::close() {
    if (fd_ < 0) return 0;
    const int fd = release();
    std::vector<void*> companions;
    {
        const std::lock_guard hold(companionsLock);
        if (auto it = companionHandles().find(fd); it != companionHandles().end()) {
            companions = std::move(it->second);
            companionHandles().erase(it);
        }
    }
    // A companion is a folder's lock (a semaphore of one): given back, then
    // closed, so a run that opened it meanwhile can take it.
    for (void* handle : companions) {
        ::ReleaseSemaphore(handle, 1, nullptr);
        ::CloseHandle(handle);
    }
    return ::CloseHandle(win32::handleOf(fd)) ? 0 : EIO;
}

}  // namespace platform
