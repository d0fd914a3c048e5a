/*
 * Opens the folder and polls a non-blocking flock() on it until that succeeds, fails for good or
 * the wait runs out. The descriptor in fd_ carries the lock, so it must stay open for as long as
 * the folder is to be held.
 */
#include "platform/apply/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/host/hostio.h"

namespace platform {

namespace fs = std::filesystem;

int FolderLock::tryOnce() {
    if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) return 0;
    const int err = errno;
    // An interrupted call counts as busy, so take() tries again.
    if (err == EWOULDBLOCK || err == EINTR) return EWOULDBLOCK;
    // No locks on this file system at all: nothing to wait for.
    if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL) return 0;
    return err;
}

int FolderLock::take(const fs::path& dir, std::chrono::milliseconds wait) {
    fd_ = hostio::Fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd_.valid()) return errno;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int err = tryOnce();
        if (err == 0) {
            ::unlink(hostio::tempName(dir, hostio::TempKind::Lock).c_str());
            return 0;
        }
        // The deadline is read after the attempt, so a zero wait still gets one try.
        if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
            fd_ = hostio::Fd();
            return err;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace platform
