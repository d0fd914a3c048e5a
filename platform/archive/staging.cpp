#include "platform/archive/staging.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/hostio.h"

namespace platform {

namespace fs = std::filesystem;
using hostio::Fd;
using hostio::TempKind;

namespace {

// Held with flock() while the folder is in use; the kernel lets go when its
// holder dies, so a folder that can be taken is a leftover.
Fd lockFolder(const fs::path& dir, int how) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.valid()) return fd;
    if (::flock(fd.get(), how) != 0 && errno != ENOLCK && errno != EOPNOTSUPP) return Fd();
    return fd;
}

bool isStagingName(std::string_view name) {
    return name.starts_with(hostio::tempStem(TempKind::Staging)) && name.ends_with(".tmp");
}

// Where RENAME_NOREPLACE is missing (FUSE file systems), a folder is still
// never renamed over a non-empty one, and the name was found free just before.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

Result<StagingFolder> StagingFolder::make(const fs::path& parent, std::string winParent) {
    for (;;) {
        fs::path path = hostio::tempName(parent, TempKind::Staging);
        if (::mkdir(path.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return hostio::folderError(errno, std::move(winParent));
        }
        Fd lock = lockFolder(path, LOCK_EX | LOCK_NB);
        if (!lock.valid()) {
            const int err = errno;
            ::rmdir(path.c_str());
            return errorFromErrno(err, std::move(winParent));
        }
        return StagingFolder(parent, std::move(path), std::move(winParent), lock.release());
    }
}

StagingFolder::StagingFolder(StagingFolder&& other) noexcept
    : parent_(std::move(other.parent_)),
      path_(std::move(other.path_)),
      winParent_(std::move(other.winParent_)),
      lockFd_(std::exchange(other.lockFd_, -1)) {}

StagingFolder::~StagingFolder() {
    if (lockFd_ < 0) return;
    static_cast<void>(hostio::removeTree(path_));
    ::close(lockFd_);  // let go only once it is gone
}

Result<void> StagingFolder::moveIntoPlace(const std::string& name,
                                          const std::string& target) const {
    const std::string win = winParent_ + (winParent_.ends_with('\\') ? "" : "\\") + target;
    if (hostio::findEntry(parent_, target)) {
        return Error{ErrorKind::AlreadyExists, win, "a folder of that name is there already"};
    }
    if (const int err = renameNoReplace(path_ / name, parent_ / target); err != 0) {
        return err == EEXIST || err == ENOTEMPTY
                   ? Error{ErrorKind::AlreadyExists, win, "a folder of that name is there already"}
                   : errorFromErrno(err, win);
    }
    return {};
}

Result<void> StagingFolder::syncToMedium() const {
    if (::syncfs(lockFd_) != 0) return errorFromErrno(errno, winParent_);
    return {};
}

void removeStaleStaging(const fs::path& parent) {
    DIR* d = ::opendir(parent.c_str());
    if (d == nullptr) return;
    std::vector<fs::path> stale;
    while (const dirent* e = ::readdir(d)) {
        if (isStagingName(e->d_name)) stale.push_back(parent / e->d_name);
    }
    ::closedir(d);
    for (const fs::path& dir : stale) {
        // Taken only when no live run holds it; held while it is removed.
        const Fd held = lockFolder(dir, LOCK_EX | LOCK_NB);
        if (held.valid()) static_cast<void>(hostio::removeTree(dir));
    }
}

}  // namespace platform
