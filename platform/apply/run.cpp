#include "platform/apply/run.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/base/faults.h"
#include "platform/host/hostio.h"

namespace platform::apply {

namespace fs = std::filesystem;

namespace {

class Run {
  public:
    Run(const ApplyPlan& plan, Progress* progress)
        : plan_(plan), dir_(plan.folder.host), entries_(plan.entries()), progress_(progress) {}

    Result<void> stageAll();
    Result<void> makeDurable();
    Result<void> markPlacing();
    Result<void> placeAll();
    Result<void> commit();

  private:
    Error undo(Error why, std::size_t staged);
    Error cancelled() const {
        return Error{ErrorKind::Cancelled, plan_.folder.str(), "the apply was cancelled"};
    }

    const ApplyPlan& plan_;
    const fs::path& dir_;
    std::vector<journal::Entry> entries_;  // with each stage's FileId once staged
    bool placing_ = false;
    Progress* progress_;
};

Result<void> Run::stageAll() {
    for (std::size_t i = 0; i < plan_.files.size(); ++i) {
        if (stopRequested(progress_)) return undo(cancelled(), i);
        const PlannedFile& f = plan_.files[i];
        if (auto r = stage(f.source, dir_ / f.entry.stage, f.winDst); !r) {
            return undo(r.error(), i);
        }
        struct stat st;
        if (::lstat((dir_ / f.entry.stage).c_str(), &st) != 0) {
            return undo(hostio::folderError(errno, f.winDst), i + 1);
        }
        entries_[i].placed =
            journal::FileId{st.st_dev, st.st_ino, static_cast<std::uint64_t>(st.st_size)};
        faults::step("stage");
        if (progress_ != nullptr) {
            progress_->addFile();
            progress_->addBytes(static_cast<std::uint64_t>(f.source.st.st_size));
        }
    }
    return {};
}

// From here on a recovery may remove a new name, but only while it holds
// the very file staged for it.
Result<void> Run::markPlacing() {
    if (const int err = journal::markPlacing(dir_, entries_); err != 0) {
        return undo(hostio::folderError(err, plan_.folder.str()), plan_.files.size());
    }
    placing_ = true;
    faults::step("placing");
    return {};
}

// Every stage's write-back was started as it was written; one wait for all
// of it here costs what a sync after cp costs, where a flush per file would
// cost a metadata round trip each (about 10 ms on a FAT stick through FUSE).
// The folder follows, so the stage names are there before any rename.
Result<void> Run::makeDurable() {
    int err = hostio::syncFileSystem(dir_);
    if (err == 0) err = hostio::syncFolder(dir_);
    if (err != 0) return undo(hostio::folderError(err, plan_.folder.str()), plan_.files.size());
    faults::step("durable");
    return {};
}

Result<void> Run::placeAll() {
    for (const PlannedFile& f : plan_.files) {
        if (stopRequested(progress_)) return undo(cancelled(), plan_.files.size());
        const fs::path dst = dir_ / f.entry.dst;
        if (!f.entry.keep.empty()) {
            if (const int err = hostio::moveAside(dst, dir_ / f.entry.keep); err != 0) {
                return undo(hostio::folderError(err, f.winDst), plan_.files.size());
            }
            faults::step("aside");
        }
        if (const int err = hostio::renameFile(dir_ / f.entry.stage, dst); err != 0) {
            return undo(hostio::folderError(err, f.winDst), plan_.files.size());
        }
        faults::step("place");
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
    faults::step("commit");
    // The commit is on the medium before the program can say done.
    static_cast<void>(hostio::syncFolder(dir_));
    journal::finish(dir_, entries_);
    static_cast<void>(journal::discard(dir_));  // a journal left is finished by a recovery
    // Nor are the old files left half-removed on a stick pulled right after.
    static_cast<void>(hostio::syncFolder(dir_));
    return {};
}

// Puts back the first `staged` entries (the later ones made no file yet).
// When that fails the journal stays, for the next recovery to try again.
Error Run::undo(Error why, std::size_t staged) {
    std::vector<journal::Entry> done(entries_.begin(),
                                     entries_.begin() + static_cast<std::ptrdiff_t>(staged));
    if (journal::undo(dir_, done, placing_) == 0) static_cast<void>(journal::discard(dir_));
    return why;
}

}  // namespace

Result<void> runPlan(const ApplyPlan& plan, Progress* progress) {
    if (plan.files.empty()) return {};
    if (const int err = journal::write(plan.folder.host, plan.entries()); err != 0) {
        return hostio::folderError(err, plan.files.front().winDst);
    }
    faults::step("journal");
    if (progress != nullptr) {
        std::uint64_t bytes = 0;
        for (const PlannedFile& f : plan.files)
            bytes += static_cast<std::uint64_t>(f.source.st.st_size);
        progress->setTotals(plan.files.size(), bytes);
    }
    Run run(plan, progress);
    if (auto r = run.stageAll(); !r) return r;
    if (auto r = run.makeDurable(); !r) return r;
    if (auto r = run.markPlacing(); !r) return r;
    if (auto r = run.placeAll(); !r) return r;
    return run.commit();
}

}  // namespace platform::apply
