// Durability, locks and file systems on a POSIX host.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host/host.h"

namespace platform::host {

namespace fs = std::filesystem;

namespace {

// The kernel's names of the file systems a simulator's folders lie on.
std::string kindOf(const struct statfs& fs) {
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53:
            return "ext4";  // ext2 and ext3 share its number
        case 0x58465342:
            return "xfs";
        case 0x9123683E:
            return "btrfs";
        case 0x01021994:
            return "tmpfs";
        case 0x858458F6:
            return "ramfs";
        case 0x4D44:
            return "vfat";
        case 0x2011BAB0:
            return "exfat";
        case 0x7366746E:
            return "ntfs3";
        case 0x65735546:
            return "fuse";
        default:
            return {};
    }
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
    std::string kind = kindOf(vfs);
    const bool atWriteBack = takesBlocksAtWriteBack(kind);
    out = FileSystem{std::move(kind), atWriteBack, freeSpaceOf(vfs)};
    return 0;
}

}  // namespace platform::host
