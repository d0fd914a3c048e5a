#include "platform/archive/staging.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
using hostio::TempKind;

namespace {

// Held with flock() while the folder is in use; the kernel lets go when its
// holder dies, so a folder that can be taken is a leftover.
Fd lockFolder(const fs::path& dir, int how) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid()) return fd;
    if (::flock(fd.get(), how) != 0 && errno != ENOLCK && errno != EOPNOTSUPP) return Fd();
    return fd;
}

bool isStagingName(std::string_view name) {
    return name.starts_with(hostio::tempStem(TempKind::Staging)) && name.ends_with(".tmp");
}

// Where RENAME_NOREPLACE is missing (FUSE file systems), a folder is still
// never renamed over a non-empty one, and the name was found free just before.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves `tree` (listed by fillnote::treeOf, parents first) from `from` into
// `to`, an existing folder; 0 or errno. The folders made are noted, for
// syncing.
int moveTree(const fs::path& from, const fs::path& to, const std::vector<fillnote::Entry>& tree,
             std::vector<fs::path>& made) {
    for (const fillnote::Entry& e : tree) {
        if (e.folder) {
            if (::mkdir((to / e.path).c_str(), 0777) != 0 && errno != EEXIST) return errno;
            made.push_back(to / e.path);
        } else if (const int err = hostio::renameFile(from / e.path, to / e.path); err != 0) {
            return err;
        }
        faults::step("filled");
    }
    return 0;
}

// The mark: made, not held. The staging folder's lock tells a live run's
// folder from a leftover, and fusefat would refuse to remove a folder whose
// mark is held open.
int putMark(const fs::path& mark) {
    const Fd made = hostio::createAt(mark, 0600);
    return made.valid() ? 0 : errno;
}

}  // namespace

Result<StagingFolder> StagingFolder::make(const fs::path& parent, std::string winParent) {
    for (;;) {
        fs::path path = hostio::tempName(parent, TempKind::Staging);
        if (::mkdir(path.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return hostio::folderError(errno, std::move(winParent));
        }
        Fd lock = lockFolder(path, LOCK_EX | LOCK_NB);
        if (!lock.valid()) {
            const int err = errno;
            ::rmdir(path.c_str());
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
        return Error{ErrorKind::AlreadyExists, win, "a folder of that name is there already"};
    }
    struct stat st {};
    if (::lstat((path_ / name).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !renameKeepsFolders())
        return fillInPlace(name, target);
    if (const int err = renameNoReplace(path_ / name, parent_ / target); err != 0) {
        return err == EEXIST || err == ENOTEMPTY
                   ? Error{ErrorKind::AlreadyExists, win, "a folder of that name is there already"}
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
        if (::mkdir(a.c_str(), 0700) == 0) {
            Fd file(::open((a / "f").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (file.valid() && file.close() == 0 && ::rename(a.c_str(), b.c_str()) == 0) {
                if (DIR* d = ::opendir(b.c_str())) {
                    while (const dirent* e = ::readdir(d))
                        kept = kept || std::string_view(e->d_name) == "f";
                    ::closedir(d);
                }
            }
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
        noted.push_back({target, fillnote::treeOf(path_ / name)});
        if (hostio::findEntry(parent_, target)) {
            return Error{ErrorKind::AlreadyExists, windowsName(target),
                         "a folder of that name is there already"};
        }
    }
    // Named before any is made, so a kill leaves none the next start cannot
    // prove ours.
    if (const int err = fillnote::add(path_, noted)) return errorFromErrno(err, winParent_);
    std::vector<Filling> filling;
    auto fail = [&](Error why) {
        for (std::size_t i = 0; i < filling.size(); ++i) fillnote::removeIfOurs(parent_, noted[i]);
        return why;
    };
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string win = windowsName(folders[i].second);
        const fs::path to = parent_ / folders[i].second;
        if (::mkdir(to.c_str(), 0777) != 0) {
            return fail(errno == EEXIST ? Error{ErrorKind::AlreadyExists, win,
                                                "a folder of that name is there already"}
                                        : errorFromErrno(errno, win));
        }
        filling.push_back({to, win, {to}});
        faults::step("filled");
        int err = putMark(hostio::tempName(to, TempKind::Filling));
        if (err == 0)
            err = moveTree(path_ / folders[i].first, to, noted[i].entries, filling[i].made);
        if (err != 0) return fail(errorFromErrno(err, win));
    }
    // The data is on the medium already; the names go there before a mark goes.
    for (const Filling& f : filling) {
        for (const fs::path& dir : f.made) {
            if (const int err = hostio::syncFolder(dir)) return fail(errorFromErrno(err, f.win));
        }
    }
    for (const Filling& f : filling) {
        if (::unlink(hostio::tempName(f.to, TempKind::Filling).c_str()) != 0)
            return fail(errorFromErrno(errno, f.win));
        faults::step("filled");
    }
    for (const Filling& f : filling) {
        if (const int err = hostio::syncFolder(f.to)) return fail(errorFromErrno(err, f.win));
    }
    return {};
}

Result<void> StagingFolder::syncToMedium() const {
    if (::syncfs(lock_.get()) != 0) return errorFromErrno(errno, winParent_);
    return {};
}

Result<void> StagingFolder::syncMoves() const {
    if (const int err = hostio::syncFolder(parent_); err != 0)
        return errorFromErrno(err, winParent_);
    return {};
}

void removeStaleStaging(const fs::path& parent) {
    DIR* d = ::opendir(parent.c_str());
    if (d == nullptr) return;
    std::vector<fs::path> stale;
    while (const dirent* e = ::readdir(d)) {
        if (isStagingName(e->d_name)) stale.push_back(parent / e->d_name);
    }
    ::closedir(d);
    for (const fs::path& dir : stale) {
        // Taken only when no live run holds it; held while it is removed,
        // the folders its note names first, so a kill meanwhile leaves the
        // note for the next start.
        const Fd held = lockFolder(dir, LOCK_EX | LOCK_NB);
        if (!held.valid()) continue;
        for (const fillnote::Target& t : fillnote::read(dir)) fillnote::removeIfOurs(parent, t);
        static_cast<void>(hostio::removeTree(dir));
    }
}

bool beingFilled(const fs::path& dir) {
    return fillnote::marked(dir);
}

}  // namespace platform
