#include "platform/apply/run.h"

#include <cerrno>
#include <tuple>

#include "platform/apply/recovery.h"
#include "platform/base/at_once.h"
#include "platform/base/faults.h"
#include "platform/host/hostio.h"

namespace platform::apply {

namespace fs = std::filesystem;

namespace {

class Run {
  public:
    Run(const ApplyPlan& plan, Progress* progress)
        : plan_(plan),
          dir_(plan.folder.host),
          looks_(plan.looks),
          entries_(plan.entries()),
          progress_(progress) {}

    Result<void> makeLookFolders();
    Result<void> makeWorkFolders();
    Result<void> stageAll();
    Result<void> stageOne(std::size_t i);
    Result<void> copyLooks();
    Result<void> makeDurable();
    Result<void> markPlacing();
    Result<void> placeAll();
    Result<void> commit();

  private:
    Error undo(Error why, std::size_t staged);
    const journal::Looks* record() const { return looks_ ? &looks_->record : nullptr; }
    fs::path keepPath(const journal::Entry& e) const {
        return (e.keptInLook ? looks_->previous.host : dir_) / e.keep;
    }
    // Syncs the look folders asked for that this apply writes in, with their
    // work folders when `work`; 0 or errno.
    int syncLooks(bool previous, bool original, bool work) const;
    Error cancelled() const {
        return Error{ErrorKind::Cancelled, plan_.folder.str(),
                     QT_TRANSLATE_NOOP("platform::Reason", "the apply was cancelled")};
    }

