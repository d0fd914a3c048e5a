// Undoing and finishing an apply over the folders it writes, for the run
// and for a recovery alike. Both may run again after a kill half-way, so
// each step looks first whether it is done already.
#include <algorithm>
#include <cerrno>
#include <set>

#include "platform/apply/look_record.h"
#include "platform/apply/recovery.h"
#include "platform/base/at_once.h"
#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform::apply {

namespace fs = std::filesystem;
using journal::Entry;
using journal::FileId;
using journal::Journal;
using journal::LookFile;

namespace {

void keepFirst(int& first, int err) {
    if (first == 0) first = err;
}

const fs::path& hostOf(const Folders& at, Role role) {
    return folderOf(at, role)->at.host;
}

bool holdsFiles(const Journal& j, Role role) {
    return role == Role::Bitmaps ||
           std::any_of(j.lookFiles.begin(), j.lookFiles.end(),
                       [&](const LookFile& f) { return f.folder == role; });
}

// The work folder of each folder `which` takes, once empty: anything put
// there since stays, and so does the folder.
template <typename Which>
void removeWorks(const Journal& j, const Folders& at, Which which) {
    if (j.work.empty()) return;
    for (const Folder& f : at) {
        if (which(f.role) && holdsFiles(j, f.role)) {
            static_cast<void>(host::removeFolder(host::pathIn(f.at.host, j.work)));
        }
    }
}
bool aLook(Role role) {
    return role != Role::Bitmaps;
}
bool theBitmaps(Role role) {
    return role == Role::Bitmaps;
}

// What a name holds now: nothing, a regular file (and which), or anything else.
struct Now {
    bool present = false, regular = false;
    FileId id;
};
Now look(const fs::path& p) {
    host::FileInfo info;
    if (host::statusOf(p, host::Links::Keep, info) != 0) return {};
    return Now{true, info.kind == host::Kind::File, FileId::of(info)};
}

// One entry put back, once placing had begun.
host::Status undoPlaced(const Entry& e, const Folders& at) {
    const fs::path dst = host::pathIn(hostOf(at, Role::Bitmaps), e.dst);
    const Now there = look(dst);
    // The file we placed, or nothing: anything else came after the kill
    // and is not ours to remove.
    const bool ours = e.placed && there.regular && there.id == *e.placed;
    if (!e.keep.empty()) {
        const fs::path keep = host::pathIn(hostOf(at, e.keptIn), e.keep);
        if (look(keep).present) {
            if (there.present && !ours) return removeIfThere(keep);  // the user's own file since
            return host::replaceByRename(keep, dst);
        }
    }
    if (e.keep.empty() && ours) return removeIfThere(dst);
    return 0;
}

// The look folders back as they were: our copies gone (a keep moved there
// went back with its entry), a folder this apply made removed when empty.
host::Status undoLooks(const Journal& j, const Folders& at) {
    int first = 0;
    for (const LookFile& f : j.lookFiles) {
        if (journal::isCopy(f.stage))
            keepFirst(first, removeIfThere(host::pathIn(hostOf(at, f.folder), f.stage)));
    }
    removeWorks(j, at, aLook);
    for (const Folder& f : at) {
        if (f.made) static_cast<void>(host::removeFolder(f.at.host));
    }
    faults::step(faults::Step::Unlook);
    return first;
}

// "face (kept).bmp", "face (kept 2).bmp"...: the first name free in `folder`.
fs::path freeName(const fs::path& folder, const std::string& name, const std::string& word) {
    const fs::path as = host::pathOf(name);
    const std::string stem = host::textOf(as.stem()), ext = host::textOf(as.extension());
    for (int n = 1;; ++n) {
        std::string named = stem + " (" + word;
        if (n > 1) {
            named += ' ';
            named += std::to_string(n);
        }
        named += ")";
        named += ext;
        fs::path p = host::pathIn(folder, named);
        if (!host::present(p)) return p;
    }
}

// A look's hidden file under its name, renamed over the last look's file of
// that name (one rename, where removing it first would cost a second call).
// A stranger's entry under that name stays, and ours, which may be the only
// copy of a replaced bitmap, takes a name that says it was kept.
// Only a name the last look did not hold needs a look first: each look is
// a lookup of the folder on a FAT stick.
int settle(const fs::path& folder, const LookFile& f, const std::set<std::string>& replaced) {
    const fs::path from = host::pathIn(folder, f.stage), to = host::pathIn(folder, f.name);
    if (!replaced.contains(foldName(f.name)) && host::present(to)) {
        if (!host::present(from)) return 0;  // settled already
        return host::rename(from, freeName(folder, f.name, "kept"), host::Replace::No);
    }
    const host::Status err = host::replaceByRename(from, to);
    return err == ENOENT ? 0 : err;  // gone: settled already
}

// The user's file under a name a new one takes goes aside, while it is
// still that very file, under a name that says whose it is.
void setAside(const fs::path& folder, const journal::OldFile& f) {
    const fs::path at = host::pathIn(folder, f.name);
    if (const Now now = look(at); f.id && now.regular && now.id == *f.id) {
        static_cast<void>(host::rename(at, freeName(folder, f.name, "yours"), host::Replace::No));
    }
}

// The record of what this apply puts in the previous look, written before
// anything there moves, so that a settle killed half-way leaves the record
// whole for the next to keep. A hidden file gone means that happened, and
// the record stands.
void recordPlaced(const Journal& j, const fs::path& previous) {
    std::vector<journal::RecordedFile> placed;
    for (const LookFile& f : j.lookFiles) {
        if (f.folder != Role::Previous) continue;
        host::FileInfo info;
        if (host::statusOf(host::pathIn(previous, f.stage), host::Links::Keep, info) != 0) return;
        if (info.kind != host::Kind::File) continue;
        if (const auto hash = journal::hashOf(host::pathIn(previous, f.stage))) {
            placed.push_back({f.name, info.size, *hash});
        }
    }
    static_cast<void>(journal::writeRecord(previous, placed));
}

// The last look's files no new one took the place of, while still theirs.
// One left by a failed unlink is still that file: the next recovery tries again.
void dropOld(const Journal& j, const fs::path& previous, const std::set<std::string>& taken) {
    std::vector<fs::path> drop;
    for (const journal::OldFile& f : j.old) {
        if (f.yours || taken.contains(foldName(f.name))) continue;
        const fs::path p = host::pathIn(previous, f.name);
        if (const Now now = look(p); f.id && now.regular && now.id == *f.id) drop.push_back(p);
    }
    removeFiles(drop, faults::Step::Old);
}

bool holdsBitmaps(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (sameName(host::textOf(entry.path().extension()), ".bmp")) return true;
    }
    return false;
}

