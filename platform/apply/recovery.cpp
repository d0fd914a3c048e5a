// A journal that names a folder, a link or a device where a file of ours
// should be is refused whole, not half acted on.
#include <algorithm>
#include <cerrno>

#include "platform/apply/recovery.h"
#include "platform/base/at_once.h"
#include "platform/base/faults.h"
#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform::apply {

namespace fs = std::filesystem;
using namespace journal;

namespace {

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

std::optional<Refusal> notAFile(const fs::path& p) {
    const Now now = look(p);
    if (!now.present || now.regular) return std::nullopt;
    return Refusal{p, QT_TRANSLATE_NOOP("platform::Reason",
                                        "a folder, link or device named like a file of ours")};
}

// A work folder named in the journal must be a folder, never a link that
// would take our removals elsewhere.
std::optional<Refusal> notAFolder(const fs::path& base, std::string_view hidden) {
    const std::string_view work = workOf(hidden);
    host::FileInfo info;
    if (work.empty() || host::statusOf(base / work, host::Links::Keep, info) != 0 ||
        info.kind == host::Kind::Folder) {
        return std::nullopt;
    }
    return Refusal{base / work,
                   QT_TRANSLATE_NOOP("platform::Reason",
                                     "a file, link or device named like a folder of ours")};
}

// The stage and keep names, where present, must be regular files.
std::optional<Refusal> check(const fs::path& dir, const Journal& j, const LookPaths* at) {
    if (j.entries.empty()) return std::nullopt;  // cut short: nothing was made yet
    if (auto r = notAFolder(dir, j.entries.front().stage)) return r;
    if (j.looks && at != nullptr) {
        for (const auto& [base, files] : {std::pair{&at->previous, &j.looks->previous},
                                          std::pair{&at->original, &j.looks->original}}) {
            if (files->empty()) continue;
            if (auto r = notAFolder(*base, files->front().stage)) return r;
        }
    }
    for (const Entry& e : j.entries) {
        if (auto r = notAFile(dir / e.stage)) return r;
        if (e.keep.empty()) continue;
        if (auto r = notAFile((e.keptInLook ? at->previous : dir) / e.keep)) return r;
    }
    if (!j.looks) return std::nullopt;
    for (const LookFile& f : j.looks->previous) {
        if (auto r = notAFile(at->previous / f.stage)) return r;
    }
    for (const LookFile& f : j.looks->original) {
        if (auto r = notAFile(at->original / f.stage)) return r;
    }
    return std::nullopt;
}

// Look folders are acted on only where this start keeps them: a journal
// never says where to write.
std::optional<Refusal> otherLooks(const fs::path& journal, const Journal& j, const LookPaths* at) {
    if (!j.looks) return std::nullopt;
    if (at != nullptr && foldName(at->previousWin) == foldName(j.looks->previousWin) &&
        foldName(at->originalWin) == foldName(j.looks->originalWin)) {
        return std::nullopt;
    }
    return Refusal{journal, "it names look folders other than " +
                                (at != nullptr ? at->previousWin : std::string("none"))};
}

// A refusal says whether files had moved and where those set aside lie,
// so that nobody is told to remove the one record of them.
Refusal whereMoved(Refusal r, const fs::path& dir, const Journal& j, const LookPaths* at) {
    r.moved = j.placing;
    const Entry* kept = nullptr;
    for (const Entry& e : j.entries) {
        if (!e.keep.empty() && (kept == nullptr || kept->keptInLook)) kept = &e;
    }
    if (!r.moved || kept == nullptr) return r;
    // An older journal's keeps lie in the folder itself.
    const std::string work(workOf(kept->keep));
    const auto in = [&](const fs::path& base) { return work.empty() ? base : base / work; };
    if (!kept->keptInLook) {
        r.setAside = in(dir);
    } else if (at != nullptr && foldName(at->previousWin) == foldName(j.looks->previousWin)) {
        r.setAside = in(at->previous);
    } else {
        r.setAsideWin = j.looks->previousWin + (work.empty() ? "" : "\\" + work);
    }
    return r;
}

// Whether a work folder holds a file set aside (k<n>): those exist only
// once files have moved.
bool holdsSetAside(const fs::path& work) {
    std::vector<host::Entry> found;
    const auto keep = [](std::string_view name) {
        return name.size() > 1 && name[0] == static_cast<char>(Hidden::Keep) &&
               name.find_first_not_of("0123456789", 1) == std::string_view::npos;
    };
    return host::listFolder(work, host::Kinds::AsListed, found, keep) == 0 && !found.empty();
}

// A journal that cannot be read says nothing of what moved: a work folder
// of ours beside it, or in the previous look, that holds a file set aside
// does.
Refusal whereMoved(Refusal r, const fs::path& dir, const LookPaths* at) {
    std::vector<fs::path> bases{dir};
    if (at != nullptr) bases.push_back(at->previous);
    const std::string_view stem = hostio::tempStem(hostio::TempKind::Work);
    for (const fs::path& base : bases) {
        std::vector<host::Entry> works;
        const auto ours = [stem](std::string_view name) { return name.starts_with(stem); };
        if (host::listFolder(base, host::Kinds::Kept, works, ours) != 0) continue;
        for (const host::Entry& e : works) {
            if (e.kind != host::Kind::Folder || !holdsSetAside(base / e.name)) continue;
            r.moved = true;
            r.setAside = base / e.name;
            return r;
        }
    }
    return r;
}

// One entry put back, once placing had begun.
host::Status undoPlaced(const fs::path& dir, const Entry& e, const fs::path& previous) {
    const fs::path dst = dir / e.dst;
    const Now there = look(dst);
    // The file we placed, or nothing: anything else came after the kill
    // and is not ours to remove.
    const bool ours = e.placed && there.regular && there.id == *e.placed;
    const fs::path keep = (e.keptInLook ? previous : dir) / e.keep;
    if (!e.keep.empty() && look(keep).present) {
        if (there.present && !ours) return removeIfThere(keep);  // the user's own file since
        return hostio::replaceByRename(keep, dst);
    }
    if (e.keep.empty() && ours) return removeIfThere(dst);
    return 0;
}

}  // namespace

