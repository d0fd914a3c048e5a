/*
 * Copies a set of bitmaps into a folder under that folder's lock, and brings a folder left
 * half-way by an earlier apply back to one whole state. An apply resolves both paths and checks
 * the sources before it takes the lock; under the lock it recovers, plans and runs, in that order,
 * since a plan made before recovery could describe files that recovery then moves. Both entry
 * points build the same folder list, the bitmap folder first, and hand it to the journal's
 * recovery.
 */
#include "platform/apply/skin_apply.h"

#include <cerrno>

#include "platform/apply/folder_lock.h"
#include "platform/apply/looks.h"
#include "platform/apply/plan.h"
#include "platform/apply/recovery.h"
#include "platform/apply/run.h"
#include "platform/apply/sources.h"
#include "platform/base/faults.h"

namespace platform::apply {

namespace fs = std::filesystem;
using host::TempKind;

namespace {

Error lockError(int err, const std::string& folder, const std::string& firstFile) {
    if (host::busy(err)) {
        return Error{ErrorKind::FileInUse, folder, kAnotherApply};
    }
    // As a copy into a missing or read-only folder reports it: on the file.
    return host::folderError(err, firstFile);
}

// Keeps the kind that the errno maps to and only puts the context before its reason, so "X"
// becomes "an earlier apply there could not be finished: X".
Error unfinished(int err, const std::string& folder) {
    Error e = errorFromErrno(err, folder);
    e.reason = "an earlier apply there could not be finished: " + e.reason;
    return e;
}

// The look folders resolved once, after the bitmap folder; none when no
// look is kept.
Result<void> addLooks(const System& system, const LookFolders& looks, Folders& folders) {
    if (!looks.keep()) return {};
    // The order matters: apply() takes the previous look from index 1 and the original from index
    // 2.
    for (const auto& [role, win] :
         {std::pair{Role::Previous, &looks.previous}, std::pair{Role::Original, &looks.original}}) {
        auto at = system.resolve(*win);
        if (!at) return at.error();
        folders.push_back(Folder{role, std::move(*at)});
    }
    return {};
}

std::vector<fs::path> hostPaths(const Folders& folders) {
    std::vector<fs::path> out;
    for (const Folder& f : folders) out.push_back(f.at.host);
    return out;
}

}  // namespace

Result<void> SkinApply::apply(std::string_view fromFolder, const std::vector<std::string>& names,
                              std::string_view toFolder, const LookFolders& looks,
                              Progress* progress) const {
    auto from = system_.resolve(fromFolder);
    if (!from) return from.error();
    auto to = system_.resolve(toFolder);
    if (!to) return to.error();
    auto sources = checkSources(std::move(*from), names);
    if (!sources) return sources.error();
    if (sources->files.empty() || sameFolder(*sources, *to)) return {};

    const std::string folder = to->str();
    // Held until the function returns, so it covers recovery, planning and the run.
    FolderLock lock;
    if (const int err = lock.take(to->host, kApplyLockWait); err != 0) {
        return lockError(err, folder, to->win.join(sources->files.front().name).str());
    }
    faults::step(faults::Step::Lock);
    // Planned only now: what the folder holds is known once it is ours.
    Folders folders{Folder{Role::Bitmaps, std::move(*to)}};
    if (auto r = addLooks(system_, looks, folders); !r) return r;
    if (auto r = apply::recover(folders); !r) return r;
    // One work name serves all the folders, so it is picked against the whole list; `to` was moved
    // from above, hence folders.front().
    auto plan = planApply(*sources, folders.front().at, freeWorkName(hostPaths(folders)));
    if (!plan) return plan.error();
    // The list holds one folder or three, so more than one means both looks are there; an empty
    // plan needs no looks, as runPlan returns at once for it.
    if (folders.size() > 1 && !plan->files.empty()) {
        if (auto r = planLooks(folders[1].at, folders[2].at, *plan); !r) return r;
    }
    return runPlan(*plan, progress);
}

Result<void> SkinApply::recover(std::string_view folder, const LookFolders& looks) const {
    auto at = system_.resolve(folder);
    if (!at) return at.error();
    // Refers into `at`, which is moved into the list below: use it only before that.
    const fs::path& dir = at->host;
    if (!journal::anyPresent(dir) && !host::present(host::tempName(dir, TempKind::Lock))) {
        return {};  // the common case: nothing written, not even a lock
    }
    FolderLock lock;
    const int err = lock.take(dir, std::chrono::milliseconds(0));
    if (host::busy(err)) return {};  // a live apply: it finishes its own work
    if (err != 0) return unfinished(err, at->str());
    Folders folders{Folder{Role::Bitmaps, std::move(*at)}};
    if (auto r = addLooks(system_, looks, folders); !r) return r;
    return apply::recover(folders);
}

}  // namespace platform::apply
