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

#include "platform/host/hostio.h"

namespace platform {

namespace fs = std::filesystem;
using hostio::TempKind;

namespace {

// Held with flock() while the folder is in use; the kernel lets go when its
// holder dies, so a folder that can be taken is a leftover.
Fd lockFolder(const fs::path& dir, int how) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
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

struct Entry {
    std::string name;
    bool folder;
};

// In name order, so a kill stops every run at the same file.
std::vector<Entry> entriesOf(const fs::path& dir) {
    std::vector<Entry> found;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return found;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        const bool folder =
            e->d_type == DT_DIR || (e->d_type == DT_UNKNOWN &&
                                    ::lstat((dir / name).c_str(), &st) == 0 && S_ISDIR(st.st_mode));
        found.push_back({name, folder});
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return found;
}

// Moves what `from` holds into `to`, an existing folder; 0 or errno. The
// folders moved into are noted, for syncing.
int moveContents(const fs::path& from, const fs::path& to, std::vector<fs::path>& made) {
    for (const Entry& e : entriesOf(from)) {
        int err = 0;
        if (e.folder) {
            if (::mkdir((to / e.name).c_str(), 0777) != 0 && errno != EEXIST) return errno;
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
Fd holdMark(const fs::path& mark) {
    Fd held(::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (held.valid() && ::flock(held.get(), LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK &&
        errno != EOPNOTSUPP)
        return Fd();
    return held;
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
        return Error{
            ErrorKind::AlreadyExists, win,
            QT_TRANSLATE_NOOP("platform::Reason", "a folder of that name is there already")};
    }
    struct stat st {};
    if (::lstat((path_ / name).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !renameKeepsFolders())
        return fillInPlace(name, target);
    if (const int err = renameNoReplace(path_ / name, parent_ / target); err != 0) {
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
        if (::mkdir(to.c_str(), 0777) != 0) {
            return fail(errno == EEXIST ? taken : errorFromErrno(errno, win));
        }
        const fs::path mark = hostio::tempName(to, TempKind::Filling);
        filling.push_back({to, mark, win, holdMark(mark), {to}});
        Filling& f = filling.back();
        int err = f.held.valid() ? 0 : errno;
        if (err == 0) err = moveContents(path_ / name, to, f.made);
        if (err != 0) return fail(errorFromErrno(err, win));
    }
    // The data is on the medium already; the names go there before a mark goes.
    for (const Filling& f : filling) {
        for (const fs::path& dir : f.made) {
            if (const int err = hostio::syncFolder(dir)) return fail(errorFromErrno(err, f.win));
        }
    }
    for (const Filling& f : filling) {
        if (::unlink(f.mark.c_str()) != 0) return fail(errorFromErrno(errno, f.win));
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
    std::vector<fs::path> unfinished;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (isStagingName(name)) {
            stale.push_back(parent / e->d_name);
        } else if (name != "." && name != ".." && !name.starts_with('.')) {
            if (beingFilled(parent / e->d_name)) unfinished.push_back(parent / e->d_name);
        }
    }
    ::closedir(d);
    for (const fs::path& dir : unfinished) {
        Fd held(::open(hostio::tempName(dir, TempKind::Filling).c_str(),
                       O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (held.valid() && ::flock(held.get(), LOCK_EX | LOCK_NB) == 0)
            static_cast<void>(hostio::removeTree(dir));
    }
    for (const fs::path& dir : stale) {
        // Taken only when no live run holds it; held while it is removed.
        const Fd held = lockFolder(dir, LOCK_EX | LOCK_NB);
        if (held.valid()) static_cast<void>(hostio::removeTree(dir));
    }
}

bool beingFilled(const fs::path& dir) {
    return hostio::present(hostio::tempName(dir, TempKind::Filling));
}

}  // namespace platform
