#include "platform/archive/staging.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/archive/fill_note.h"
#include "platform/base/faults.h"
#include "platform/host/hostio.h"

namespace platform {

namespace fs = std::filesystem;
using host::TempKind;

namespace {

constexpr const char* kTaken =
    QT_TRANSLATE_NOOP("platform::Reason", "a folder of that name is there already");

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
    return name.starts_with(host::tempStem(TempKind::Staging)) && name.ends_with(".tmp");
}

// Moves `tree` (listed by fillnote::treeOf, parents first) from `from` into
// `to`, an existing folder; 0 or errno. The folders made are noted, for
// syncing.
int moveTree(const fs::path& from, const fs::path& to, const std::vector<fillnote::Entry>& tree,
             std::vector<fs::path>& made) {
    for (const fillnote::Entry& e : tree) {
        if (e.folder) {
            const host::Status err =
                host::makeFolder(host::pathIn(to, e.path), host::Sharing::Shared);
            if (err != 0 && err != EEXIST) return err;
            made.push_back(host::pathIn(to, e.path));
        } else if (const host::Status err =
                       host::renameFile(host::pathIn(from, e.path), host::pathIn(to, e.path))) {
            return err;
        }
        faults::step(faults::Step::Filled);
    }
    return 0;
}

// The mark: made, not held. The staging folder's lock tells a live run's
// folder from a leftover, and fusefat refuses to remove a folder while a
// file in it is open.
host::Status putMark(const fs::path& mark) {
    Fd made;
    return host::create(mark, 0600, host::Bits::LessUmask, host::Purpose::Record, made);
}

}  // namespace

Result<StagingFolder> StagingFolder::make(const ResolvedPath& parent) {
    for (;;) {
        fs::path path = host::tempName(parent.host, TempKind::Staging);
        if (const host::Status err = host::makeFolder(path, host::Sharing::Private)) {
            if (err == EEXIST) continue;
            return host::folderError(err, parent.str());
        }
        Fd lock;
        if (const host::Status err = lockFolder(path, lock)) {
            static_cast<void>(host::removeFolder(path));
            return errorFromErrno(err, parent.str());
        }
        return StagingFolder(parent, std::move(path), std::move(lock));
    }
}

std::string StagingFolder::name() const {
    return host::textOf(path_.filename());
}

StagingFolder::~StagingFolder() {
    if (!lock_.valid()) return;  // moved from
    static_cast<void>(host::removeTree(path_));
    lock_.close();  // let go only once it is gone
}

Result<void> StagingFolder::moveIntoPlace(const std::string& name,
                                          const std::string& target) const {
    const std::string win = windowsName(target);
    if (host::findEntry(parent_, target)) {
        return Error{
            ErrorKind::AlreadyExists, win,
            QT_TRANSLATE_NOOP("platform::Reason", "a folder of that name is there already")};
    }
    host::FileInfo info;
    if (host::statusOf(host::pathIn(path_, name), host::Links::Keep, info) == 0 &&
        info.kind == host::Kind::Folder && !renameKeepsFolders()) {
        return fillInPlace(name, target);
    }
    // Where the file system cannot refuse to replace (FUSE), a folder is
    // still never renamed over a non-empty one, and the name was free just now.
    if (const int err = host::rename(host::pathIn(path_, name), host::pathIn(parent_, target),
                                     host::Replace::No);
        err != 0) {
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
        static_cast<void>(host::removeTree(a));
        static_cast<void>(host::removeTree(b));
        renameKeepsFolders_ = kept ? 1 : 0;
    }
    return renameKeepsFolders_ == 1;
}

Result<void> StagingFolder::fillInPlace(const std::string& name, const std::string& target) const {
    return fillInPlace({{name, target}});
}

