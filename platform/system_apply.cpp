// Applying a skin: copying many files into one folder, all or nothing, even
// when the process is killed half-way. Under the folder's lock, with any
// earlier apply's journal dealt with first: the plan (every name the apply
// will make or move) goes into a journal in the folder; every file is staged
// under a hidden name; each replaced file is renamed aside to a hidden name
// (no hard links: FAT and exFAT have none) and its new one renamed into
// place; the journal is renamed to mark the commit; the replaced files and then
// the journal are removed. A failure before the mark undoes it all at once;
// a kill is undone, or finished, by recoverApply() at the next start.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/apply_journal.h"
#include "platform/apply_lock.h"
#include "platform/casefold.h"
#include "platform/copying.h"
#include "platform/faults.h"
#include "platform/system.h"

namespace platform {

namespace fs = std::filesystem;
using hostio::TempKind;

namespace {

struct Item {
    struct stat source {};  // as it was when first opened
    fs::path from;
    std::string name;  // as listed, without trailing dots and spaces
    std::string winFrom, winDst;
    journal::Entry entry;
};

bool present(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

class Apply {
  public:
    Apply(fs::path srcDir, std::string winFrom, fs::path dstDir, std::string winTo)
        : srcDir_(std::move(srcDir)),
          dstDir_(std::move(dstDir)),
          winFrom_(withSeparator(std::move(winFrom))),
          winTo_(withSeparator(std::move(winTo))),
          srcIndex_(srcDir_) {
        struct stat a, b;
        sameFolder_ = ::stat(srcDir_.c_str(), &a) == 0 && ::stat(dstDir_.c_str(), &b) == 0 &&
                      copying::sameInode(a, b);
    }

    Result<void> add(const std::string& name);
    Result<void> run();

  private:
    static std::string withSeparator(std::string folder) {
        if (folder.back() != '\\') folder += '\\';
        return folder;
    }
    std::string folderName() const { return winTo_.substr(0, winTo_.size() - 1); }
    Result<std::string> plainName(const std::string& name) const;
    Error lockError(int err) const;
    Result<void> plan();
    Result<void> checkSpace() const;
    Result<void> stageAll();
    Result<void> placeAll();
    Error undo(Error why, std::size_t staged);

    fs::path srcDir_, dstDir_;
    std::string winFrom_, winTo_;  // each ends in a separator
    hostio::FolderIndex srcIndex_;
    bool sameFolder_ = false;
    std::vector<Item> items_;
    std::set<std::string> folded_;
    std::vector<journal::Entry> entries_;
};

// A name that stays a single name in the folder (trailing dots and spaces
// dropped, as Windows does); anything with a separator or ".." is refused.
Result<std::string> Apply::plainName(const std::string& name) const {
    auto full = parseWinPath(winFrom_ + name, winFrom_);
    if (!full) return full.error();
    if (full->names.empty() || full->str() != winFrom_ + full->names.back()) {
        return Error{ErrorKind::BadFileName, winFrom_ + name, "not a plain file name"};
    }
    return full->names.back();
}

// Checks one source before anything is written: it is there, it is a plain
// file, and no other file of the folder has its name in another case.
Result<void> Apply::add(const std::string& name) {
    auto clean = plainName(name);
    if (!clean) return clean.error();
    const std::string stored = srcIndex_.find(*clean).value_or(*clean);
    if (const auto twin = srcIndex_.twin(*clean, stored)) {
        return Error{ErrorKind::BadFileName, winFrom_ + stored,
                     winFrom_ + *twin + " has the same name in another case"};
    }
    auto source = copying::openSource(srcDir_ / stored, winFrom_ + *clean);
    if (!source) return source.error();
    if (sameFolder_ || !folded_.insert(foldName(*clean)).second) return {};
    // Closed again until it is copied: a skin may hold more files than a
    // process may keep open.
    items_.push_back(
        Item{source->st, srcDir_ / stored, *clean, winFrom_ + *clean, winTo_ + *clean, {}});
    return {};
}

Error Apply::lockError(int err) const {
    if (err == EWOULDBLOCK) {
        return Error{ErrorKind::FileInUse, folderName(),
                     "another skin is being applied to this folder"};
    }
    // As a copy into a missing or read-only folder reports it: on the file.
    return copying::destinationError(err, items_.front().winDst);
}

// Names every file the apply will make or move, from the folder as it is
// stored (a case-blind file system answers an lstat for any case).
Result<void> Apply::plan() {
    hostio::FolderIndex dstIndex(dstDir_);
    std::vector<Item> kept;
    for (Item& item : items_) {
        const std::string dst = dstIndex.find(item.name).value_or(item.name);
        auto same = copying::sameAsSource(dstDir_ / dst, item.source, item.winDst);
        if (!same) return same.error();
        if (*same) continue;
        item.entry.dst = dst;
        item.entry.stage = hostio::tempName(dstDir_, TempKind::Stage).filename();
        if (present(dstDir_ / dst)) {
            item.entry.keep = hostio::tempName(dstDir_, TempKind::Keep).filename();
        }
        entries_.push_back(item.entry);
        kept.push_back(std::move(item));
    }
    items_ = std::move(kept);
    return checkSpace();
}

// The old files stay until the end, so the whole skin must fit beside them.
Result<void> Apply::checkSpace() const {
    std::vector<copying::Need> needs;
    for (const Item& item : items_) {
        needs.push_back({static_cast<std::uint64_t>(item.source.st_size), &item.winDst});
    }
    return copying::checkSpace(dstDir_, needs);
}

Result<void> Apply::stageAll() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        auto source = copying::openSource(item.from, item.winFrom);
        if (!source) return undo(source.error(), i);
        if (!copying::sameInode(source->st, item.source)) {
            return undo(Error{ErrorKind::IoError, item.winFrom,
                              "the file was replaced while the skin was applied"},
                        i);
        }
        source->st.st_size = item.source.st_size;  // never more than it held at first
        auto r = copying::stage(*source, dstDir_ / item.entry.stage, item.winDst, item.winFrom);
        if (!r) return undo(r.error(), i);
        faults::step("stage");
    }
    return {};
}

Result<void> Apply::placeAll() {
    for (const Item& item : items_) {
        const fs::path dst = dstDir_ / item.entry.dst;
        if (!item.entry.keep.empty()) {
            if (const int err = hostio::moveAside(dst, dstDir_ / item.entry.keep); err != 0) {
                return undo(copying::destinationError(err, item.winDst), items_.size());
            }
            faults::step("aside");
        }
        if (const int err = hostio::renameFile(dstDir_ / item.entry.stage, dst); err != 0) {
            return undo(copying::destinationError(err, item.winDst), items_.size());
        }
        faults::step("place");
    }
    return {};
}

// Puts back the first `staged` entries (the later ones made no file yet).
// When that fails the journal stays, for recoverApply() to try again.
Error Apply::undo(Error why, std::size_t staged) {
    const std::vector<journal::Entry> done(entries_.begin(),
                                           entries_.begin() + static_cast<std::ptrdiff_t>(staged));
    if (journal::undo(dstDir_, done) == 0) static_cast<void>(journal::discard(dstDir_));
    return why;
}

Result<void> Apply::run() {
    if (items_.empty()) return {};
    FolderLock lock;
    if (const int err = lock.take(dstDir_, kApplyLockWait); err != 0) return lockError(err);
    faults::step("lock");
    if (const int err = journal::recover(dstDir_); err != 0) {
        Error e = errorFromErrno(err, folderName());
        e.reason = "an earlier apply there could not be finished: " + e.reason;
        return e;
    }
    if (auto r = plan(); !r) return r;
    if (items_.empty()) return {};
    if (const int err = journal::write(dstDir_, entries_); err != 0) {
        return copying::destinationError(err, items_.front().winDst);
    }
    faults::step("journal");
    if (auto r = stageAll(); !r) return r;
    if (auto r = placeAll(); !r) return r;
    if (const int err = journal::markCommitted(dstDir_); err != 0) {
        return undo(copying::destinationError(err, folderName()), items_.size());
    }
    faults::step("commit");
    journal::finish(dstDir_, entries_);
    journal::discard(dstDir_);
    return {};
}

}  // namespace

