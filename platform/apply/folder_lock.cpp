#include "platform/apply/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/host/hostio.h"

namespace platform {

namespace fs = std::filesystem;

FolderLock::~FolderLock() {
    // Removed while still held: whoever opened this file meanwhile finds it
    // unlinked once it gets the lock, and tries again on a new one.
    if (fd_.valid()) ::unlink(path_.c_str());
}

int FolderLock::tryOnce() {
    // Where inode numbers are made up per lookup (some FUSE file systems)
    // the check below could fail forever; after a few tries the file we
    // hold is taken as the lock.
    for (int tries = 0;; ++tries) {
        Fd fd(::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd.valid()) return errno;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EWOULDBLOCK || err == EINTR) return EWOULDBLOCK;
            if (err != ENOLCK && err != EOPNOTSUPP && err != ENOSYS && err != EINVAL) return err;
            // No locks on this file system at all: nothing to wait for.
        }
        struct stat held, named;
        if (::fstat(fd.get(), &held) != 0) return errno;
        if (tries >= 50 || (::lstat(path_.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
                            named.st_dev == held.st_dev)) {
            fd_ = std::move(fd);
            return 0;
        }
        // The holder before us removed it between our open and our flock.
    }
}

int FolderLock::take(const fs::path& dir, std::chrono::milliseconds wait) {
    path_ = hostio::tempName(dir, hostio::TempKind::Lock);
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int err = tryOnce();
        if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) return err;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace platform