    const ApplyPlan& plan_;
    const fs::path& dir_;
    const std::optional<LookPlan>& looks_;
    std::vector<journal::Entry> entries_;  // with each stage's FileId once staged
    bool placing_ = false;
    Progress* progress_;
};

Result<void> Run::stageOne(std::size_t i) {
    const PlannedFile& f = plan_.files[i];
    auto st = stage(f.source, dir_ / f.entry.stage, f.winDst);
    if (!st) return st.error();
    entries_[i].placed = journal::FileId::of(*st);
    faults::step(faults::Step::Stage);
    if (progress_ != nullptr) {
        progress_->addFile();
        progress_->addBytes(f.source.info.size);
    }
    return {};
}

// Where blocks are taken at write-back (ext4, xfs, btrfs, tmpfs) a copy is
// a core's work, and two files at once take about half the time. Where
// they are taken as the data comes (FAT, exFAT, FUSE), two at once would
// interleave both files on the medium: one at a time there.
Result<void> Run::stageAll() {
    const std::size_t threads = hostio::allocatesAtWriteBack(dir_) ? 2 : 1;
    const AtOnce done = forEachAtOnce(plan_.files.size(), threads, [&](std::size_t i) {
        return stopRequested(progress_) ? Result<void>(cancelled()) : stageOne(i);
    });
    // Every file handed out may have left a stage; the rest made none.
    if (done.error) return undo(*done.error, done.handedOut);
    return {};
}

// Made inside the apply, so that an undo takes them away again.
Result<void> Run::makeLookFolders() {
    if (!looks_) return {};
    for (const auto& [made, folder] : {std::pair{looks_->record.madePrevious, &looks_->previous},
                                       std::pair{looks_->record.madeOriginal, &looks_->original}}) {
        if (!made) continue;
        if (const host::Status err = host::makeFolder(folder->host, host::Sharing::Shared);
            err != 0 && err != EEXIST) {
            return undo(hostio::folderError(err, folder->str()), 0);
        }
        // A run as root (a killed sudo) must not leave the skins folder's
        // owner a folder they cannot recover or remove.
        host::giveToOwnerOfParent(folder->host);
        faults::step(faults::Step::Look);
    }
    return {};
}

// Fresh and empty, so that no name in them needs a probe, and small, so
// that a new name there costs little on FAT.
Result<void> Run::makeWorkFolders() {
    std::vector<fs::path> folders{dir_ / plan_.work};
    if (looks_ && !looks_->record.previous.empty()) {
        folders.push_back(looks_->previous.host / plan_.work);
    }
    if (looks_ && !looks_->record.original.empty()) {
        folders.push_back(looks_->original.host / plan_.work);
    }
    for (const fs::path& folder : folders) {
        if (const host::Status err = host::makeFolder(folder, host::Sharing::Shared)) {
            return undo(hostio::folderError(err, plan_.folder.str()), 0);
        }
        host::giveToOwnerOfParent(folder);
        faults::step(faults::Step::Work);
    }
    return {};
}

Result<void> Run::copyLooks() {
    if (!looks_) return {};
    for (const LookCopy& c : looks_->copies) {
        if (stopRequested(progress_)) return undo(cancelled(), plan_.files.size());
        if (auto r = stage(c.source, c.to, c.winTo); !r) return undo(r.error(), plan_.files.size());
        faults::step(faults::Step::Copy);
        if (progress_ != nullptr) {
            progress_->addFile();
            progress_->addBytes(c.source.info.size);
        }
    }
    return {};
}

// From here on a recovery may remove a new name, but only while it holds
// the very file staged for it.
Result<void> Run::markPlacing() {
    if (const int err = journal::markPlacing(dir_, entries_, record()); err != 0) {
        return undo(hostio::folderError(err, plan_.folder.str()), plan_.files.size());
    }
    placing_ = true;
    faults::step(faults::Step::Placing);
    return {};
}

// Every stage's write-back was started as it was written; one wait for all
// of it here costs what a sync after cp costs, where a flush per file would
// cost a metadata round trip each (about 10 ms on a FAT stick through FUSE).
// The folders follow, so the stage names and the placing journal are there
// before any rename.
Result<void> Run::makeDurable() {
    int err = host::syncFileSystem(dir_);
    if (err == 0 && looks_ && looks_->otherFileSystem) {
        err = host::syncFileSystem(looks_->previous.host);
    }
    if (err == 0) err = host::syncFolder(dir_ / plan_.work);
    if (err == 0) err = host::syncFolder(dir_);
    // On one file system the previous look gets no copy: its files move in.
    if (err == 0 && looks_) err = syncLooks(looks_->otherFileSystem, true, true);
    if (err != 0) return undo(hostio::folderError(err, plan_.folder.str()), plan_.files.size());
    faults::step(faults::Step::Durable);
    return {};
}

// Every replaced file goes aside before any new one moves in. fusefat keeps
// a moved file's short name unless the folder has it already, and then
// searches for a free one with two scans of the folder per try; one file at
// a time left most stages' short names still taken (about 0.35 s of a
// 60-file apply on a stick), where all asides first free them.
Result<void> Run::placeAll() {
    for (const PlannedFile& f : plan_.files) {
        if (f.entry.keep.empty()) continue;
        if (stopRequested(progress_)) return undo(cancelled(), plan_.files.size());
        if (const int err = hostio::moveAside(dir_ / f.entry.dst, keepPath(f.entry)); err != 0) {
            return undo(hostio::folderError(err, f.winDst), plan_.files.size());
        }
        faults::step(faults::Step::Aside);
    }
    for (const PlannedFile& f : plan_.files) {
        if (stopRequested(progress_)) return undo(cancelled(), plan_.files.size());
        if (const int err = hostio::renameFile(dir_ / f.entry.stage, dir_ / f.entry.dst);
            err != 0) {
            return undo(hostio::folderError(err, f.winDst), plan_.files.size());
        }
        faults::step(faults::Step::Place);
    }
    return {};
}

Result<void> Run::commit() {
    if (progress_ != nullptr && !progress_->passCommitPoint()) {
        return undo(cancelled(), plan_.files.size());
    }
    if (const int err = journal::markCommitted(dir_); err != 0) {
        return undo(hostio::folderError(err, plan_.folder.str()), plan_.files.size());
    }
    faults::step(faults::Step::Commit);
    // Not synced on its own: the syncs at the end put the commit on the
    // medium with the rest before the program says done, and until then a
    // lost mark undoes the apply whole.
    apply::finish(dir_, entries_, true);
    apply::removeWork(dir_, entries_.front().stage);
    if (looks_) {
        // Should a look not settle, the journal stays for a recovery to end it.
        if (apply::settleLooks(looks_->record, looks_->paths()) != 0) return {};
        static_cast<void>(syncLooks(true, true, false));
    }
    // The commit and the old files' removal are on the medium before done.
    // On ext4 this is the same journal commit as the looks' sync: the
    // journal's removal after it would have cost one more.
    static_cast<void>(host::syncFolder(dir_));
    // Not synced: should a power cut bring the journal back, the next start
    // finds everything it says done already and removes it.
    static_cast<void>(journal::discard(dir_));
    return {};
}

// Puts back the first `staged` entries (the later ones made no file yet).
// When that fails the journal stays, for the next recovery to try again.
Error Run::undo(Error why, std::size_t staged) {
    std::vector<journal::Entry> done(entries_.begin(),
                                     entries_.begin() + static_cast<std::ptrdiff_t>(staged));
    int err = apply::undo(dir_, done, placing_, looks_ ? looks_->previous.host : fs::path());
    if (err == 0 && looks_) err = apply::undoLooks(looks_->record, looks_->paths());
    if (err == 0) {
        apply::removeWork(dir_, entries_.front().stage);
        static_cast<void>(journal::discard(dir_));
    }
    return why;
}

int Run::syncLooks(bool previous, bool original, bool work) const {
    if (!looks_) return 0;
    int err = 0;
    for (const auto& [asked, files, folder] :
         {std::tuple{previous, &looks_->record.previous, &looks_->previous.host},
          std::tuple{original, &looks_->record.original, &looks_->original.host}}) {
        if (!asked || files->empty()) continue;
        // Copies are named in the work folder, which is itself named in the look.
        if (err == 0 && work) err = host::syncFolder(*folder / plan_.work);
        if (err == 0) err = host::syncFolder(*folder);
    }
    return err;
}

void setTotals(const ApplyPlan& plan, Progress& progress) {
    std::uint64_t files = plan.files.size(), bytes = 0;
    for (const PlannedFile& f : plan.files) bytes += f.source.info.size;
    if (plan.looks) {
        files += plan.looks->copies.size();
        for (const LookCopy& c : plan.looks->copies) bytes += c.source.info.size;
    }
    progress.setTotals(files, bytes);
}

}  // namespace

Result<void> runPlan(const ApplyPlan& plan, Progress* progress) {
    if (plan.files.empty()) return {};
    const journal::Looks* looks = plan.looks ? &plan.looks->record : nullptr;
    if (const int err = journal::write(plan.folder.host, plan.entries(), looks); err != 0) {
        return hostio::folderError(err, plan.files.front().winDst);
    }
    faults::step(faults::Step::Journal);
    if (progress != nullptr) setTotals(plan, *progress);
    Run run(plan, progress);
    if (auto r = run.makeLookFolders(); !r) return r;
    if (auto r = run.makeWorkFolders(); !r) return r;
    if (auto r = run.stageAll(); !r) return r;
    if (auto r = run.copyLooks(); !r) return r;
    if (auto r = run.markPlacing(); !r) return r;
    if (auto r = run.makeDurable(); !r) return r;
    if (auto r = run.placeAll(); !r) return r;
    return run.commit();
}

}  // namespace platform::apply
