// Windows only: an int of Fd as the handle it stands for, and the lock a
// folder's Fd holds for as long as it is open.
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

// A semaphore of one taken for `owner`: given back and closed by its close.
void attachCompanion(const Fd& owner, void* handle);

}  // namespace platform