// All noted, marked and filled first, then all synced, then all unmarked:
// on a journalling file system the first fsync commits every folder at
// once, where one folder at a time cost two commits each.
Result<void> StagingFolder::fillInPlace(const std::vector<Move>& folders) const {
    struct Filling {
        fs::path to;
        std::string win;
        std::vector<fs::path> made;  // the folder and every folder made in it
    };
    std::vector<fillnote::Target> noted;
    for (const auto& [name, target] : folders) {
        noted.push_back({target, fillnote::treeOf(host::pathIn(path_, name))});
        if (host::findEntry(parent_, target)) {
            return Error{ErrorKind::AlreadyExists, windowsName(target), kTaken};
        }
    }
    // Named before any is made, so a kill leaves none the next start cannot
    // prove ours.
    if (const int err = fillnote::add(path_, noted)) return errorFromErrno(err, winParent_.str());
    std::vector<Filling> filling;
    auto fail = [&](Error why) {
        for (std::size_t i = 0; i < filling.size(); ++i) fillnote::removeIfOurs(parent_, noted[i]);
        return why;
    };
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string win = windowsName(folders[i].second);
        const fs::path to = host::pathIn(parent_, folders[i].second);
        if (const host::Status err = host::makeFolder(to, host::Sharing::Shared)) {
            return fail(err == EEXIST ? Error{ErrorKind::AlreadyExists, win, kTaken}
                                      : errorFromErrno(err, win));
        }
        filling.push_back({to, win, {to}});
        faults::step(faults::Step::Filled);
        if (const int err = putMark(host::tempName(to, TempKind::Filling))) {
            return fail(errorFromErrno(err, win));
        }
    }
    // Every mark on the medium before a file moves in: after a power cut a
    // folder holding some of its files and no mark would stay half a skin.
    for (const Filling& f : filling) {
        if (const int err = host::syncFolder(f.to)) return fail(errorFromErrno(err, f.win));
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (const int err = moveTree(host::pathIn(path_, folders[i].first), filling[i].to,
                                     noted[i].entries, filling[i].made)) {
            return fail(errorFromErrno(err, filling[i].win));
        }
    }
    // The data is on the medium already; the names go there before a mark goes.
    for (const Filling& f : filling) {
        for (const fs::path& dir : f.made) {
            if (const int err = host::syncFolder(dir)) return fail(errorFromErrno(err, f.win));
        }
    }
    for (const Filling& f : filling) {
        if (const int err = host::remove(host::tempName(f.to, TempKind::Filling))) {
            return fail(errorFromErrno(err, f.win));
        }
        faults::step(faults::Step::Filled);
    }
    for (const Filling& f : filling) {
        if (const int err = host::syncFolder(f.to)) return fail(errorFromErrno(err, f.win));
    }
    return {};
}

Result<void> StagingFolder::syncToMedium() const {
    if (const host::Status err = host::syncFileSystem(lock_)) {
        return errorFromErrno(err, winParent_.str());
    }
    return {};
}

Result<void> StagingFolder::syncMoves() const {
    if (const int err = host::syncFolder(parent_); err != 0)
        return errorFromErrno(err, winParent_.str());
    return {};
}

std::vector<std::string> stagingNames(const FolderListing& listed) {
    std::vector<std::string> ours;
    for (const auto* names : {&listed.hidden, &listed.subfolders}) {
        for (const std::string& name : *names) {
            if (isStagingName(name)) ours.push_back(name);
        }
    }
    return ours;
}

void removeStaleStaging(const fs::path& parent, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!isStagingName(name)) continue;
        // Taken only when no live run holds it; held while it is removed,
        // the folders its note names first, so a kill meanwhile leaves the
        // note for the next start.
        const fs::path dir = host::pathIn(parent, name);
        Fd held;
        if (lockFolder(dir, held) != 0) continue;
        for (const fillnote::Target& t : fillnote::read(dir)) fillnote::removeIfOurs(parent, t);
        static_cast<void>(host::removeTree(dir));
    }
}

bool beingFilled(const fs::path& dir) {
    return fillnote::marked(dir);
}

}  // namespace platform