// Each look folder's files under their names; in the previous look the last
// look's other files go.
host::Status settleLooks(const Journal& j, const Folders& at) {
    int first = 0;
    for (const Folder& folder : at) {
        if (folder.role == Role::Bitmaps) continue;
        std::set<std::string> replaced, taken;
        if (folder.role == Role::Previous) {
            if (holdsFiles(j, Role::Previous)) recordPlaced(j, folder.at.host);
            for (const journal::OldFile& f : j.old) {
                if (f.yours) {
                    setAside(folder.at.host, f);
                } else {
                    replaced.insert(foldName(f.name));
                }
            }
        }
        for (const LookFile& f : j.lookFiles) {
            if (f.folder != folder.role) continue;
            keepFirst(first, settle(folder.at.host, f, replaced));
            taken.insert(foldName(f.name));
            faults::step(faults::Step::Settle);
        }
        if (folder.role != Role::Previous) continue;
        dropOld(j, folder.at.host, taken);
        // An apply that replaced nothing leaves no previous look: an older
        // one would bring back an older state.
        if (!taken.empty() || first != 0 || !host::present(folder.at.host)) continue;
        if (holdsBitmaps(folder.at.host)) {
            // What stays there is the user's.
            static_cast<void>(journal::writeRecord(folder.at.host, {}));
        } else if (journal::removeRecord(folder.at.host) == 0) {
            static_cast<void>(host::removeFolder(folder.at.host));
        }
    }
    return first;
}

}  // namespace

host::Status removeIfThere(const fs::path& p) {
    const host::Status err = host::remove(p);
    return err != ENOENT ? err : 0;
}

// Removing a file waits for the file system to free its blocks; a skin of
// hundreds of files spent most of its time there, one file after another.
// A few at once overlap those waits (about 3x faster on ext4 for 200 x 1 MB).
void removeFiles(const std::vector<fs::path>& files, faults::Step step) {
    constexpr std::size_t kMaxThreads = 4, kFilesPerThread = 16;
    const std::size_t threads = std::min(kMaxThreads, files.size() / kFilesPerThread);
    static_cast<void>(forEachAtOnce(files.size(), threads, [&](std::size_t i) -> Result<void> {
        if (host::remove(files[i]) == 0) faults::step(step);
        return {};
    }));
}

host::Status undoAll(const Journal& j, const Folders& at) {
    const fs::path& dir = hostOf(at, Role::Bitmaps);
    int first = 0;
    for (auto it = j.entries.rbegin(); it != j.entries.rend(); ++it) {
        // Before placing began no file had moved: only stages to remove.
        int err = j.placing ? undoPlaced(*it, at) : 0;
        if (const int gone = removeIfThere(host::pathIn(dir, it->stage)); err == 0) err = gone;
        keepFirst(first, err);
        faults::step(faults::Step::Undo);
    }
    if (first == 0 && !j.looks.empty()) first = undoLooks(j, at);
    if (first == 0) removeWorks(j, at, theBitmaps);
    return first;
}

host::Status finishAll(const Journal& j, const Folders& at, bool stagesPlaced) {
    const fs::path& dir = hostOf(at, Role::Bitmaps);
    std::vector<fs::path> left;
    for (const Entry& e : j.entries) {
        if (!e.keep.empty() && e.keptIn == Role::Bitmaps) left.push_back(host::pathIn(dir, e.keep));
    }
    removeFiles(left, faults::Step::Drop);
    // A failing unlink each costs a round trip on a FUSE stick.
    if (!stagesPlaced) {
        for (const Entry& e : j.entries)
            static_cast<void>(host::remove(host::pathIn(dir, e.stage)));
    }
    const host::Status err = j.looks.empty() ? 0 : settleLooks(j, at);
    removeWorks(j, at, [](Role) { return true; });
    return err;
}

}  // namespace platform::apply
