// Copying a file's bytes. The kernel copies without a trip through user
// space where it can; plain read/write stays for file systems (FUSE ones,
// older kernels) that offer neither call.
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/base/faults.h"
#include "platform/host/host.h"

namespace platform::host {

namespace {

constexpr std::uint64_t kChunk = 1 << 30;

// The kernel's ways of saying "not here, not this way": the next way is
// tried. A copy between file systems, or into one that refuses it, says so
// with EXDEV or EPERM as well.
bool unsupported(int err) {
    return notSupportedHere(err) || err == EXDEV || err == EPERM;
}

// Runs one kernel copy call until `left` is done, the call gives up (0) or
// is unsupported; 0 or errno.
template <typename Call>
int kernelCopy(faults::Operation op, std::uint64_t& left, Call call) {
    while (left > 0) {
        ssize_t n = -1;
        if (const int err = faults::injected(op)) {
            errno = err;
        } else {
            n = call(static_cast<std::size_t>(std::min(left, kChunk)));
        }
        if (n > 0) {
            left -= static_cast<std::uint64_t>(n);
        } else if (n == 0) {
            return 0;  // at the end, or a call that copies nothing here: read() decides
        } else if (errno != EINTR) {
            return unsupported(errno) ? 0 : errno;
        }
    }
    return 0;
}

Status plainCopy(const Fd& in, const Fd& out, std::uint64_t left) {
    char buf[1 << 16];
    while (left > 0) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof buf));
        std::size_t got = 0;
        if (const Status err = readInto(in, buf, want, got); err != 0) return err;
        if (const Status err = writeAll(out, buf, got); err != 0) return err;
        if (got < want) return kSourceShrank;
        left -= got;
    }
    return 0;
}

// sendfile() into a FUSE file system writes a page per request: twice the
// time of read() and write() on fusefat. Asked once per device (statfs is a
// round trip to the daemon there).
bool onFuse(const Fd& fd) {
    constexpr long kFuseMagic = 0x65735546;
    static std::atomic<std::uint64_t> lastDev{0};
    static std::atomic<bool> lastFuse{false};
    FileInfo info;
    if (heldStatusOf(fd, info) != 0) return false;
    if (info.id.device == lastDev.load(std::memory_order_acquire)) {
        return lastFuse.load(std::memory_order_relaxed);
    }
    struct statfs fs;
    const bool fuse = ::fstatfs(fd.get(), &fs) == 0 && static_cast<long>(fs.f_type) == kFuseMagic;
    lastFuse.store(fuse, std::memory_order_relaxed);
    lastDev.store(info.id.device, std::memory_order_release);
    return fuse;
}

}  // namespace

Status copyData(const Fd& in, const Fd& out, std::uint64_t limit) {
    if (const int err = faults::injected(faults::Operation::Write)) return err;
    std::uint64_t left = limit;
    int err = kernelCopy(faults::Operation::CopyRange, left, [&](std::size_t n) {
        return ::copy_file_range(in.get(), nullptr, out.get(), nullptr, n, 0);
    });
    if (err != 0) return err;
    if (onFuse(out)) return plainCopy(in, out, left);
    err = kernelCopy(faults::Operation::SendFile, left,
                     [&](std::size_t n) { return ::sendfile(out.get(), in.get(), nullptr, n); });
    if (err != 0) return err;
    return plainCopy(in, out, left);
}

}  // namespace platform::host
