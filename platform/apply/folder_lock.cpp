/*
 * Locks a folder through a descriptor opened on the folder itself, retrying about every 20 ms
 * while the lock is busy.
 */
#include "platform/apply/folder_lock.h"

#include <thread>

#include "platform/host/hostio.h"

namespace platform::apply {

namespace fs = std::filesystem;

host::Status FolderLock::tryOnce() {
    const host::Status err = host::tryLock(fd_);
    // No locks on this file system at all: nothing to wait for.
    return host::noLocksHere(err) ? 0 : err;
}

host::Status FolderLock::take(const fs::path& dir, std::chrono::milliseconds wait) {
    if (const host::Status err = host::open(dir, host::Open::Folder, fd_)) return err;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const host::Status err = tryOnce();
        if (err == 0) {
            // Reached only once tryOnce gives 0; the result is dropped, so a failed removal does
            // not fail the take.
            static_cast<void>(host::remove(host::tempName(dir, host::TempKind::Lock)));
            return 0;
        }
        // The deadline is checked after an attempt, so a zero wait still tries once; errors other
        // than busy return at once.
        if (!host::busy(err) || std::chrono::steady_clock::now() >= until) {
            fd_ = host::Fd();
            return err;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace platform::apply
