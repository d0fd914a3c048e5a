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

Error destinationError(int err, std::string win) {
    Error e = errorFromErrno(err, std::move(win));
    if (err == ENOENT || err == ENOTDIR) e.kind = ErrorKind::PathNotFound;  // the folder is gone
    return e;
}

Result<bool> sameAsSource(const fs::path& dst, const struct stat& src, const std::string& win) {
    struct stat st;
    if (::stat(dst.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        return destinationError(errno, win);
    }
    if (sameInode(st, src)) return true;
    if (S_ISDIR(st.st_mode)) return Error{ErrorKind::PermissionDenied, win, "it is a folder"};
    if (hostio::readOnly(st)) {
        return Error{ErrorKind::PermissionDenied, win, "the file is read-only"};
    }
    return false;
}

Result<Source> openSource(const fs::path& host, const std::string& win) {
    Source s;
    s.fd = Fd(hostio::openSource(host));
    if (!s.fd.valid()) return hostio::notFoundOrErrno(errno, host, win);
    if (::fstat(s.fd.get(), &s.st) != 0) return errorFromErrno(errno, win);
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
    if (!out.valid()) return destinationError(errno, win);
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
    return destinationError(err, win);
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
    if (block == 0) return {};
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

Result<void> System::copyFile(std::string_view from, std::string_view to) const {
    auto srcHost = toHost(from);
    if (!srcHost) return srcHost.error();
    auto dstHost = toHost(to);
    if (!dstHost) return dstHost.error();
    const std::string winFrom = fullPath(from)->str();
    const std::string winTo = fullPath(to)->str();

    auto src = copying::openSource(*srcHost, winFrom);
    if (!src) return src.error();
    auto same = copying::sameAsSource(*dstHost, src->st, winTo);
    if (!same) return same.error();
    if (*same) return {};  // onto itself: nothing to do, nothing truncated

    const copying::Need need{static_cast<std::uint64_t>(src->st.st_size), &winTo};
    if (auto r = copying::checkSpace(dstHost->parent_path(), {need}); !r) return r;
    const fs::path staged = hostio::tempName(dstHost->parent_path(), hostio::TempKind::Stage);
    if (auto r = copying::stage(*src, staged, winTo, winFrom); !r) return r;
    if (const int err = hostio::renameFile(staged, *dstHost); err != 0) {
        ::unlink(staged.c_str());
        return copying::destinationError(err, winTo);
    }
    return {};
}

}  // namespace platform
