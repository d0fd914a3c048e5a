#include "platform/apply/looks.h"

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/apply/plan.h"
#include "platform/host/folder_cache.h"
#include "platform/text/casefold.h"

namespace platform::apply {

namespace fs = std::filesystem;

namespace {

std::string parentOf(const std::string& win) {
    const auto slash = win.find_last_of('\\');
    return slash == std::string::npos || slash < 3 ? win.substr(0, 3) : win.substr(0, slash);
}

Error notKept(const std::string& folder, std::string reason) {
    return Error{ErrorKind::LooksNotKept, folder, std::move(reason)};
}

bool namedAsBitmap(const std::string& name) {
    return sameName(fs::path(name).extension().string(), ".bmp");
}

// The regular files named *.bmp (in any case) of a folder, as stored.
std::vector<std::pair<std::string, host::FileInfo>> bitmapsIn(const fs::path& dir) {
    std::vector<std::pair<std::string, host::FileInfo>> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        host::FileInfo info;
        if (!namedAsBitmap(name)) continue;
        if (host::statusOf(entry.path(), host::Links::Keep, info) == 0 &&
            info.kind == host::Kind::File) {
            out.emplace_back(name, info);
        }
    }
    return out;
}

// What is under the name, links followed; Unknown when nothing is.
host::Kind kindAt(const fs::path& p) {
    host::FileInfo info;
    return host::statusOf(p, host::Links::Follow, info) == 0 ? info.kind : host::Kind::Unknown;
}

// Whether a look folder can take new files: an existing one must be a
// folder this process may write in; a missing one is made in `home`.
Result<bool> writable(const ResolvedPath& look, const fs::path& home, const std::string& winHome) {
    const host::Kind kind = kindAt(look.host);
    const bool there = kind != host::Kind::Unknown;
    if (there && kind != host::Kind::Folder)
        return notKept(look.str(), QT_TRANSLATE_NOOP("platform::Reason", "it is not a folder"));
    const fs::path& where = there ? look.host : home;
    if (const host::Status err = host::mayWrite(where)) {
        return notKept(there ? look.str() : winHome, std::strerror(err));
    }
    return there;
}

// The last previous look's bitmaps, from one listing. A name a new file
// takes is replaced whatever it then holds, so only the others are looked
// at for the file they are: a lookup each on a FAT stick.
void recordOld(LookPlan& looks) {
    std::set<std::string> taken;
    for (const journal::LookFile& f : looks.record.previous) taken.insert(foldName(f.name));
    const std::string folder = looks.previous.host.string();
    FolderCache cache;
    for (const auto& [folded, named] : cache.children(folder)) {
        for (const FolderChild& child : named) {
            if (child.type != host::Kind::File || !namedAsBitmap(child.name)) continue;
            if (taken.contains(folded)) {
                looks.record.old.push_back(journal::OldFile{child.name, std::nullopt});
                continue;
            }
            host::FileInfo info;
            const std::string path = joinHostPath(folder, child.name);
            if (host::statusOf(path, host::Links::Keep, info) == 0 &&
                info.kind == host::Kind::File) {
                looks.record.old.push_back(journal::OldFile{child.name, journal::FileId::of(info)});
            }
        }
    }
}

void planPrevious(LookPlan& looks, ApplyPlan& plan, bool there) {
    looks.record.madePrevious = !there;
    const std::string prefix = withSeparator(plan.folder.str());
    for (PlannedFile& f : plan.files) {
        if (f.entry.keep.empty()) continue;
        if (!looks.otherFileSystem) {
            // Renamed aside into the look itself: kept for nothing.
            f.entry.keptInLook = true;
            looks.record.previous.push_back({f.entry.dst, f.entry.keep});
            continue;
        }
        host::FileInfo info;
        const fs::path replaced = plan.folder.host / f.entry.dst;
        if (host::statusOf(replaced, host::Links::Keep, info) != 0 ||
            info.kind != host::Kind::File) {
            continue;
        }
        const std::string hidden =
            journal::hiddenName(plan.work, journal::Hidden::Copy, looks.copies.size());
        const fs::path to = looks.previous.host / hidden;
        looks.record.previous.push_back({f.entry.dst, hidden});
        looks.copies.push_back(
            LookCopy{SourceFile{replaced, f.entry.dst, prefix + f.entry.dst, info}, to,
                     withSeparator(looks.previous.str()) + f.entry.dst});
    }
    if (there) recordOld(looks);
}

void planOriginal(LookPlan& looks, const ApplyPlan& plan) {
    looks.record.madeOriginal = true;
    const std::string prefix = withSeparator(plan.folder.str());
    for (const auto& [name, info] : bitmapsIn(plan.folder.host)) {
        const std::string hidden =
            journal::hiddenName(plan.work, journal::Hidden::Copy, looks.copies.size());
        const fs::path to = looks.original.host / hidden;
        looks.record.original.push_back({name, hidden});
        looks.copies.push_back(
            LookCopy{SourceFile{plan.folder.host / name, name, prefix + name, info}, to,
                     withSeparator(looks.original.str()) + name});
    }
}

// What the looks add to the skin: on one file system the sum of both must
// fit; on two, each its own.
Result<void> checkLookSpace(const LookPlan& looks, const ApplyPlan& plan, const fs::path& home,
                            const std::string& winHome) {
    std::vector<Need> mine = looks.otherFileSystem ? std::vector<Need>{} : needs(plan);
    for (const LookCopy& c : looks.copies) {
        mine.push_back({c.source.info.size, &c.winTo});
    }
    auto r = checkSpace(home, mine);
    if (r) return {};
    return notKept(winHome, r.error().reason);
}

}  // namespace

journal::LookPaths lookPaths(const ResolvedPath& previous, const ResolvedPath& original) {
    return {previous.host, original.host, previous.str(), original.str()};
}

Result<LookPlan> planLooks(ResolvedPath previous, ResolvedPath original, ApplyPlan& plan) {
    const std::string winHome = parentOf(previous.str());
    const fs::path home = previous.host.parent_path();
    std::error_code ec;
    fs::create_directories(home, ec);
    if (ec) return notKept(winHome, ec.message());
    LookPlan looks{std::move(previous), std::move(original), {}, {}, false};
    looks.record.previousWin = looks.previous.str();
    looks.record.originalWin = looks.original.str();
    auto previousThere = writable(looks.previous, home, winHome);
    if (!previousThere) return previousThere.error();
    // An original look taken already is only read, never written.
    const host::Kind originalKind = kindAt(looks.original.host);
    const bool originalThere = originalKind != host::Kind::Unknown;
    if (originalThere && originalKind != host::Kind::Folder) {
        return notKept(looks.original.str(),
                       QT_TRANSLATE_NOOP("platform::Reason", "it is not a folder"));
    }
    if (!originalThere) {
        if (auto r = writable(looks.original, home, winHome); !r) return r.error();
    }
    host::FileInfo bitmaps, skins;
    host::Status err = host::statusOf(plan.folder.host, host::Links::Follow, bitmaps);
    if (err == 0) err = host::statusOf(home, host::Links::Follow, skins);
    if (err != 0) return notKept(winHome, std::strerror(err));
    looks.otherFileSystem = bitmaps.id.device != skins.id.device;
    planPrevious(looks, plan, *previousThere);
    if (!originalThere) planOriginal(looks, plan);
    if (auto r = checkLookSpace(looks, plan, home, winHome); !r) return r.error();
    return looks;
}

}  // namespace platform::apply
