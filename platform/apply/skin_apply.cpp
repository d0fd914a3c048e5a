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
using hostio::TempKind;

namespace {

Error lockError(int err, const std::string& folder, const std::string& firstFile) {
    if (host::busy(err)) {
        return Error{ErrorKind::FileInUse, folder, kAnotherApply};
    }
    // As a copy into a missing or read-only folder reports it: on the file.
    return hostio::folderError(err, firstFile);
}

Error unfinished(int err, const std::string& folder) {
    Error e = errorFromErrno(err, folder);
    e.reason = "an earlier apply there could not be finished: " + e.reason;
    return e;
}

// The Windows path of a host path under the bitmap folder or a look folder.
std::string windowsName(const fs::path& file, const ResolvedPath& folder,
                        const journal::LookPaths* looks) {
    std::vector<std::pair<fs::path, std::string>> folders{{folder.host, folder.str()}};
    if (looks != nullptr) {
        folders.insert(folders.end(), {{looks->previous, looks->previousWin},
                                       {looks->original, looks->originalWin}});
    }
    for (const auto& [host, win] : folders) {
        const fs::path rel = file.lexically_relative(host);
        if (rel.empty() || *rel.begin() == "..") continue;
        // Made by this program from a resolved path: always a full one.
        if (auto at = parseWinPath(win, win)) return at->join(rel.string()).str();
    }
    return file.string();
}

// A journal refused is named, never a silent block. Once files moved it
// is the one record of where the replaced bitmaps went: said, with them.
Error recoveryError(const Outcome& outcome, const ResolvedPath& folder,
                    const journal::LookPaths* looks) {
    if (!outcome.refused) return unfinished(outcome.err, folder.str());
    const journal::Refusal& r = *outcome.refused;
    Error e{ErrorKind::NotOurs, windowsName(r.file, folder, looks), r.reason};
    if (!r.moved) return e;
    e.kind = ErrorKind::Unfinished;
    e.aside = r.setAside.empty() ? r.setAsideWin : windowsName(r.setAside, folder, looks);
    return e;
}

// The two look folders resolved once; none when no look is kept.
struct ResolvedLooks {
    ResolvedPath previous, original;
    journal::LookPaths paths() const { return lookPaths(previous, original); }
};
Result<std::optional<ResolvedLooks>> resolveLooks(const System& system, const LookFolders& looks) {
    if (!looks.keep()) return std::optional<ResolvedLooks>();
    auto previous = system.resolve(looks.previous);
    if (!previous) return previous.error();
    auto original = system.resolve(looks.original);
    if (!original) return original.error();
    return std::optional(ResolvedLooks{std::move(*previous), std::move(*original)});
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
    FolderLock lock;
    if (const int err = lock.take(to->host, kApplyLockWait); err != 0) {
        return lockError(err, folder, to->win.join(sources->files.front().name).str());
    }
    faults::step(faults::Step::Lock);
    // Planned only now: what the folder holds is known once it is ours.
    auto lookPaths = resolveLooks(system_, looks);
    if (!lookPaths) return lookPaths.error();
    const auto paths = *lookPaths ? std::optional((*lookPaths)->paths()) : std::nullopt;
    if (const auto r = apply::recover(to->host, paths ? &*paths : nullptr);
        r.refused || r.err != 0) {
        return recoveryError(r, *to, paths ? &*paths : nullptr);
    }
    std::vector<fs::path> folders{to->host};
    if (*lookPaths)
        folders.insert(folders.end(), {(*lookPaths)->previous.host, (*lookPaths)->original.host});
    auto plan = planApply(*sources, std::move(*to), freeWorkName(folders));
    if (!plan) return plan.error();
    if (*lookPaths && !plan->files.empty()) {
        auto planned =
            planLooks(std::move((*lookPaths)->previous), std::move((*lookPaths)->original), *plan);
        if (!planned) return planned.error();
        plan->looks = std::move(*planned);
    }
    return runPlan(*plan, progress);
}

Result<void> SkinApply::recover(std::string_view folder, const LookFolders& looks) const {
    auto at = system_.resolve(folder);
    if (!at) return at.error();
    const fs::path& dir = at->host;
    if (!journal::anyPresent(dir) && !hostio::present(hostio::tempName(dir, TempKind::Lock))) {
        return {};  // the common case: nothing written, not even a lock
    }
    FolderLock lock;
    const int err = lock.take(dir, std::chrono::milliseconds(0));
    if (host::busy(err)) return {};  // a live apply: it finishes its own work
    if (err != 0) return unfinished(err, at->str());
    auto lookPaths = resolveLooks(system_, looks);
    if (!lookPaths) return lookPaths.error();
    const auto paths = *lookPaths ? std::optional((*lookPaths)->paths()) : std::nullopt;
    const auto r = apply::recover(dir, paths ? &*paths : nullptr);
    if (!r.refused && r.err == 0) return {};
    return recoveryError(r, *at, paths ? &*paths : nullptr);
}

}  // namespace platform::apply
