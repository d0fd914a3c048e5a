// Copying with replacement. A destination is never half-written: data goes
// to a hidden temporary file in the destination folder, which is then
// renamed over the target, so a reader sees the old file or the new one.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/copying.h"
#include "platform/system.h"

namespace platform {

namespace fs = std::filesystem;
using hostio::Fd;

namespace copying {

Result<bool> sameAsSource(const fs::path& dst, const struct stat& src, const std::string& win) {
    struct stat st;
    if (::stat(dst.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        return hostio::folderError(errno, win);
    }
    if (sameInode(st, src)) return true;
    if (S_ISDIR(st.st_mode)) return Error{ErrorKind::PermissionDenied, win, "it is a folder"};
    if (hostio::readOnly(st)) {
        return Error{ErrorKind::PermissionDenied, win, "the file is read-only"};
    }
    return false;
}

Result<Source> openSource(const fs::path& host, const std::string& win) {
    auto opened = hostio::openForReading(host, win);
    if (!opened) return opened.error();
    Source s{std::move(opened->fd), opened->st};
    if (S_ISDIR(s.st.st_mode)) return Error{ErrorKind::PermissionDenied, win, "it is a folder"};
    if (!S_ISREG(s.st.st_mode)) {
        return Error{ErrorKind::PermissionDenied, win,
                     "not a regular file but a device, pipe or socket"};
    }
    return s;
}

Result<void> stage(Source& src, const fs::path& staged, const std::string& win,
                   const std::string& winFrom) {
    Fd out(hostio::createAt(staged, src.st.st_mode));
    if (!out.valid()) return hostio::folderError(errno, win);
    int err = hostio::copyData(src.fd.get(), out.get(), static_cast<std::uint64_t>(src.st.st_size));
    // No fsync per file (it made an apply three times slower than cp); the
    // write-back starts now instead, as ext4 does by itself for a file
    // renamed over another, so the data is not left for minutes in memory.
    if (err == 0) ::sync_file_range(out.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    const int closeErr = out.close();
    if (err == 0) err = closeErr;
    if (err == 0) return {};
    ::unlink(staged.c_str());
    if (err == hostio::kSourceShrank) {
        return Error{ErrorKind::IoError, winFrom, "the file got shorter while it was copied"};
    }
    return hostio::folderError(err, win);
}

namespace {

std::string kb(std::uint64_t bytes) {
    return std::to_string((bytes + 1023) / 1024) + " KB";
}

}  // namespace

Result<void> checkSpace(const fs::path& dir, const std::vector<Need>& files) {
    struct statvfs vfs;
    if (::statvfs(dir.c_str(), &vfs) != 0) return {};  // no answer: the copy will tell
    const std::uint64_t block = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    // fusefat reports no blocks at all on FAT32: a size of nothing is no answer.
    if (block == 0 || vfs.f_blocks == 0) return {};
    const std::uint64_t free = static_cast<std::uint64_t>(vfs.f_bavail) * block;
    auto blocks = [&](std::uint64_t bytes) {
        return (bytes / block + (bytes % block != 0)) * block;
    };
    std::uint64_t need = block;
    for (const Need& f : files) need += blocks(f.bytes);
    if (need <= free) return {};
    std::uint64_t sum = block;
    for (const Need& f : files) {
        sum += blocks(f.bytes);
        if (sum > free) {
            return Error{ErrorKind::DiskFull, *f.win,
                         "it needs " + kb(need) + ", the disk has " + kb(free) + " free"};
        }
    }
    return {};
}

}  // namespace copying

}  // namespace platform
