#include "platform/apply/looks.h"

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/apply/look_record.h"
#include "platform/apply/plan.h"
#include "platform/host/folder_cache.h"
#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform::apply {

namespace fs = std::filesystem;

namespace {

Error notKept(const std::string& folder, std::string reason) {
    return Error{ErrorKind::LooksNotKept, folder, std::move(reason)};
}

bool namedAsBitmap(const std::string& name) {
    return sameName(host::textOf(host::pathOf(name).extension()), ".bmp");
}

// The regular files named *.bmp (in any case) of a folder, as stored.
std::vector<std::pair<std::string, host::FileInfo>> bitmapsIn(const fs::path& dir) {
    std::vector<std::pair<std::string, host::FileInfo>> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = host::textOf(entry.path().filename());
        host::FileInfo info;
        if (!namedAsBitmap(name)) continue;
        if (host::statusOf(entry.path(), host::Links::Keep, info) == 0 &&
            info.kind == host::Kind::File) {
            out.emplace_back(name, info);
        }
    }
    return out;
}

// Whether a look folder is there; one that is a link or not a folder is
// not ours to write in or read from: a link would take its removals
// elsewhere, to another folder or file system.
Result<bool> plainFolder(const ResolvedPath& look) {
    host::FileInfo info;
    if (host::statusOf(look.host, host::Links::Keep, info) != 0) return false;
    if (info.kind == host::Kind::Link) {
        return notKept(look.str(),
                       QT_TRANSLATE_NOOP("platform::Reason", "it is a link, not a folder"));
    }
    if (info.kind != host::Kind::Folder) {
        return notKept(look.str(), QT_TRANSLATE_NOOP("platform::Reason", "it is not a folder"));
    }
    return true;
}

// Whether a look folder can take new files: an existing one must be a
// folder this process may write in; a missing one is made in `home`.
Result<bool> writable(const ResolvedPath& look, const fs::path& home, const std::string& winHome) {
    const auto plain = plainFolder(look);
    if (!plain) return plain.error();
    const bool there = *plain;
    const fs::path& where = there ? look.host : home;
    if (const host::Status err = host::mayWrite(where)) {
        return notKept(there ? look.str() : winHome, std::strerror(err));
    }
    return there;
}

// An entry's kind, looked up where the listing could not tell.
host::Kind kindOf(const std::string& folder, const host::FolderChild& child) {
    if (child.type != host::Kind::Unknown) return child.type;
    host::FileInfo info;
    return host::statusOf(host::pathOf(host::joinHostPath(folder, child.name)), host::Links::Keep,
                          info) == 0
               ? info.kind
               : host::Kind::Unknown;
}

// Whether a file of the previous look is one the last apply put there.
class LastLook {
  public:
    LastLook(const ResolvedPath& previous, const ResolvedPath& bitmaps)
        : record_(journal::LookRecord::read(previous.host)),
          look_(previous.host),
          bitmaps_(bitmaps.host) {}

    bool ours(const std::string& name, const host::FileInfo& info) const {
        return record_ ? record_->holds(host::pathIn(look_, name), info)
                       : beforeRecords(name, info);
    }

  private:
    // A look an older version wrote has no record. It held only what its
    // apply replaced: a name the bitmap folder still has.
    bool beforeRecords(const std::string& name, const host::FileInfo& info) const {
        const auto stored = host::findEntry(bitmaps_, name);
        host::FileInfo placed;
        return stored &&
               host::statusOf(host::pathIn(bitmaps_, *stored), host::Links::Keep, placed) == 0 &&
               journal::keptWith(info, placed);
    }

    std::optional<journal::LookRecord> record_;
    fs::path look_, bitmaps_;
};

// The last previous look's bitmaps, from one listing, each looked at for
// the file it is. A name a new file takes is replaced whatever it then
// holds when it was the last apply's, set aside when it is the user's; of
// the other names only the last apply's are dropped.
void recordOld(LookPlan& looks, const ResolvedPath& previous, const ResolvedPath& bitmaps,
               const host::FolderCache::Children& listed) {
    std::set<std::string> taken;
    for (const journal::LookFile& f : looks.files) taken.insert(foldName(f.name));
    const LastLook last(previous, bitmaps);
    const std::string folder = host::textOf(previous.host);
    for (const auto& [folded, named] : listed) {
        for (const host::FolderChild& child : named) {
            if (child.type != host::Kind::File || !namedAsBitmap(child.name)) continue;
            host::FileInfo info;
            if (host::statusOf(host::pathOf(host::joinHostPath(folder, child.name)),
                               host::Links::Keep, info) != 0 ||
                info.kind != host::Kind::File) {
                continue;
            }
            const bool ours = last.ours(child.name, info);
            if (taken.contains(folded) && ours) {
                looks.old.push_back(journal::OldFile{child.name, std::nullopt});
            } else if (taken.contains(folded)) {
                looks.old.push_back(journal::OldFile{child.name, journal::FileId::of(info), true});
            } else if (ours) {
                looks.old.push_back(journal::OldFile{child.name, journal::FileId::of(info)});
            }
        }
    }
}

