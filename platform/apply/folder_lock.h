// One apply at a time per bitmap folder, across processes: flock() on a
// hidden file in the folder itself, so every program that writes there sees
// it whichever drive letter or path it came by. The kernel drops the lock
// when its holder dies, so a file left by a killed process blocks nobody.
// FUSE file systems without locks of their own (fusefat, exfat-fuse,
// ntfs-3g) get local locks from the kernel, which is what one machine
// needs. Where flock() is refused outright the apply goes on unlocked.
#pragma once

#include <chrono>
#include <filesystem>

#include "platform/base/fd.h"

namespace platform {

class FolderLock {
  public:
    FolderLock() = default;
    FolderLock(FolderLock&&) = default;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Removes the lock file, then lets go.
    ~FolderLock();

    // Takes the lock of `dir`, trying again until `wait` has passed; 0,
    // EWOULDBLOCK while another holds it, or errno.
    int take(const std::filesystem::path& dir, std::chrono::milliseconds wait);

  private:
    int tryOnce();

    std::filesystem::path path_;
    Fd fd_;
};

// How long a second apply waits for the first before giving up.
inline constexpr std::chrono::milliseconds kApplyLockWait{2000};

}  // namespace platform
