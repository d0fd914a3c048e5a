// The look folders' side of an apply: put back as they were, or settled as
// the commit says. Both may run again after a kill half-way, so each step
// looks first whether it is done already.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "platform/apply/journal.h"
#include "platform/base/faults.h"
#include "platform/text/casefold.h"

namespace platform::journal {

namespace fs = std::filesystem;

namespace {

bool present(const fs::path& p, struct stat& st) {
    return ::lstat(p.c_str(), &st) == 0;
}

void keepFirst(int& first, int err) {
    if (first == 0) first = err;
}

// "face (kept).bmp", "face (kept 2).bmp"...: the first name free in `folder`.
fs::path keptName(const fs::path& folder, const std::string& name) {
    const fs::path as(name);
    const std::string stem = as.stem().string(), ext = as.extension().string();
    struct stat st;
    for (int n = 1;; ++n) {
        const std::string tag = n == 1 ? " (kept)" : " (kept " + std::to_string(n) + ")";
        fs::path p = folder / (stem + tag + ext);
        if (!present(p, st)) return p;
    }
}

// A look's hidden file under its name, renamed over the last look's file of
// that name (one rename, where removing it first would cost a second call).
// A stranger's entry under that name stays, and ours, which may be the only
// copy of a replaced bitmap, takes a name that says it was kept.
// Only a name the last look did not hold needs a look first: each look is
// a lookup of the folder on a FAT stick.
int settle(const fs::path& folder, const LookFile& f, const std::set<std::string>& replaced) {
    struct stat st;
    const fs::path from = folder / f.stage, to = folder / f.name;
    if (!replaced.contains(foldName(f.name)) && present(to, st)) {
        if (!present(from, st)) return 0;  // settled already
        const fs::path kept = keptName(folder, f.name);
        return ::rename(from.c_str(), kept.c_str()) == 0 ? 0 : errno;
    }
    if (::rename(from.c_str(), to.c_str()) == 0 || errno == ENOENT) return 0;  // or settled already
    // Some FUSE file systems rename over nothing but an absent name; only a
    // plain file is removed for it.
    if (present(to, st) && S_ISREG(st.st_mode) && ::unlink(to.c_str()) == 0 &&
        ::rename(from.c_str(), to.c_str()) == 0) {
        return 0;
    }
    return errno;
}

bool holdsBitmaps(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (sameName(entry.path().extension().string(), ".bmp")) return true;
    }
    return false;
}

void dropWork(const Looks& looks, const LookPaths& at) {
    if (!looks.previous.empty()) removeWork(at.previous, looks.previous.front().stage);
    if (!looks.original.empty()) removeWork(at.original, looks.original.front().stage);
}

}  // namespace

int undoLooks(const Looks& looks, const LookPaths& at) {
    int first = 0;
    for (const LookFile& f : looks.previous) {
        // A keep moved there went back with its entry; only copies are left.
        if (isCopy(f.stage)) {
            keepFirst(first, removeIfThere(at.previous / f.stage));
        }
    }
    for (const LookFile& f : looks.original) keepFirst(first, removeIfThere(at.original / f.stage));
    dropWork(looks, at);
    // Only an empty folder goes: anything put in it since stays.
    if (looks.madePrevious) ::rmdir(at.previous.c_str());
    if (looks.madeOriginal) ::rmdir(at.original.c_str());
    faults::step("unlook");
    return first;
}

int settleLooks(const Looks& looks, const LookPaths& at) {
    int first = 0;
    std::set<std::string> replaced, taken;
    for (const OldFile& f : looks.old) replaced.insert(foldName(f.name));
    for (const LookFile& f : looks.previous) {
        keepFirst(first, settle(at.previous, f, replaced));
        taken.insert(foldName(f.name));
        faults::step("settle");
    }
    // The last look's files no new one took the place of, while still theirs.
    std::vector<fs::path> drop;
    for (const OldFile& f : looks.old) {
        if (taken.contains(foldName(f.name))) continue;
        struct stat st;
        const fs::path p = at.previous / f.name;
        if (f.id && present(p, st) && S_ISREG(st.st_mode) &&
            FileId{st.st_dev, st.st_ino, static_cast<std::uint64_t>(st.st_size)} == *f.id) {
            drop.push_back(p);
        }
    }
    // One left by a failed unlink is still that file: the next recovery tries again.
    removeFiles(drop, "old");
    for (const LookFile& f : looks.original) {
        keepFirst(first, settle(at.original, f, {}));
        faults::step("settle");
    }
    dropWork(looks, at);
    // An apply that replaced nothing leaves no previous look: an older one
    // would bring back an older state.
    if (looks.previous.empty() && first == 0 && !holdsBitmaps(at.previous)) {
        ::rmdir(at.previous.c_str());
    }
    return first;
}

}  // namespace platform::journal
