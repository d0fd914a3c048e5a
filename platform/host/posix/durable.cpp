// Durability, locks and file systems on a POSIX host.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/host.h"

namespace platform::host {

namespace fs = std::filesystem;

namespace {

bool allocatesAtWriteBack(const struct statfs& fs) {
    constexpr long kExt4 = 0xEF53, kXfs = 0x58465342, kBtrfs = 0x9123683E, kTmpfs = 0x01021994;
    const long type = static_cast<long>(fs.f_type);
    return type == kExt4 || type == kXfs || type == kBtrfs || type == kTmpfs;
}

std::optional<FreeSpace> freeSpaceOf(const struct statfs& fs) {
    const auto block = static_cast<std::uint64_t>(fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize);
    if (block == 0 || fs.f_blocks == 0) return std::nullopt;
    return FreeSpace{static_cast<std::uint64_t>(fs.f_bavail) * block, block};
}

}  // namespace

void startWriteBack(const Fd& f) {
    ::sync_file_range(f.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

Status syncData(const Fd& f) {
    return ::fdatasync(f.get()) == 0 ? 0 : errno;
}

Status syncFolder(const fs::path& dir) {
    const Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return errno;
    const int err = ::fsync(fd.get()) == 0 ? 0 : errno;
    // Some file systems cannot sync a folder; some FUSE ones say so with
    // EBADF for a folder opened to read.
    return notSupportedHere(err) || err == EBADF ? 0 : err;
}

Status syncFileSystem(const fs::path& dir) {
    const Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return errno;
    return syncFileSystem(fd);
}

Status syncFileSystem(const Fd& f) {
    return ::syncfs(f.get()) == 0 ? 0 : errno;
}

Status tryLock(const Fd& f) {
    if (::flock(f.get(), LOCK_EX | LOCK_NB) == 0) return 0;
    // Interrupted: asked again, as when another holds it.
    return busy(errno) || errno == EINTR ? EWOULDBLOCK : errno;
}

Status fileSystemOf(const fs::path& dir, FileSystem& out) {
    fs::path at = dir;
    struct statfs vfs;
    while (::statfs(at.c_str(), &vfs) != 0) {
        if (errno != ENOENT || !at.has_relative_path()) return errno;
        at = at.parent_path();
    }
    out = FileSystem{allocatesAtWriteBack(vfs), freeSpaceOf(vfs)};
    return 0;
}

}  // namespace platform::host
