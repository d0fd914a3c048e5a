#include "platform/host/hostio.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/base/faults.h"
#include "platform/text/casefold.h"

namespace platform::hostio {

namespace fs = std::filesystem;

Fd& Fd::operator=(Fd&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = o.release();
    }
    return *this;
}

Fd::~Fd() {
    close();
}

int Fd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

int Fd::close() {
    if (fd_ < 0) return 0;
    const int rc = ::close(release());
    return rc == 0 ? 0 : errno;
}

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

bool readOnly(const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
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

int createAt(const fs::path& p, mode_t mode) {
    if (injectedFail(faults::Operation::OpenWrite)) return -1;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // FAT through FUSE keeps no permission bits and refuses to set them.
    if (fd >= 0 && ::fchmod(fd, mode & 0777) != 0 && errno != ENOSYS && errno != EOPNOTSUPP &&
        errno != EPERM) {
        const int err = errno;
        ::close(fd);
        ::unlink(p.c_str());
        errno = err;
        return -1;
    }
    return fd;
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
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    // Some file systems cannot sync a folder; their entries are as durable
    // as they get.
    if (err == EINVAL || err == ENOTSUP || err == EBADF) err = 0;
    ::close(fd);
    return err;
}

int syncFileSystem(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

}  // namespace platform::hostio
