// Open files on Windows: handles from CreateFileW, read and written with
// ReadFile and WriteFile.
#include <windows.h>

#include <algorithm>

#include "platform/base/faults.h"
#include "platform/base/win32/companions.h"
#include "platform/host/host.h"
#include "platform/host/win32/win_error.h"

namespace platform::host {

namespace fs = std::filesystem;
using platform::win32::fdOf;
using platform::win32::handleOf;
using win32::lastErrno;

namespace {

// Others may read, write, rename and delete what we hold open, as a POSIX
// descriptor lets them.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// OPEN_EXISTING means this never creates a file. On failure out is untouched; on success the new
// Fd takes over the handle.
Status openHandle(const fs::path& p, DWORD access, DWORD flags, Fd& out) {
    const HANDLE h =
        ::CreateFileW(p.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastErrno();
    out = Fd(fdOf(h));
    return 0;
}

// A name of ours that is a link (a reparse point) is refused, as O_NOFOLLOW
// refuses it.
Status refuseLink(Fd& f) {
    FileInfo info;
    // Passing true finds a link only if the handle was opened with FILE_FLAG_OPEN_REPARSE_POINT;
    // otherwise the handle is already the target's.
    if (const Status s = win32::infoOf(handleOf(f), true, info); s != 0) return s;
    if (info.kind != Kind::Link) return 0;
    f.close();
    return ELOOP;
}

// FILE_FLAG_BACKUP_SEMANTICS opens files as well as folders, so the kind is checked on the handle
// afterwards. ENOTDIR matches what O_DIRECTORY gives on POSIX.
Status refuseNonFolder(Fd& f) {
    FileInfo info;
    if (const Status s = win32::infoOf(handleOf(f), false, info); s != 0) return s;
    if (info.kind == Kind::Folder) return 0;
    f.close();
    return ENOTDIR;
}

// A positional call leaves the handle's own offset where it was, as pread
// and pwrite do; ReadFile and WriteFile with an OVERLAPPED offset move it.
class KeepOffset {
  public:
    // Moving by zero from the current position changes nothing and reports the offset into at_.
    explicit KeepOffset(HANDLE h) : h_(h) {
        LARGE_INTEGER zero{};
        ::SetFilePointerEx(h_, zero, &at_, FILE_CURRENT);
    }
    // Running in the destructor puts the offset back on every way out of a read or write, errors
    // included.
    ~KeepOffset() { ::SetFilePointerEx(h_, at_, nullptr, FILE_BEGIN); }
    // A copy would set the offset a second time, at a moment when the handle may have moved on.
    KeepOffset(const KeepOffset&) = delete;
    KeepOffset& operator=(const KeepOffset&) = delete;

  private:
    HANDLE h_;
    LARGE_INTEGER at_{};
};

// Splits the offset into the two 32-bit halves Windows wants: 0x100000010 becomes Offset 0x10 and
// OffsetHigh 1.
OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(offset);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return o;
}

// ReadFile and WriteFile take a 32-bit count. Without this cap of 1 GiB, a request of exactly 4
// GiB would be cast to 0; with it, the loops take four rounds.
constexpr std::size_t kMaxCall = 1u << 30;

}  // namespace

Status open(const fs::path& p, Open how, Fd& out) {
    switch (how) {
        case Open::Read:
            if (const int err = faults::injected(faults::Operation::OpenRead)) return err;
            // The backup flag lets a folder open here too, as O_RDONLY does on POSIX.
            return openHandle(p, GENERIC_READ, FILE_FLAG_BACKUP_SEMANTICS, out);
        case Open::ReadOwn: {
            const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
            if (const Status s = openHandle(p, GENERIC_READ, flags, out); s != 0) return s;
            return refuseLink(out);
        }
        case Open::Folder:
            if (const Status s = openHandle(p, GENERIC_READ, FILE_FLAG_BACKUP_SEMANTICS, out);
                s != 0) {
                return s;
            }
            return refuseNonFolder(out);
        case Open::OwnFolder: {
            const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
            if (const Status s = openHandle(p, GENERIC_READ, flags, out); s != 0) return s;
            // Links must be refused first: refuseNonFolder asks without keepLinks, so it would
            // accept a link to a folder as a folder.
            if (const Status s = refuseLink(out); s != 0) return s;
            return refuseNonFolder(out);
        }
    }
    // Reached only by a value outside the four cases.
    return EINVAL;
}

Status create(const fs::path& p, std::uint32_t, Bits, Purpose purpose, Fd& out) {
    if (purpose == Purpose::Data) {
        if (const int err = faults::injected(faults::Operation::OpenWrite)) return err;
    }
    // Windows keeps no permission bits: a new file is never read-only, so the
    // next apply can replace it.
    const DWORD attributes =
        win32::ourHiddenName(p) ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL;
    // CREATE_NEW fails if the name exists, so existing content is never overwritten, as with
    // O_EXCL on POSIX.
    const HANDLE h = ::CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                   CREATE_NEW, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastErrno();
    out = Fd(fdOf(h));
    // Noted only once the file exists. syncFileSystem later flushes the noted files of a volume by
    // path, which is how a new file gets to disk without a syncData of its own.
    win32::rememberUnflushed(p);
    return 0;
}

Status reopen(const Fd& f, Fd& out) {
    // Works from the handle and not from a path, so a rename in between doesn't matter. The new
    // handle has its own offset.
    const HANDLE h = ::ReOpenFile(handleOf(f), GENERIC_READ, kShareAll, 0);
    if (h == INVALID_HANDLE_VALUE) return lastErrno();
    out = Fd(fdOf(h));
    return 0;
}

Status statusOf(const Fd& f, FileInfo& out) {
    return win32::infoOf(handleOf(f), false, out);
}

Status heldStatusOf(const Fd& f, FileInfo& out) {
    return win32::infoOf(handleOf(f), false, out);
}

Status readInto(const Fd& f, void* into, std::size_t size, std::size_t& got,
                std::optional<std::uint64_t> offset) {
    const HANDLE h = handleOf(f);
    std::optional<KeepOffset> keep;
    // Made only for a positional call; it lives until the function returns, so the offset is put
    // back after the last round and not between rounds.
    if (offset) keep.emplace(h);
    got = 0;
    auto* bytes = static_cast<char*>(into);
    while (got < size) {
        const auto want = static_cast<DWORD>(std::min(size - got, kMaxCall));
        DWORD n = 0;
        OVERLAPPED o = at(offset.value_or(0) + got);
        // With a null OVERLAPPED, ReadFile starts at the handle's own offset and moves it on, so o
        // is used only for a positional read. There, offset 100 with 30 bytes already read
        // continues at 130.
        if (!::ReadFile(h, bytes + got, want, &n, offset ? &o : nullptr)) {
            // A positional read past the end fails with ERROR_HANDLE_EOF, while a plain one
            // succeeds with n at 0. Both end the loop and return 0, with got telling how much
            // came.
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return lastErrno();
        }
        if (n == 0) break;
        got += n;
    }
    return 0;
}

Status writeAll(const Fd& f, const void* data, std::size_t size,
                std::optional<std::uint64_t> offset) {
    const HANDLE h = handleOf(f);
    std::optional<KeepOffset> keep;
    if (offset) keep.emplace(h);
    std::size_t done = 0;
    const auto* bytes = static_cast<const char*>(data);
    while (done < size) {
        const auto want = static_cast<DWORD>(std::min(size - done, kMaxCall));
        DWORD n = 0;
        OVERLAPPED o = at(offset.value_or(0) + done);
        if (!::WriteFile(h, bytes + done, want, &n, offset ? &o : nullptr)) return lastErrno();
        // Without this, a write that takes nothing and reports no error would repeat forever.
        if (n == 0) return EIO;
        done += n;
    }
    return 0;
}

Status seek(const Fd& f, std::uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(handleOf(f), to, nullptr, FILE_BEGIN) ? 0 : lastErrno();
}

Status offsetOf(const Fd& f, std::uint64_t& out) {
    LARGE_INTEGER zero{}, at{};
    // A move of zero from the current position only reads the offset.
    if (!::SetFilePointerEx(handleOf(f), zero, &at, FILE_CURRENT)) return lastErrno();
    out = static_cast<std::uint64_t>(at.QuadPart);
    return 0;
}

Status setModified(const Fd& f, Time modified) {
    const FILETIME t = win32::fileTimeOf(modified);
    // The two null arguments leave the creation and access times as they are.
    return ::SetFileTime(handleOf(f), nullptr, nullptr, &t) ? 0 : lastErrno();
}

}  // namespace platform::host