// A name the previous look is to take must hold a plain file or nothing: a
// link, folder or device there is the user's, never replaced or removed.
Result<void> checkTaken(const ResolvedPath& previous, const ApplyPlan& plan,
                        const host::FolderCache::Children& listed) {
    const std::string folder = host::textOf(previous.host);
    for (const PlannedFile& f : plan.files) {
        if (f.entry.keep.empty()) continue;
        const auto at = listed.find(foldName(f.entry.dst));
        if (at == listed.end()) continue;
        for (const host::FolderChild& child : at->second) {
            const std::string win = previous.win.join(child.name).str();
            if (kindOf(folder, child) != host::Kind::File) {
                return notKept(win, QT_TRANSLATE_NOOP("platform::Reason",
                                                      "it is not a plain file (a link, folder or "
                                                      "device), so it is not replaced"));
            }
            // One the user made read-only, as a bitmap that is is never replaced.
            host::FileInfo info;
            if (host::statusOf(host::pathOf(host::joinHostPath(folder, child.name)),
                               host::Links::Keep, info) == 0 &&
                info.readOnly) {
                return notKept(win, QT_TRANSLATE_NOOP("platform::Reason",
                                                      "it is read-only, so it is not replaced"));
            }
        }
    }
    return {};
}

// A replaced bitmap copied into the previous look, on another file system.
void copyReplaced(LookPlan& looks, const ApplyPlan& plan, const ResolvedPath& previous,
                  const journal::Entry& e) {
    host::FileInfo info;
    const fs::path replaced = host::pathIn(plan.bitmaps().host, e.dst);
    if (host::statusOf(replaced, host::Links::Keep, info) != 0 || info.kind != host::Kind::File) {
        return;
    }
    const std::string hidden =
        journal::hiddenName(plan.work, journal::Hidden::Copy, looks.copies.size());
    looks.files.push_back({Role::Previous, e.dst, hidden});
    looks.copies.push_back(
        LookCopy{SourceFile{replaced, e.dst, plan.bitmaps().win.join(e.dst).str(), info},
                 host::pathIn(previous.host, hidden), previous.win.join(e.dst).str()});
}

Result<void> planPrevious(LookPlan& looks, ApplyPlan& plan, const Folder& previous) {
    host::FolderCache cache;
    host::FolderCache::Children none;
    const host::FolderCache::Children& listed =
        previous.made ? none : cache.children(host::textOf(previous.at.host));
    if (auto r = checkTaken(previous.at, plan, listed); !r) return r;
    for (PlannedFile& f : plan.files) {
        if (f.entry.keep.empty()) continue;
        if (looks.otherFileSystem) {
            copyReplaced(looks, plan, previous.at, f.entry);
        } else {
            // Renamed aside into the look itself: kept for nothing.
            f.entry.keptIn = Role::Previous;
            looks.files.push_back({Role::Previous, f.entry.dst, f.entry.keep});
        }
    }
    if (!previous.made) recordOld(looks, previous.at, plan.bitmaps(), listed);
    return {};
}

void planOriginal(LookPlan& looks, const ApplyPlan& plan, const ResolvedPath& original) {
    const ResolvedPath& bitmaps = plan.bitmaps();
    for (const auto& [name, info] : bitmapsIn(bitmaps.host)) {
        const std::string hidden =
            journal::hiddenName(plan.work, journal::Hidden::Copy, looks.copies.size());
        looks.files.push_back({Role::Original, name, hidden});
        looks.copies.push_back(LookCopy{
            SourceFile{host::pathIn(bitmaps.host, name), name, bitmaps.win.join(name).str(), info},
            host::pathIn(original.host, hidden), original.win.join(name).str()});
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

// The folder holding both looks, made when missing.
Result<ResolvedPath> lookHome(const ResolvedPath& previous) {
    ResolvedPath home{previous.win.parent(), previous.host.parent_path()};
    std::error_code ec;
    fs::create_directories(home.host, ec);
    if (ec) return notKept(home.str(), ec.message());
    return home;
}

Result<bool> otherFileSystem(const ResolvedPath& bitmaps, const ResolvedPath& home) {
    host::FileInfo a, b;
    host::Status err = host::statusOf(bitmaps.host, host::Links::Follow, a);
    if (err == 0) err = host::statusOf(home.host, host::Links::Follow, b);
    if (err != 0) return notKept(home.str(), std::strerror(err));
    return a.id.device != b.id.device;
}

}  // namespace

Result<void> planLooks(ResolvedPath previous, ResolvedPath original, ApplyPlan& plan) {
    const auto home = lookHome(previous);
    if (!home) return home.error();
    auto previousThere = writable(previous, home->host, home->str());
    if (!previousThere) return previousThere.error();
    // An original look taken already is only read, never written.
    const auto originalThere = plainFolder(original);
    if (!originalThere) return originalThere.error();
    if (!*originalThere) {
        if (auto r = writable(original, home->host, home->str()); !r) return r.error();
    }
    const auto other = otherFileSystem(plan.bitmaps(), *home);
    if (!other) return other.error();
    LookPlan looks{{}, {}, {}, *other};
    const Folder previousLook{Role::Previous, std::move(previous), !*previousThere};
    const Folder originalLook{Role::Original, std::move(original), !*originalThere};
    if (auto r = planPrevious(looks, plan, previousLook); !r) return r.error();
    if (originalLook.made) planOriginal(looks, plan, originalLook.at);
    if (auto r = checkLookSpace(looks, plan, home->host, home->str()); !r) return r.error();
    plan.folders.insert(plan.folders.end(), {previousLook, originalLook});
    plan.looks = std::move(looks);
    return {};
}

}  // namespace platform::apply
