#include "platform/apply/run.h"

#include <cerrno>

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
        : plan_(plan), dir_(plan.bitmaps().host), journal_(plan.journal()), progress_(progress) {}

    Result<void> writeJournal();
    Result<void> makeFolders();
    Result<void> stageAll();
    Result<void> copyLooks();
    Result<void> markPlacing();
    Result<void> makeDurable();
    Result<void> placeAll();
    Result<void> commit();

  private:
    Result<void> stageOne(std::size_t i);
    void counted(std::uint64_t bytes) const;
    Error undo(Error why, std::size_t staged);
    Error failed(int err, const std::string& win) {
        return undo(host::folderError(err, win), plan_.files.size());
    }
    fs::path keepPath(const journal::Entry& e) const {
        return host::pathIn(folderOf(plan_.folders, e.keptIn)->at.host, e.keep);
    }
    // Whether the apply writes files into `folder` (the bitmap folder always),
    // and whether copies, which are made before the mark.
    bool writesIn(const Folder& folder, bool copiesOnly) const;
    host::Status syncFolders(bool copiesOnly, bool work) const;
    Error cancelled() const {
        return Error{ErrorKind::Cancelled, plan_.bitmaps().str(),
                     QT_TRANSLATE_NOOP("platform::Reason", "the apply was cancelled")};
    }

    const ApplyPlan& plan_;
    const fs::path& dir_;
    journal::Journal journal_;  // with each stage's FileId once staged
    Progress* progress_;
};

void Run::counted(std::uint64_t bytes) const {
    if (progress_ == nullptr) return;
    progress_->addFile();
    progress_->addBytes(bytes);
}

Result<void> Run::writeJournal() {
    if (const int err = journal::write(dir_, journal_); err != 0) {
        return host::folderError(err, plan_.files.front().winDst);
    }
    faults::step(faults::Step::Journal);
    return {};
}

// The look folders an apply makes are made inside it, so that an undo takes
// them away again; then every folder's work folder, fresh and empty, so that
// no name in it needs a probe, and small, so that a new name there costs
// little on FAT.
Result<void> Run::makeFolders() {
    for (const Folder& f : plan_.folders) {
        if (!f.made) continue;
        if (const host::Status err = host::makeFolder(f.at.host, host::Sharing::Shared);
            err != 0 && err != EEXIST) {
            return undo(host::folderError(err, f.at.str()), 0);
        }
        // A run as root (a killed sudo) must not leave the skins folder's
        // owner a folder they cannot recover or remove.
        host::giveToOwnerOfParent(f.at.host);
        faults::step(faults::Step::Look);
    }
    for (const Folder& f : plan_.folders) {
        if (!writesIn(f, false)) continue;
        const fs::path work = host::pathIn(f.at.host, plan_.work);
        if (const host::Status err = host::makeFolder(work, host::Sharing::Shared)) {
            return undo(host::folderError(err, plan_.bitmaps().str()), 0);
        }
        host::giveToOwnerOfParent(work);
        faults::step(faults::Step::Work);
    }
    return {};
}

Result<void> Run::stageOne(std::size_t i) {
    const PlannedFile& f = plan_.files[i];
    auto st = stage(f.source, host::pathIn(dir_, f.entry.stage), f.winDst);
    if (!st) return st.error();
    journal_.entries[i].placed = journal::FileId::of(*st);
    faults::step(faults::Step::Stage);
    counted(f.source.info.size);
    return {};
}

// Where blocks are taken at write-back (ext4, xfs, btrfs, tmpfs) a copy is
// a core's work, and two files at once take about half the time. Where
// they are taken as the data comes (FAT, exFAT, FUSE), two at once would
// interleave both files on the medium: one at a time there.
Result<void> Run::stageAll() {
    const std::size_t threads = host::allocatesAtWriteBack(dir_) ? 2 : 1;
    const AtOnce done = forEachAtOnce(plan_.files.size(), threads, [&](std::size_t i) {
        return stopRequested(progress_) ? Result<void>(cancelled()) : stageOne(i);
    });
    // Every file handed out may have left a stage; the rest made none.
    if (done.error) return undo(*done.error, done.handedOut);
    return {};
}

Result<void> Run::copyLooks() {
    for (const LookCopy& c : plan_.looks.copies) {
        if (stopRequested(progress_)) return undo(cancelled(), plan_.files.size());
        if (auto r = stage(c.source, c.to, c.winTo); !r) return undo(r.error(), plan_.files.size());
        faults::step(faults::Step::Copy);
        counted(c.source.info.size);
    }
    return {};
}

