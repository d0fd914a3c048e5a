#include "platform/host/hostio.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <string>

#include "platform/base/faults.h"
#include "platform/text/casefold.h"

namespace platform::hostio {

namespace fs = std::filesystem;

namespace {

bool injectedFail(faults::Operation op) {
    if (const int err = faults::injected(op)) {
        errno = err;
        return true;
    }
    return false;
}

std::atomic<unsigned> gTempCounter{0};

}  // namespace

std::optional<std::string> findEntry(const fs::path& dir, const std::string& name) {
    // A path is resolved one name at a time: one lstat, no folder scan, when
    // the name is there as written (the host resolves it either way).
    struct stat st;
    if (::lstat((dir / name).c_str(), &st) == 0) return name;
    if (errno != ENOENT) return std::nullopt;
    return FolderIndex(dir).find(name);
}

std::optional<std::string> FolderIndex::find(const std::string& name) {
    const FolderChild* child = FolderCache::find(cache_.children(dir_), name, foldName(name));
    if (child == nullptr) return std::nullopt;
    return child->name;
}

std::optional<std::string> FolderIndex::twin(const std::string& name, const std::string& stored) {
    const auto it = cache_.children(dir_).find(foldName(name));
    if (it == cache_.children(dir_).end()) return std::nullopt;
    for (const FolderChild& entry : it->second) {
        if (entry.name == stored) continue;
        struct stat st;
        if (::lstat(joinHostPath(dir_, entry.name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            return entry.name;
        }
    }
    return std::nullopt;
}

Error notFoundOrErrno(int err, const fs::path& host, std::string winPath) {
    Error e = errorFromErrno(err, std::move(winPath));
    if (err == ENOENT) {
        struct stat st;
        const bool folderThere =
            ::stat(host.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        e.kind = folderThere ? ErrorKind::FileNotFound : ErrorKind::PathNotFound;
    }
    return e;
}

Error folderError(int err, std::string winPath) {
    Error e = errorFromErrno(err, std::move(winPath));
    if (err == ENOENT || err == ENOTDIR) e.kind = ErrorKind::PathNotFound;
    return e;
}

Result<ReadOnlyFile> openForReading(const fs::path& host, const std::string& winPath) {
    ReadOnlyFile f{Fd(injectedFail(faults::Operation::OpenRead)
                          ? -1
                          : ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)),
                   {}};
    if (!f.fd.valid()) return notFoundOrErrno(errno, host, winPath);
    if (::fstat(f.fd.get(), &f.st) != 0) return errorFromErrno(errno, winPath);
    return f;
}

int statOpen(int fd, struct stat& st) {
    struct statx x;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_BASIC_STATS, &x) != 0) {
        return errno;
    }
    st = {};
    st.st_dev = ::makedev(x.stx_dev_major, x.stx_dev_minor);
    st.st_ino = static_cast<ino_t>(x.stx_ino);
    st.st_mode = x.stx_mode;
    st.st_nlink = x.stx_nlink;
    st.st_uid = x.stx_uid;
    st.st_gid = x.stx_gid;
    st.st_size = static_cast<off_t>(x.stx_size);
    st.st_blksize = static_cast<blksize_t>(x.stx_blksize);
    st.st_blocks = static_cast<blkcnt_t>(x.stx_blocks);
    return 0;
}

int fileSystemOf(const fs::path& dir, struct statfs& out) {
    fs::path at = dir;
    while (::statfs(at.c_str(), &out) != 0) {
        if (errno != ENOENT || !at.has_relative_path()) return errno;
        at = at.parent_path();
    }
    return 0;
}

bool allocatesAtWriteBack(const struct statfs& fs) {
    constexpr long kExt4 = 0xEF53, kXfs = 0x58465342, kBtrfs = 0x9123683E, kTmpfs = 0x01021994;
    const long type = static_cast<long>(fs.f_type);
    return type == kExt4 || type == kXfs || type == kBtrfs || type == kTmpfs;
}

bool allocatesAtWriteBack(const fs::path& dir) {
    struct statfs vfs;
    return fileSystemOf(dir, vfs) == 0 && allocatesAtWriteBack(vfs);
}

bool readOnly(const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool ownName(std::string_view name) {
    constexpr std::string_view kOurs = ".~qs-";
    if (name.size() < kOurs.size()) return false;
    for (std::size_t i = 0; i < kOurs.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != kOurs[i]) return false;
    }
    return true;
}

const char* tempStem(TempKind kind) {
    switch (kind) {
        case TempKind::Stage:
            return ".~qs-stage-";
        case TempKind::Keep:
            return ".~qs-keep-";
        case TempKind::Unpack:
            return ".~qs-unpack-";
        case TempKind::Staging:
            return ".~qs-staging-";
        case TempKind::Work:
            return ".~qs-work-";
        case TempKind::FillNote:
            return ".~qs-fill-note-";
        default:
            return "";
    }
}

fs::path tempName(const fs::path& dir, TempKind kind) {
    // Hidden and ending in ".tmp", so none ever looks like a picture.
    switch (kind) {
        case TempKind::Journal:
            return dir / ".~qs-apply-journal.tmp";
        case TempKind::Committed:
            return dir / ".~qs-apply-committed.tmp";
        case TempKind::Lock:
            return dir / ".~qs-apply-lock.tmp";
        case TempKind::Filling:
            return dir / ".~qs-filling.tmp";
        default:
            break;
    }
    const char* stem = tempStem(kind);
    const std::string pid = std::to_string(::getpid()) + "-";
    for (;;) {
        fs::path made = dir / (stem + pid + std::to_string(gTempCounter.fetch_add(1)) + ".tmp");
        // An unpack creates its name at once with O_EXCL and takes the next
        // when it is taken; a probe would cost a call per file of the pack.
        if (kind == TempKind::Unpack) return made;
        struct stat st;
        if (::lstat(made.c_str(), &st) != 0) return made;  // or its folder is the trouble
    }
}

bool present(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

Fd createAt(const fs::path& p, mode_t mode, Bits bits) {
    const mode_t asked = bits == Bits::Exact ? mode & 0777 : mode;
    Fd fd(::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, asked));
    if (!fd.valid() || bits != Bits::Exact) return fd;
    // Set again only where the umask took bits: a request to the file
    // system less per file, and FAT through FUSE has fixed bits anyway.
    struct stat st;
    if (statOpen(fd.get(), st) == 0 && (st.st_mode & 0777) == asked) return fd;
    // FAT through FUSE keeps no permission bits and refuses to set them.
    if (::fchmod(fd.get(), asked) != 0 && errno != ENOSYS && errno != EOPNOTSUPP &&
        errno != EPERM) {
        const int err = errno;
        fd.close();
        ::unlink(p.c_str());
        errno = err;
        return Fd();
    }
    return fd;
}

ReadCount readInto(int fd, void* into, std::size_t size, std::optional<std::uint64_t> at) {
    auto* bytes = static_cast<char*>(into);
    ReadCount r;
    while (r.got < size) {
        const ssize_t n =
            at ? ::pread(fd, bytes + r.got, size - r.got, static_cast<off_t>(*at + r.got))
               : ::read(fd, bytes + r.got, size - r.got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.err = errno;
            break;
        }
        if (n == 0) break;
        r.got += static_cast<std::size_t>(n);
    }
    return r;
}

int writeAll(int fd, const void* data, std::size_t size, std::optional<std::uint64_t> at) {
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n =
            at ? ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(*at + done))
               : ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;  // nothing taken and no reason given
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int renameFile(const fs::path& from, const fs::path& to) {
    if (injectedFail(faults::Operation::Rename)) return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int moveAside(const fs::path& target, const fs::path& keep) {
    if (injectedFail(faults::Operation::Aside)) return errno;
    // A rename, not a second link: FAT and exFAT have no hard links.
    return ::rename(target.c_str(), keep.c_str()) == 0 ? 0 : errno;
}

int removeTree(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);  // links are removed, never followed
    return ec ? ec.value() : 0;
}

int syncFolder(const fs::path& dir) {
    const Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return errno;
    const int err = ::fsync(fd.get()) == 0 ? 0 : errno;
    // Some file systems cannot sync a folder; their entries are as durable
    // as they get.
    return err == EINVAL || err == ENOTSUP || err == EBADF ? 0 : err;
}

int syncFileSystem(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

}  // namespace platform::hostio
