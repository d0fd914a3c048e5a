// The owner of a descriptor, the same on every system; closing it is the
// system's own (posix/fd.cpp, win32/fd.cpp).
#include "platform/base/fd.h"

namespace platform {

Fd& Fd::operator=(Fd&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = o.release();
    }
    return *this;
}

Fd::~Fd() {
    close();
}

int Fd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

}  // namespace platform
