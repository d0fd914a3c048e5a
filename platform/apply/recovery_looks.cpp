// The look folders' side of an apply: put back as they were, or settled as
// the commit says. Both may run again after a kill half-way, so each step
// looks first whether it is done already.
#include <cerrno>
#include <set>

#include "platform/apply/look_record.h"
#include "platform/apply/recovery.h"
#include "platform/base/faults.h"
#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform::apply {

namespace fs = std::filesystem;
using namespace journal;

namespace {

void keepFirst(int& first, int err) {
    if (first == 0) first = err;
}

// "face (kept).bmp", "face (kept 2).bmp"...: the first name free in `folder`.
fs::path freeName(const fs::path& folder, const std::string& name, const std::string& word) {
    const fs::path as(name);
    const std::string stem = as.stem().string(), ext = as.extension().string();
    for (int n = 1;; ++n) {
        std::string named = stem + " (" + word;
        if (n > 1) {
            named += ' ';
            named += std::to_string(n);
        }
        named += ")";
        named += ext;
        fs::path p = folder / named;
        if (!hostio::present(p)) return p;
    }
}

// A look's hidden file under its name, renamed over the last look's file of
// that name (one rename, where removing it first would cost a second call).
// A stranger's entry under that name stays, and ours, which may be the only
// copy of a replaced bitmap, takes a name that says it was kept.
// Only a name the last look did not hold needs a look first: each look is
// a lookup of the folder on a FAT stick.
int settle(const fs::path& folder, const LookFile& f, const std::set<std::string>& replaced) {
    const fs::path from = folder / f.stage, to = folder / f.name;
    if (!replaced.contains(foldName(f.name)) && hostio::present(to)) {
        if (!hostio::present(from)) return 0;  // settled already
        return host::rename(from, freeName(folder, f.name, "kept"), host::Replace::No);
    }
    const host::Status err = hostio::replaceByRename(from, to);
    return err == ENOENT ? 0 : err;  // gone: settled already
}

// The record of what this apply puts in the previous look, written before
// anything there moves, so that a settle killed half-way leaves the record
// whole for the next to keep.
// A hidden file gone means that happened, and the record stands.
void recordPlaced(const Looks& looks, const LookPaths& at) {
    std::vector<RecordedFile> placed;
    for (const LookFile& f : looks.previous) {
        host::FileInfo info;
        if (host::statusOf(at.previous / f.stage, host::Links::Keep, info) != 0) return;
        if (info.kind != host::Kind::File) continue;
        if (const auto hash = hashOf(at.previous / f.stage)) {
            placed.push_back({f.name, info.size, *hash});
        }
    }
    static_cast<void>(writeRecord(at.previous, placed));
}

// The user's file under a name a new one takes goes aside, while it is
// still that very file, under a name that says whose it is.
void setAside(const fs::path& folder, const OldFile& f) {
    host::FileInfo info;
    const fs::path at = folder / f.name;
    if (f.id && host::statusOf(at, host::Links::Keep, info) == 0 && info.kind == host::Kind::File &&
        FileId::of(info) == *f.id) {
        static_cast<void>(host::rename(at, freeName(folder, f.name, "yours"), host::Replace::No));
    }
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
    if (looks.madePrevious) static_cast<void>(host::removeFolder(at.previous));
    if (looks.madeOriginal) static_cast<void>(host::removeFolder(at.original));
    faults::step(faults::Step::Unlook);
    return first;
}

int settleLooks(const Looks& looks, const LookPaths& at) {
    int first = 0;
    if (!looks.previous.empty()) recordPlaced(looks, at);
    std::set<std::string> replaced, taken;
    for (const OldFile& f : looks.old) {
        if (f.yours) {
            setAside(at.previous, f);
        } else {
            replaced.insert(foldName(f.name));
        }
    }
    for (const LookFile& f : looks.previous) {
        keepFirst(first, settle(at.previous, f, replaced));
        taken.insert(foldName(f.name));
        faults::step(faults::Step::Settle);
    }
    // The last look's files no new one took the place of, while still theirs.
    std::vector<fs::path> drop;
    for (const OldFile& f : looks.old) {
        if (f.yours || taken.contains(foldName(f.name))) continue;
        host::FileInfo info;
        const fs::path p = at.previous / f.name;
        if (f.id && host::statusOf(p, host::Links::Keep, info) == 0 &&
            info.kind == host::Kind::File && FileId::of(info) == *f.id) {
            drop.push_back(p);
        }
    }
    // One left by a failed unlink is still that file: the next recovery tries again.
    removeFiles(drop, faults::Step::Old);
    for (const LookFile& f : looks.original) {
        keepFirst(first, settle(at.original, f, {}));
        faults::step(faults::Step::Settle);
    }
    dropWork(looks, at);
    // An apply that replaced nothing leaves no previous look: an older one
    // would bring back an older state.
    if (!looks.previous.empty() || first != 0 || !hostio::present(at.previous)) return first;
    if (holdsBitmaps(at.previous)) {
        // What stays there is the user's.
        static_cast<void>(writeRecord(at.previous, {}));
    } else if (removeRecord(at.previous) == 0) {
        static_cast<void>(host::removeFolder(at.previous));
    }
    return first;
}

}  // namespace platform::apply
