// Open files on a POSIX host.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/base/faults.h"
#include "platform/host/host.h"
#include "platform/host/posix/stat_info.h"

namespace platform::host {

namespace fs = std::filesystem;

namespace {

// Turns file operations on a POSIX host into system calls on descriptors: a path is opened or
// created into an Fd, and the other calls read, write, position or describe what that Fd holds.
// Results go out through reference parameters, and the return value is 0 or an errno value. New
// descriptors are built in a local Fd and moved to the caller only on success, so a failed call
// leaves the caller's Fd as it was. Creating a file uses the held status to see which permission
// bits it really got.
int flagsFor(Open how) {
    switch (how) {
        case Open::Read:
            // O_NONBLOCK keeps the open from waiting for a writer when the path turns out to be a
            // FIFO.
            return O_RDONLY | O_CLOEXEC | O_NONBLOCK;
        case Open::ReadOwn:
            // O_NOFOLLOW refuses a link only as the last part of the path, with ELOOP; links in
            // the folders before it are still followed.
            return O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        case Open::Folder:
            return O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        case Open::OwnFolder:
            return O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;
    }
    return O_RDONLY | O_CLOEXEC;
}

// A file system that keeps no permission bits (FAT through FUSE) refuses to
// set them, some with EPERM; the file is as good without.
bool keepsNoBits(int err) {
    return notSupportedHere(err) || err == EPERM;
}

}  // namespace

Status open(const fs::path& p, Open how, Fd& out) {
    if (how == Open::Read) {
        if (const int err = faults::injected(faults::Operation::OpenRead)) return err;
    }
    Fd fd(::open(p.c_str(), flagsFor(how)));
    if (!fd.valid()) return errno;
    out = std::move(fd);
    return 0;
}

Status create(const fs::path& p, std::uint32_t bits, Bits how, Purpose purpose, Fd& out) {
    if (purpose == Purpose::Data) {
        if (const int err = faults::injected(faults::Operation::OpenWrite)) return err;
    }
    // Exact drops the setuid, setgid and sticky bits: 04755 becomes 0755.
    const mode_t asked = how == Bits::Exact ? bits & 0777 : bits;
    // With O_EXCL an existing name fails with EEXIST, so the unlink below is reached only after
    // this call has made the file.
    Fd fd(::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, asked));
    if (!fd.valid()) return errno;
    // Set again only where the umask took bits: a request to the file
    // system less per file, and FAT through FUSE has fixed bits anyway.
    FileInfo made;
    // With a umask of 022, an asked 0666 arrives as 0644 and needs the fchmod. A status that can't
    // be read counts as not as asked.
    const bool asAsked =
        how != Bits::Exact || (heldStatusOf(fd, made) == 0 && (made.permissions & 0777) == asked);
    if (!asAsked && ::fchmod(fd.get(), asked) != 0 && !keepsNoBits(errno)) {
        // Kept before close and unlink, which may overwrite errno.
        const int err = errno;
        fd.close();
        ::unlink(p.c_str());
        return err;
    }
    out = std::move(fd);
    return 0;
}

Status reopen(const Fd& f, Fd& out) {
    // Opening through /proc gives a new open file description with its own offset, where dup would
    // share the offset of f. It also needs no path, so a rename in between does no harm.
    const std::string self = "/proc/self/fd/" + std::to_string(f.get());
    Fd again(::open(self.c_str(), O_RDONLY | O_CLOEXEC));
    if (!again.valid()) return errno;
    struct stat was {};
    struct stat is {};
    if (::fstat(f.get(), &was) != 0 || ::fstat(again.get(), &is) != 0) return errno;
    // Device and inode together identify a file; a mismatch means the new descriptor holds
    // something else, and it is closed on return.
    if (was.st_dev != is.st_dev || was.st_ino != is.st_ino) return ESTALE;
    out = std::move(again);
    return 0;
}

Status statusOf(const Fd& f, FileInfo& out) {
    struct stat st;
    if (::fstat(f.get(), &st) != 0) return errno;
    out = posix::infoOf(st);
    return 0;
}

Status heldStatusOf(const Fd& f, FileInfo& out) {
    struct statx x;
    // The empty path with AT_EMPTY_PATH describes f itself. AT_STATX_DONT_SYNC lets a network file
    // system answer from cached attributes, so the answer can be older than the one from statusOf.
    if (::statx(f.get(), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_BASIC_STATS, &x) != 0) {
        return errno;
    }
    struct stat st {};
    st.st_dev = ::makedev(x.stx_dev_major, x.stx_dev_minor);
    st.st_ino = static_cast<ino_t>(x.stx_ino);
    st.st_mode = x.stx_mode;
    st.st_size = static_cast<off_t>(x.stx_size);
    st.st_mtim = {x.stx_mtime.tv_sec, x.stx_mtime.tv_nsec};
    st.st_ctim = {x.stx_ctime.tv_sec, x.stx_ctime.tv_nsec};
    out = posix::infoOf(st);
    return 0;
}

Status readInto(const Fd& f, void* into, std::size_t size, std::size_t& got,
                std::optional<std::uint64_t> at) {
    auto* bytes = static_cast<char*>(into);
    got = 0;
    while (got < size) {
        // A short read is continued: of 10 bytes, if the first call brings 4, the next asks for 6
        // at *at + 4. pread leaves the descriptor's offset alone, while read moves it.
        const ssize_t n =
            at ? ::pread(f.get(), bytes + got, size - got, static_cast<off_t>(*at + got))
               : ::read(f.get(), bytes + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // End of file is no error: the call returns 0 and the caller must compare got with size.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

Status writeAll(const Fd& f, const void* data, std::size_t size, std::optional<std::uint64_t> at) {
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n =
            at ? ::pwrite(f.get(), bytes + done, size - done, static_cast<off_t>(*at + done))
               : ::write(f.get(), bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;  // nothing taken and no reason given
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

Status seek(const Fd& f, std::uint64_t offset) {
    const off_t at = static_cast<off_t>(offset);
    return ::lseek(f.get(), at, SEEK_SET) == at ? 0 : errno;
}

Status offsetOf(const Fd& f, std::uint64_t& out) {
    const off_t at = ::lseek(f.get(), 0, SEEK_CUR);
    if (at < 0) return errno;
    out = static_cast<std::uint64_t>(at);
    return 0;
}

Status setModified(const Fd& f, Time modified) {
    // The first entry is the access time, which UTIME_OMIT leaves unchanged; the second is the
    // modification time.
    const timespec times[2] = {{0, UTIME_OMIT}, {modified.sec, modified.nsec}};
    return ::futimens(f.get(), times) == 0 ? 0 : errno;
}

}  // namespace platform::host
