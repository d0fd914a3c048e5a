/*
 * Closes the descriptor, giving it up first so that a failed close is not repeated.
 */
#include "platform/base/fd.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

int Fd::close() {
    if (fd_ < 0) return 0;
    const int rc = ::close(release());
    return rc == 0 ? 0 : errno;
}

}  // namespace platform