Result<void> System::copyFilesAllOrNothing(std::string_view fromFolder,
                                           const std::vector<std::string>& names,
                                           std::string_view toFolder) const {
    auto srcDir = toHost(fromFolder);
    if (!srcDir) return srcDir.error();
    auto dstDir = toHost(toFolder);
    if (!dstDir) return dstDir.error();
    Apply apply(*srcDir, fullPath(fromFolder)->str(), *dstDir, fullPath(toFolder)->str());
    for (const std::string& name : names) {
        if (auto r = apply.add(name); !r) return r;
    }
    return apply.run();
}

Result<void> System::recoverApply(std::string_view folder) const {
    auto dir = toHost(folder);
    if (!dir) return dir.error();
    if (!present(hostio::tempName(*dir, TempKind::Journal)) &&
        !present(hostio::tempName(*dir, TempKind::Committed)) &&
        !present(hostio::tempName(*dir, TempKind::Lock))) {
        return {};  // the common case: nothing written, not even a lock
    }
    FolderLock lock;
    const int err = lock.take(*dir, std::chrono::milliseconds(0));
    if (err == EWOULDBLOCK) return {};  // a live apply: it finishes its own work
    const int bad = err != 0 ? err : journal::recover(*dir);
    if (bad == 0) return {};
    Error e = errorFromErrno(bad, fullPath(folder)->str());
    e.reason = "an earlier apply there could not be finished: " + e.reason;
    return e;
}

}  // namespace platform