void removeWork(const fs::path& base, std::string_view hidden) {
    if (const std::string_view work = workOf(hidden); !work.empty()) {
        static_cast<void>(host::removeFolder(base / work));
    }
}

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

host::Status undo(const fs::path& dir, const std::vector<Entry>& entries, bool placing,
                  const fs::path& previous) {
    int first = 0;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // Before placing began no file had moved: only stages to remove.
        int err = placing ? undoPlaced(dir, *it, previous) : 0;
        if (const int gone = removeIfThere(dir / it->stage); err == 0) err = gone;
        if (first == 0) first = err;
        faults::step(faults::Step::Undo);
    }
    return first;
}

void finish(const fs::path& dir, const std::vector<Entry>& entries, bool stagesPlaced) {
    std::vector<fs::path> left;
    for (const Entry& e : entries) {
        if (!e.keep.empty() && !e.keptInLook) left.push_back(dir / e.keep);
    }
    removeFiles(left, faults::Step::Drop);
    if (stagesPlaced) return;  // a failing unlink each costs a round trip on a FUSE stick
    for (const Entry& e : entries) static_cast<void>(host::remove(dir / e.stage));
}

Outcome recover(const fs::path& dir, const LookPaths* looks) {
    Found found = read(dir);
    if (found.refused) return Outcome{0, whereMoved(std::move(*found.refused), dir, looks)};
    if (!found.journal) return Outcome{found.err, {}};
    const Journal& j = *found.journal;
    auto refused = otherLooks(found.path, j, looks);
    if (!refused) refused = check(dir, j, looks);
    if (refused) return Outcome{0, whereMoved(std::move(*refused), dir, j, looks)};
    if (!j.complete) return Outcome{discard(dir), {}};  // nothing was staged yet
    int err = 0;
    if (j.committed) {
        finish(dir, j.entries, false);
        if (j.looks) err = settleLooks(*j.looks, *looks);
    } else {
        err = undo(dir, j.entries, j.placing, looks != nullptr ? looks->previous : fs::path());
        if (err == 0 && j.looks) err = undoLooks(*j.looks, *looks);
    }
    if (err != 0) return Outcome{err, {}};  // kept for the next try
    removeWork(dir, j.entries.front().stage);
    return Outcome{discard(dir), {}};
}

}  // namespace platform::apply