// From here on a recovery may remove a new name, but only while it holds
// the very file staged for it.
Result<void> Run::markPlacing() {
    if (const int err = journal::markPlacing(dir_, journal_); err != 0) {
        return failed(err, plan_.bitmaps().str());
    }
    journal_.placing = true;
    faults::step(faults::Step::Placing);
    return {};
}

// Every stage's write-back was started as it was written; one wait for all
// of it here costs what a sync after cp costs, where a flush per file would
// cost a metadata round trip each (about 10 ms on a FAT stick through FUSE).
// The folders follow, so the stage names and the placing journal are there
// before any rename; of the looks only those holding copies: the keeps move
// in later.
Result<void> Run::makeDurable() {
    int err = host::syncFileSystem(dir_);
    if (err == 0 && plan_.looks.otherFileSystem) {
        err = host::syncFileSystem(folderOf(plan_.folders, Role::Previous)->at.host);
    }
    if (err == 0) err = syncFolders(true, true);
    if (err != 0) return failed(err, plan_.bitmaps().str());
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
        if (const int err = host::moveAside(host::pathIn(dir_, f.entry.dst), keepPath(f.entry))) {
            return failed(err, f.winDst);
        }
        faults::step(faults::Step::Aside);
    }
    for (const PlannedFile& f : plan_.files) {
        if (stopRequested(progress_)) return undo(cancelled(), plan_.files.size());
        if (const int err = host::renameFile(host::pathIn(dir_, f.entry.stage),
                                             host::pathIn(dir_, f.entry.dst))) {
            return failed(err, f.winDst);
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
        return failed(err, plan_.bitmaps().str());
    }
    faults::step(faults::Step::Commit);
    // Not synced on its own: the syncs at the end put the commit on the
    // medium with the rest before the program says done, and until then a
    // lost mark undoes the apply whole. Should a look not settle, the
    // journal stays for a recovery to end it.
    if (finishAll(journal_, plan_.folders, true) != 0) return {};
    // The commit and the old files' removal are on the medium before done.
    // On ext4 this is the same journal commit as the looks' sync: the
    // journal's removal after it would have cost one more.
    static_cast<void>(syncFolders(false, false));
    // Not synced: should a power cut bring the journal back, the next start
    // finds everything it says done already and removes it.
    static_cast<void>(journal::discard(dir_));
    return {};
}

// Puts back the first `staged` entries (the later ones made no file yet).
// When that fails the journal stays, for the next recovery to try again;
// once placing began the bitmaps are then not as they were, and the error
// says so and where those set aside lie.
Error Run::undo(Error why, std::size_t staged) {
    journal::Journal done = journal_;
    done.entries.resize(staged);
    if (undoAll(done, plan_.folders) == 0) {
        static_cast<void>(journal::discard(dir_));
        return why;
    }
    if (!journal_.placing) return why;
    why.kind = ErrorKind::NotUndone;
    why.aside = asideOf(done, plan_.folders);
    return why;
}

bool Run::writesIn(const Folder& folder, bool copiesOnly) const {
    if (folder.role == Role::Bitmaps) return true;
    for (const journal::LookFile& f : plan_.looks.files) {
        if (f.folder == folder.role && (!copiesOnly || journal::isCopy(f.stage))) return true;
    }
    return false;
}

// Each folder the apply writes in (only those holding copies when
// `copiesOnly`), with its work folder when `work`: copies are named in the
// work folder, which is itself named in the folder. 0 or errno.
host::Status Run::syncFolders(bool copiesOnly, bool work) const {
    int err = 0;
    for (const Folder& f : plan_.folders) {
        if (!writesIn(f, copiesOnly)) continue;
        if (err == 0 && work) err = host::syncFolder(host::pathIn(f.at.host, plan_.work));
        if (err == 0) err = host::syncFolder(f.at.host);
    }
    return err;
}

void setTotals(const ApplyPlan& plan, Progress& progress) {
    std::uint64_t files = plan.files.size() + plan.looks.copies.size(), bytes = 0;
    for (const PlannedFile& f : plan.files) bytes += f.source.info.size;
    for (const LookCopy& c : plan.looks.copies) bytes += c.source.info.size;
    progress.setTotals(files, bytes);
}

}  // namespace

Result<void> runPlan(const ApplyPlan& plan, Progress* progress) {
    if (plan.files.empty()) return {};
    Run run(plan, progress);
    if (auto r = run.writeJournal(); !r) return r;
    if (progress != nullptr) setTotals(plan, *progress);
    for (auto step : {&Run::makeFolders, &Run::stageAll, &Run::copyLooks, &Run::markPlacing,
                      &Run::makeDurable, &Run::placeAll}) {
        if (auto r = (run.*step)(); !r) return r;
    }
    return run.commit();
}

}  // namespace platform::apply
