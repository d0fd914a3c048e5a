// Windows only: an int of Fd as the handle it stands for, and handles that
// live exactly as long as an Fd (a lock file held for a folder).
#pragma once

#include <cstdint>

#include "platform/base/fd.h"

namespace platform {

namespace win32 {
inline void* handleOf(int fd) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(fd));
}
inline void* handleOf(const Fd& fd) {
    return handleOf(fd.get());
}
inline int fdOf(void* handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}
}  // namespace win32

// Closed by Fd::close of `owner`, after `owner` itself is no longer held.
void attachCompanion(const Fd& owner, void* handle);

}  // namespace platform
