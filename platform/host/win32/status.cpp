// The families of host.h, in the errno values win_error.h maps Windows'
// codes onto.
#include <cerrno>

#include "platform/host/host.h"

namespace platform::host {

bool busy(Status s) {
    return s == EWOULDBLOCK || s == EAGAIN;
}

bool notSupportedHere(Status s) {
    return s == ENOSYS || s == ENOTSUP || s == EINVAL;
}

bool noLocksHere(Status s) {
    return notSupportedHere(s);
}

}  // namespace platform::host
