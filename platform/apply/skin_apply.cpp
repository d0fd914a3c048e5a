#include "platform/apply/skin_apply.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/apply/folder_lock.h"
#include "platform/apply/journal.h"
#include "platform/apply/plan.h"
#include "platform/apply/run.h"
#include "platform/apply/sources.h"
#include "platform/base/faults.h"

namespace platform {

namespace fs = std::filesystem;
using hostio::TempKind;

namespace {

bool present(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

Error lockError(int err, const std::string& folder, const std::string& firstFile) {
    if (err == EWOULDBLOCK) {
        return Error{ErrorKind::FileInUse, folder, "another skin is being applied to this folder"};
    }
    // As a copy into a missing or read-only folder reports it: on the file.
    return hostio::folderError(err, firstFile);
}

Error unfinished(int err, const std::string& folder) {
    Error e = errorFromErrno(err, folder);
    e.reason = "an earlier apply there could not be finished: " + e.reason;
    return e;
}

}  // namespace

Result<void> SkinApply::apply(std::string_view fromFolder, const std::vector<std::string>& names,
                              std::string_view toFolder, Progress* progress) const {
    auto from = system_.resolve(fromFolder);
    if (!from) return from.error();
    auto to = system_.resolve(toFolder);
    if (!to) return to.error();
    auto sources = apply::checkSources(std::move(*from), names);
    if (!sources) return sources.error();
    if (sources->files.empty() || apply::sameFolder(*sources, *to)) return {};

    const std::string folder = to->str();
    FolderLock lock;
    if (const int err = lock.take(to->host, kApplyLockWait); err != 0) {
        const std::string sep = folder.back() == '\\' ? "" : "\\";
        return lockError(err, folder, folder + sep + sources->files.front().name);
    }
    faults::step("lock");
    // Planned only now: what the folder holds is known once it is ours.
    if (const int err = journal::recover(to->host); err != 0) return unfinished(err, folder);
    auto plan = apply::planApply(*sources, std::move(*to));
    if (!plan) return plan.error();
    return apply::runPlan(*plan, progress);
}

Result<void> SkinApply::recover(std::string_view folder) const {
    auto at = system_.resolve(folder);
    if (!at) return at.error();
    const fs::path& dir = at->host;
    if (!present(hostio::tempName(dir, TempKind::Journal)) &&
        !present(hostio::tempName(dir, TempKind::Committed)) &&
        !present(hostio::tempName(dir, TempKind::Lock))) {
        return {};  // the common case: nothing written, not even a lock
    }
    FolderLock lock;
    const int err = lock.take(dir, std::chrono::milliseconds(0));
    if (err == EWOULDBLOCK) return {};  // a live apply: it finishes its own work
    const int bad = err != 0 ? err : journal::recover(dir);
    if (bad == 0) return {};
    return unfinished(bad, at->str());
}

}  // namespace platform
