// The families of host.h, in errno values.
#include <cerrno>

#include "platform/host/host.h"

namespace platform::host {

bool busy(Status s) {
    return s == EWOULDBLOCK || s == EAGAIN;
}

bool notSupportedHere(Status s) {
    return s == ENOSYS || s == EOPNOTSUPP || s == ENOTSUP || s == EINVAL;
}

bool noLocksHere(Status s) {
    return s == ENOLCK || notSupportedHere(s);
}

}  // namespace platform::host
