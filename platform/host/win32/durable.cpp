// Durability, locks and file systems on Windows.
#include <windows.h>

#include <mutex>
#include <vector>

#include "platform/base/win32/companions.h"
#include "platform/host/host.h"
#include "platform/host/win32/win_error.h"

namespace platform::host {

namespace fs = std::filesystem;
using platform::win32::handleOf;
using win32::lastErrno;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::mutex unflushedLock;
std::vector<fs::path>& unflushed() {
    static std::vector<fs::path> paths;
    return paths;
}

std::wstring volumeOf(const fs::path& p) {
    wchar_t root[MAX_PATH + 1];
    if (!::GetVolumePathNameW(p.c_str(), root, MAX_PATH + 1)) return {};
    std::wstring out = root;
    for (auto& c : out) c = static_cast<wchar_t>(::towupper(c));
    return out;
}

// FlushFileBuffers needs a handle open for writing; on a folder that only
// some file systems allow.
Status flushPath(const fs::path& p, DWORD flags) {
    const HANDLE h =
        ::CreateFileW(p.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastErrno();
    const Status s = ::FlushFileBuffers(h) ? 0 : lastErrno();
    ::CloseHandle(h);
    return s;
}

Status flushUnflushedOn(const std::wstring& volume) {
    std::vector<fs::path> mine;
    {
        const std::lock_guard hold(unflushedLock);
        auto& all = unflushed();
        for (auto it = all.begin(); it != all.end();) {
            if (volumeOf(it->parent_path()) == volume) {
                mine.push_back(std::move(*it));
                it = all.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const fs::path& p : mine) {
        const Status s = flushPath(p, 0);
        // A file renamed or removed since was no longer ours to keep.
        if (s != 0 && s != ENOENT) return s;
    }
    return 0;
}

fs::path finalPathOf(HANDLE h) {
    std::wstring buf(MAX_PATH, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), 0);
    if (n >= buf.size()) {
        buf.resize(n + 1);
        n = ::GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), 0);
    }
    buf.resize(n);
    return buf;
}

bool isFolder(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION by;
    return ::GetFileInformationByHandle(h, &by) && (by.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

Status lockHandle(HANDLE h) {
    OVERLAPPED whole{};
    if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                     &whole)) {
        return 0;
    }
    const DWORD code = ::GetLastError();
    return code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING ? EWOULDBLOCK
                                                                    : win32::errnoOf(code);
}

}  // namespace

namespace win32 {
void rememberUnflushed(const fs::path& p) {
    const std::lock_guard hold(unflushedLock);
    unflushed().push_back(p);
}
}  // namespace win32

void startWriteBack(const Fd&) {
    // Windows writes back on its own schedule; the flush waits for it.
}

Status syncData(const Fd& f) {
    return ::FlushFileBuffers(handleOf(f)) ? 0 : lastErrno();
}

Status syncFolder(const fs::path& dir) {
    const Status s = flushPath(dir, FILE_FLAG_BACKUP_SEMANTICS);
    // FAT and others cannot flush a folder: its entries are as durable as
    // they get there (MOVEFILE_WRITE_THROUGH has written them).
    return s == EACCES || s == ENOTSUP || s == EINVAL || s == EBADF ? 0 : s;
}

Status syncFileSystem(const fs::path& dir) {
    const std::wstring volume = volumeOf(dir);
    if (volume.empty()) return lastErrno();
    return flushUnflushedOn(volume);
}

Status syncFileSystem(const Fd& f) {
    if (!isFolder(handleOf(f))) {
        if (const Status s = syncData(f); s != 0) return s;
    }
    return syncFileSystem(finalPathOf(handleOf(f)));
}

// A folder takes no byte-range lock on Windows, and a lock file in it would
// be the user's to see and ours to move with its contents: a folder's lock
// is a semaphore of one named by the folder's identity (the same for every
// path to it), held as long as the folder's handle is. The system closes
// it with its holder, dead or alive.
Status tryLock(const Fd& f) {
    const HANDLE h = handleOf(f);
    if (!isFolder(h)) return lockHandle(h);
    BY_HANDLE_FILE_INFORMATION by;
    if (!::GetFileInformationByHandle(h, &by)) return lastErrno();
    const std::wstring name =
        L"Local\\quvex-skins-folder-" + std::to_wstring(by.dwVolumeSerialNumber) + L"-" +
        std::to_wstring(by.nFileIndexHigh) + L"-" + std::to_wstring(by.nFileIndexLow);
    const HANDLE one = ::CreateSemaphoreW(nullptr, 1, 1, name.c_str());
    if (one == nullptr) return lastErrno();
    if (::WaitForSingleObject(one, 0) != WAIT_OBJECT_0) {
        ::CloseHandle(one);
        return EWOULDBLOCK;
    }
    attachCompanion(f, one);
    return 0;
}

Status fileSystemOf(const fs::path& dir, FileSystem& out) {
    fs::path at = dir;
    while (::GetFileAttributesW(at.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        if ((code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) ||
            !at.has_relative_path()) {
            return win32::errnoOf(code);
        }
        at = at.parent_path();
    }
    const std::wstring root = volumeOf(at);
    ULARGE_INTEGER available{}, total{}, free{};
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!::GetDiskFreeSpaceExW(at.c_str(), &available, &total, &free)) return lastErrno();
    FileSystem fsys;
    wchar_t kind[MAX_PATH + 1];
    if (::GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, kind,
                                MAX_PATH + 1)) {
        fsys.kind = win32::utf8Of(kind);
    }
    fsys.allocatesAtWriteBack = takesBlocksAtWriteBack(fsys.kind);
    if (::GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                            &clusters) &&
        sectorsPerCluster * bytesPerSector != 0) {
        fsys.free =
            FreeSpace{available.QuadPart, std::uint64_t{sectorsPerCluster} * bytesPerSector};
    }
    out = fsys;
    return 0;
}

}  // namespace platform::host
