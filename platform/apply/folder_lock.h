// One apply at a time per bitmap folder, across processes: flock() on the
// folder itself, so every program that writes there sees it whichever drive
// letter or path it came by, and no file of ours is needed for it: nothing
// another account leaves can stand in the way. The kernel drops the lock
// when its holder dies. FUSE file systems without locks of their own
// (fusefat, exfat-fuse, ntfs-3g) get local locks from the kernel, which is
// what one machine needs. Where flock() is refused outright the apply goes
// on unlocked.
#pragma once

#include <chrono>
#include <filesystem>

#include "platform/base/fd.h"
#include "platform/host/host.h"

namespace platform::apply {

class FolderLock {
  public:
    FolderLock() = default;
    FolderLock(FolderLock&&) = default;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of `dir`, trying again until `wait` has passed; a
    // host::busy() answer while another holds it. Once held, the lock file
    // older versions made there goes, when this account may remove it.
    host::Status take(const std::filesystem::path& dir, std::chrono::milliseconds wait);

  private:
    host::Status tryOnce();

    Fd fd_;
};

// How long a second apply waits for the first before giving up.
inline constexpr std::chrono::milliseconds kApplyLockWait{2000};

}  // namespace platform::apply
