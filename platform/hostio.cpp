/*
 * Wraps the host's file calls for staged file replacement and for finding names without regard to
 * case. New bytes go through copyData() into a file from createTemp(), keepBackup() can give the
 * old file a second name, and renameFile() puts the new one in place. Calls that yield a
 * descriptor return -1 and leave the reason in errno, while the copy, rename and link steps return
 * 0 or the errno value itself.
 */
#include "platform/hostio.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/casefold.h"
#include "platform/faults.h"

namespace platform::hostio {

namespace fs = std::filesystem;

Fd& Fd::operator=(Fd&& o) noexcept {
    // Without this check a self-move would close the descriptor and then take back -1.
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
    // release() runs first, so fd_ is already -1 even when ::close fails, and the destructor
    // cannot close the same number twice.
    const int rc = ::close(release());
    return rc == 0 ? 0 : errno;
}

namespace {

// Sets errno as a failed system call would, so callers report an injected fault through their
// normal error path.
bool injectedFail(faults::Operation op) {
    if (const int err = faults::injected(op)) {
        errno = err;
        return true;
    }
    return false;
}

// Shared by createTemp() and keepBackup(); being atomic, it gives two threads different numbers,
// while the pid in the name separates processes.
std::atomic<unsigned> gTempCounter{0};

}  // namespace

std::optional<std::string> findEntry(const fs::path& dir, const std::string& name) {
    return FolderIndex(dir).find(name);
}

std::optional<std::string> FolderIndex::find(const std::string& name) {
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as an existing entry.
    if (::lstat(joinHostPath(dir_, name).c_str(), &st) == 0) return name;
    // Only a missing name leads to the folded lookup; any other error, such as EACCES, ends as
    // "not found".
    if (errno != ENOENT) return std::nullopt;
    const FolderChild* child = FolderCache::find(cache_.children(dir_), dir_, name, foldName(name));
    if (child == nullptr) return std::nullopt;
    return child->name;
}

Error notFoundOrErrno(int err, const fs::path& host, std::string winPath) {
    Error e = errorFromErrno(err, std::move(winPath));
    if (err == ENOENT) {
        struct stat st;
        // For a missing /a/b/c this asks about /a/b: a folder there gives FileNotFound, anything
        // else PathNotFound.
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
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
    ReadOnlyFile f{Fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)), {}};
    if (!f.fd.valid()) return notFoundOrErrno(errno, host, winPath);
    // Taken from the descriptor, so it describes the file actually opened even if the path is
    // renamed meanwhile.
    if (::fstat(f.fd.get(), &f.st) != 0) return errorFromErrno(errno, winPath);
    return f;
}

bool readOnly(const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int openSource(const fs::path& p) {
    if (injectedFail(faults::Operation::OpenRead)) return -1;
    return ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
}

int createTemp(const fs::path& dir, fs::path& made, mode_t mode) {
    if (injectedFail(faults::Operation::OpenWrite)) return -1;
    for (;;) {
        // Hidden and ending in ".tmp", so it never looks like a picture.
        made = dir / (".~qs-stage-" + std::to_string(::getpid()) + "-" +
                      std::to_string(gTempCounter.fetch_add(1)) + ".tmp");
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        // The umask can trim the mode given to open but not fchmod, so the permissions are set
        // here. The mask drops setuid, setgid and sticky: 04755 becomes 0755.
        if (fd >= 0 && ::fchmod(fd, mode & 0777) != 0) {
            // close and unlink may overwrite errno, so the fchmod error is saved for the caller.
            const int err = errno;
            ::close(fd);
            ::unlink(made.c_str());
            errno = err;
            return -1;
        }
        return fd;
    }
}

int copyData(int in, int out) {
    if (injectedFail(faults::Operation::Write)) return errno;
    // The kernel copies without a trip through user space; plain read/write
    // is kept for file systems that offer neither call.
    const std::size_t chunk = 1 << 30;
    bool kernel = true;
    while (kernel) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, chunk, 0);
        if (n == 0) return 0;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        // These errors mean the call cannot serve this pair of files; others, such as ENOSPC, are
        // final. Null offsets make each call advance both file positions, so the next method
        // continues where this one stopped.
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            return errno;
        }
        kernel = false;
    }
    while (true) {
        const ssize_t n = ::sendfile(out, in, nullptr, chunk);
        if (n == 0) return 0;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EINVAL && errno != ENOSYS) return errno;
        break;
    }
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        for (ssize_t done = 0; done < n;) {
            // A write may be short: if 4096 of 65536 bytes go out, the next pass sends the
            // remaining 61440 from buf + 4096.
            const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += w;
        }
    }
}

int renameFile(const fs::path& from, const fs::path& to) {
    if (injectedFail(faults::Operation::Rename)) return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int keepBackup(const fs::path& target, fs::path& made) {
    if (injectedFail(faults::Operation::Link)) return errno;
    for (;;) {
        made = target.parent_path() / (".~qs-keep-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(gTempCounter.fetch_add(1)) + ".tmp");
        // A second name for the same inode: the file stays where it is until
        // the new one is renamed over it.
        if (::link(target.c_str(), made.c_str()) == 0) return 0;
        // link never replaces an existing name, so a leftover with this name is kept and the next
        // number tried.
        if (errno != EEXIST) return errno;
    }
}

}  // namespace platform::hostio
