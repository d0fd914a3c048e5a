#include "platform/archive/staging.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/hostio.h"

namespace platform {

namespace fs = std::filesystem;
using hostio::TempKind;

namespace {

// Held while the folder is in use; the system lets go when its holder
// dies, so a folder that can be taken is a leftover. 0 or errno.
host::Status lockFolder(const fs::path& dir, Fd& out) {
    Fd fd;
    if (const host::Status err = host::open(dir, host::Open::OwnFolder, fd)) return err;
    if (const host::Status err = host::tryLock(fd); err != 0 && !host::noLocksHere(err)) {
        return err;
    }
    out = std::move(fd);
    return 0;
}

bool isStagingName(std::string_view name) {
    return name.starts_with(hostio::tempStem(TempKind::Staging)) && name.ends_with(".tmp");
}

// In name order, so a kill stops every run at the same file.
std::vector<host::Entry> entriesOf(const fs::path& dir) {
    std::vector<host::Entry> found;
    static_cast<void>(host::listFolder(dir, host::Kinds::Kept, found));
    std::sort(found.begin(), found.end(),
              [](const host::Entry& a, const host::Entry& b) { return a.name < b.name; });
    return found;
}

// Moves what `from` holds into `to`, an existing folder; 0 or errno. The
// folders moved into are noted, for syncing.
int moveContents(const fs::path& from, const fs::path& to, std::vector<fs::path>& made) {
    for (const host::Entry& e : entriesOf(from)) {
        int err = 0;
        if (e.kind == host::Kind::Folder) {
            err = host::makeFolder(to / e.name, host::Sharing::Shared);
            if (err != 0 && err != EEXIST) return err;
            made.push_back(to / e.name);
            err = moveContents(from / e.name, to / e.name, made);
        } else {
            err = hostio::renameFile(from / e.name, to / e.name);
        }
        if (err != 0) return err;
    }
    return 0;
}

// The mark, held for as long as this run fills the folder: a run that
// ended early lets go, and its folder can be told from a live one's.
host::Status holdMark(const fs::path& mark, Fd& out) {
    Fd held;
    host::Status err = host::create(mark, 0600, host::Bits::LessUmask, host::Purpose::Record, held);
    if (err == 0) err = host::tryLock(held);
    if (err != 0 && !host::noLocksHere(err)) return err;
    out = std::move(held);
    return 0;
}

}  // namespace

Result<StagingFolder> StagingFolder::make(const fs::path& parent, std::string winParent) {
    for (;;) {
        fs::path path = hostio::tempName(parent, TempKind::Staging);
        if (const host::Status err = host::makeFolder(path, host::Sharing::Private)) {
            if (err == EEXIST) continue;
            return hostio::folderError(err, std::move(winParent));
        }
        Fd lock;
        if (const host::Status err = lockFolder(path, lock)) {
            static_cast<void>(host::removeFolder(path));
            return errorFromErrno(err, std::move(winParent));
        }
        return StagingFolder(parent, std::move(path), std::move(winParent), std::move(lock));
    }
}

StagingFolder::~StagingFolder() {
    if (!lock_.valid()) return;  // moved from
    static_cast<void>(hostio::removeTree(path_));
    lock_.close();  // let go only once it is gone
}

std::string StagingFolder::windowsName(const std::string& target) const {
    return winParent_ + (winParent_.ends_with('\\') ? "" : "\\") + target;
}

Result<void> StagingFolder::moveIntoPlace(const std::string& name,
                                          const std::string& target) const {
    const std::string win = windowsName(target);
    if (hostio::findEntry(parent_, target)) {
        return Error{
            ErrorKind::AlreadyExists, win,
            QT_TRANSLATE_NOOP("platform::Reason", "a folder of that name is there already")};
    }
    host::FileInfo info;
    if (host::statusOf(path_ / name, host::Links::Keep, info) == 0 &&
        info.kind == host::Kind::Folder && !renameKeepsFolders()) {
        return fillInPlace(name, target);
    }
    // Where the file system cannot refuse to replace (FUSE), a folder is
    // still never renamed over a non-empty one, and the name was free just now.
    if (const int err = host::rename(path_ / name, parent_ / target, host::Replace::No); err != 0) {
        return err == EEXIST || err == ENOTEMPTY
                   ? Error{ErrorKind::AlreadyExists, win,
                           QT_TRANSLATE_NOOP("platform::Reason",
                                             "a folder of that name is there already")}
                   : errorFromErrno(err, win);
    }
    return {};
}

// A folder holding a file, renamed: does the file come along? Asked by
// listing the folder, as the kernel's cache of names would answer a lookup
// of the file by itself.
bool StagingFolder::renameKeepsFolders() const {
    if (renameKeepsFolders_ < 0) {
        const fs::path a = path_ / "rename-trial", b = path_ / "rename-trial-done";
        bool kept = false;
        Fd file;
        std::vector<host::Entry> moved;
        if (host::makeFolder(a, host::Sharing::Private) == 0 &&
            host::create(a / "f", 0600, host::Bits::LessUmask, host::Purpose::Record, file) == 0 &&
            file.close() == 0 && host::rename(a, b) == 0 &&
            host::listFolder(b, host::Kinds::AsListed, moved) == 0) {
            kept = std::any_of(moved.begin(), moved.end(),
                               [](const host::Entry& e) { return e.name == "f"; });
        }
        static_cast<void>(hostio::removeTree(a));
        static_cast<void>(hostio::removeTree(b));
        renameKeepsFolders_ = kept ? 1 : 0;
    }
    return renameKeepsFolders_ == 1;
}

Result<void> StagingFolder::fillInPlace(const std::string& name, const std::string& target) const {
    return fillInPlace({{name, target}});
}

// All marked and filled first, then all synced, then all unmarked: on a
// journalling file system the first fsync commits every folder at once,
// where one folder at a time cost two commits each.
Result<void> StagingFolder::fillInPlace(const std::vector<Move>& folders) const {
    struct Filling {
        fs::path to, mark;
        std::string win;
        Fd held;
        std::vector<fs::path> made;  // the folder and every folder made in it
    };
    std::vector<Filling> filling;
    auto fail = [&](Error why) {
        for (const Filling& f : filling) static_cast<void>(hostio::removeTree(f.to));
        return why;
    };
    for (const auto& [name, target] : folders) {
        const std::string win = windowsName(target);
        const fs::path to = parent_ / target;
        const Error taken{
            ErrorKind::AlreadyExists, win,
            QT_TRANSLATE_NOOP("platform::Reason", "a folder of that name is there already")};
        if (hostio::findEntry(parent_, target)) return fail(taken);
        if (const host::Status err = host::makeFolder(to, host::Sharing::Shared)) {
            return fail(err == EEXIST ? taken : errorFromErrno(err, win));
        }
        const fs::path mark = hostio::tempName(to, TempKind::Filling);
        filling.push_back({to, mark, win, Fd(), {to}});
        Filling& f = filling.back();
        int err = holdMark(mark, f.held);
        if (err == 0) err = moveContents(path_ / name, to, f.made);
        if (err != 0) return fail(errorFromErrno(err, win));
    }
    // The data is on the medium already; the names go there before a mark goes.
    for (const Filling& f : filling) {
        for (const fs::path& dir : f.made) {
            if (const int err = host::syncFolder(dir)) return fail(errorFromErrno(err, f.win));
        }
    }
    for (const Filling& f : filling) {
        if (const int err = host::remove(f.mark)) return fail(errorFromErrno(err, f.win));
    }
    for (const Filling& f : filling) {
        if (const int err = host::syncFolder(f.to)) return fail(errorFromErrno(err, f.win));
    }
    return {};
}

Result<void> StagingFolder::syncToMedium() const {
    if (const host::Status err = host::syncFileSystem(lock_)) {
        return errorFromErrno(err, winParent_);
    }
    return {};
}

Result<void> StagingFolder::syncMoves() const {
    if (const int err = host::syncFolder(parent_); err != 0) return errorFromErrno(err, winParent_);
    return {};
}

void removeStaleStaging(const fs::path& parent) {
    std::vector<host::Entry> entries;
    if (host::listFolder(parent, host::Kinds::AsListed, entries) != 0) return;
    std::vector<fs::path> stale;
    std::vector<fs::path> unfinished;
    for (const host::Entry& e : entries) {
        if (isStagingName(e.name)) {
            stale.push_back(parent / e.name);
        } else if (!e.name.starts_with('.') && beingFilled(parent / e.name)) {
            unfinished.push_back(parent / e.name);
        }
    }
    for (const fs::path& dir : unfinished) {
        Fd held;
        if (host::open(hostio::tempName(dir, TempKind::Filling), host::Open::ReadOwn, held) == 0 &&
            host::tryLock(held) == 0) {
            static_cast<void>(hostio::removeTree(dir));
        }
    }
    for (const fs::path& dir : stale) {
        // Taken only when no live run holds it; held while it is removed.
        Fd held;
        if (lockFolder(dir, held) == 0) static_cast<void>(hostio::removeTree(dir));
    }
}

bool beingFilled(const fs::path& dir) {
    return hostio::present(hostio::tempName(dir, TempKind::Filling));
}

}  // namespace platform
