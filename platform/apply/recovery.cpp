// A journal that names a folder, a link or a device where a file of ours
// should be is refused whole, not half acted on.
#include "platform/apply/recovery.h"

#include <cstring>

#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform::apply {

namespace fs = std::filesystem;
using journal::Entry;
using journal::Journal;

namespace {

std::string winOf(const Folder& folder, std::string_view hidden) {
    return folder.at.win.join(hidden).str();
}

std::optional<Error> notAFile(const Folder& folder, const std::string& hidden) {
    host::FileInfo info;
    if (host::statusOf(host::pathIn(folder.at.host, hidden), host::Links::Keep, info) != 0 ||
        info.kind == host::Kind::File) {
        return std::nullopt;
    }
    return Error{ErrorKind::NotOurs, winOf(folder, hidden),
                 QT_TRANSLATE_NOOP("platform::Reason",
                                   "a folder, link or device named like a file of ours")};
}

// A work folder named in the journal must be a folder, never a link that
// would take our removals elsewhere.
std::optional<Error> notAFolder(const Folder& folder, std::string_view work) {
    host::FileInfo info;
    if (work.empty() ||
        host::statusOf(host::pathIn(folder.at.host, work), host::Links::Keep, info) != 0 ||
        info.kind == host::Kind::Folder) {
        return std::nullopt;
    }
    return Error{ErrorKind::NotOurs, winOf(folder, work),
                 QT_TRANSLATE_NOOP("platform::Reason",
                                   "a file, link or device named like a folder of ours")};
}

// Every work folder, stage and keep named, where present, is what it says.
std::optional<Error> check(const Journal& j, const Folders& at) {
    if (j.entries.empty()) return std::nullopt;  // cut short: nothing was made yet
    for (const Folder& f : at) {
        if (auto r = notAFolder(f, j.work)) return r;
    }
    for (const Entry& e : j.entries) {
        if (auto r = notAFile(at.front(), e.stage)) return r;
        if (e.keep.empty()) continue;
        if (auto r = notAFile(*folderOf(at, e.keptIn), e.keep)) return r;
    }
    for (const journal::LookFile& f : j.lookFiles) {
        if (auto r = notAFile(*folderOf(at, f.folder), f.stage)) return r;
    }
    return std::nullopt;
}

const Folder* givenAs(const Folders& given, const journal::NamedFolder& named) {
    const Folder* f = folderOf(given, named.role);
    return f != nullptr && foldName(f->at.str()) == foldName(named.win) ? f : nullptr;
}

// The folders the journal names, where this start keeps them: look folders
// are acted on only there, since a journal never says where to write.
Result<Folders> match(const Journal& j, const Folders& given, const std::string& journalWin) {
    Folders at{given.front()};
    for (const journal::NamedFolder& named : j.looks) {
        const Folder* f = givenAs(given, named);
        if (f == nullptr) {
            const Folder* previous = folderOf(given, Role::Previous);
            return Error{ErrorKind::NotOurs, journalWin,
                         "it names look folders other than " +
                             (previous != nullptr ? previous->at.str() : std::string("none"))};
        }
        at.push_back(Folder{f->role, f->at, named.made});
    }
    return at;
}

// A refusal says whether files had moved and where those set aside lie,
// so that nobody is told to remove the one record of them.
Error whereMoved(Error e, const Journal& j, const Folders& given) {
    if (!j.placing) return e;
    e.kind = ErrorKind::Unfinished;
    e.aside = asideOf(j, given);
    return e;
}

// Whether a work folder holds a file set aside (k<n>): those exist only
// once files have moved.
bool holdsSetAside(const fs::path& work) {
    std::vector<host::Entry> found;
    const auto keep = [](std::string_view name) {
        return name.size() > 1 && name[0] == static_cast<char>(journal::Hidden::Keep) &&
               name.find_first_not_of("0123456789", 1) == std::string_view::npos;
    };
    return host::listFolder(work, host::Kinds::AsListed, found, keep) == 0 && !found.empty();
}

// A journal that cannot be read says nothing of what moved: a work folder
// of ours beside it, or in the previous look, that holds a file set aside
// does. Its Windows path; empty when there is none.
std::string setAside(const Folders& given) {
    const std::string_view stem = host::tempStem(host::TempKind::Work);
    for (const Folder& f : given) {
        if (f.role == Role::Original) continue;
        std::vector<host::Entry> works;
        const auto ours = [stem](std::string_view name) { return name.starts_with(stem); };
        if (host::listFolder(f.at.host, host::Kinds::Kept, works, ours) != 0) continue;
        for (const host::Entry& e : works) {
            if (e.kind == host::Kind::Folder && holdsSetAside(host::pathIn(f.at.host, e.name))) {
                return f.at.win.join(e.name).str();
            }
        }
    }
    return {};
}

// A step that failed for a reason that may pass: the journal stays for the
// next try. Once files had moved the bitmaps are not as they were, and the
// error says so.
Error notFinished(Error e, const Folder& bitmaps, bool moved, std::string aside) {
    e.path = bitmaps.at.str();
    e.reason = "an earlier apply there could not be finished: " + e.reason;
    if (moved) {
        e.kind = ErrorKind::NotRecovered;
        e.aside = std::move(aside);
    }
    return e;
}

}  // namespace

std::string asideOf(const Journal& j, const Folders& given) {
    const Entry* kept = nullptr;
    for (const Entry& entry : j.entries) {
        if (!entry.keep.empty() && (kept == nullptr || kept->keptIn != Role::Bitmaps)) {
            kept = &entry;
        }
    }
    if (kept == nullptr) return {};
    // An older journal's keeps lie in the folder itself.
    const std::string work(journal::workOf(kept->keep));
    for (const journal::NamedFolder& named : j.looks) {
        if (named.role != kept->keptIn) continue;
        // Where this start keeps the looks elsewhere: as the journal names it.
        if (const Folder* f = givenAs(given, named)) return f->at.win.join(work).str();
        return named.win + (work.empty() ? "" : "\\" + work);
    }
    return given.front().at.win.join(work).str();
}

Result<void> recover(const Folders& given) {
    const Folder& bitmaps = given.front();
    auto read = journal::read(bitmaps.at);
    if (!read) {
        Error e = read.error();
        std::string aside = setAside(given);
        if (e.kind != ErrorKind::NotOurs) return notFinished(e, bitmaps, !aside.empty(), aside);
        if (!aside.empty()) {
            e.kind = ErrorKind::Unfinished;
            e.aside = std::move(aside);
        }
        return e;
    }
    if (!*read) return {};
    const Journal& j = **read;
    const auto kind = j.committed ? host::TempKind::Committed : host::TempKind::Journal;
    const std::string file = host::textOf(host::tempName(bitmaps.at.host, kind).filename());
    auto at = match(j, given, bitmaps.at.win.join(file).str());
    if (!at) return whereMoved(at.error(), j, given);
    if (auto refused = check(j, *at)) return whereMoved(std::move(*refused), j, given);
    // A journal cut short: nothing was staged yet.
    host::Status err = !j.complete ? 0 : j.committed ? finishAll(j, *at, false) : undoAll(j, *at);
    if (err != 0) {
        // An undo that failed once files had moved left them part way back.
        const bool moved = j.placing && !j.committed;
        return notFinished(errorFromErrno(err, {}), bitmaps, moved, asideOf(j, *at));
    }
    err = journal::discard(bitmaps.at.host);
    if (err != 0) return notFinished(errorFromErrno(err, {}), bitmaps, false, {});
    return {};
}

}  // namespace platform::apply
