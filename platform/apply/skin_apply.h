// Applying a skin: copying a folder's bitmaps into the simulator's bitmap
// folder, all or nothing, even when the process is killed half-way. The
// shape of every writing job (the pack, skin archives): setup makes one on
// the machine model and calls run(); the work is split into checking the sources, planning and
// running the plan (apply/sources.h, apply/plan.h, apply/run.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/progress.h"
#include "platform/base/result.h"
#include "platform/windows/system.h"

namespace platform::apply {

// Where an apply keeps the looks it replaces: full Windows paths of two
// folders in one folder. Empty: none is kept.
struct LookFolders {
    std::string previous;  // the bitmaps the last apply replaced, under their names
    std::string original;  // every bitmap as it was before the first apply, taken once
    bool keep() const { return !previous.empty() && !original.empty(); }
};

// One apply: the listed bitmaps of one folder into another, and where the
// looks are kept (none: not kept).
struct ApplyInputs {
    std::string from;
    std::vector<std::string> names;
    std::string to;
    LookFolders looks;
};

class SkinApply {
  public:
    explicit SkinApply(const System& system) : system_(system) {}

    // Copies the named files of one folder into another, all or nothing: on
    // any failure the destination is left exactly as it was, and the error
    // names the file that failed. A source folder that is the destination
    // folder, or a destination that is its source by another name, copies
    // nothing and succeeds. A destination whose name differs only by case is
    // replaced under its existing name; one without any write bit is
    // read-only and refused (PermissionDenied), even for root, as Windows
    // refuses a read-only file; a link there is replaced, not written
    // through. Each source must be a regular file (a FIFO or device is
    // refused before a byte is read) and only its size when checked is
    // copied; a source folder holding a listed name twice in different cases
    // is refused (BadFileName, naming both); a skin larger than the
    // destination's free space is refused before anything is written
    // (DiskFull). One apply at a time per destination folder: a second waits
    // kApplyLockWait, then fails (FileInUse). A journal in the folder lets
    // recover() finish the job of one that was killed; a journal recovery
    // refuses fails the apply (NotOurs, naming that file; Unfinished once
    // files of that apply had moved, saying where those it set aside are,
    // since the journal is the one record of them). Every new file and
    // the folder are on the medium before the commit, and the commit before
    // it returns. `progress`, when given, counts the files and may cancel
    // the apply up to its commit point (Cancelled, the folder as it was).
    //
    // With `looks`, the same step also keeps what it replaces: the replaced
    // bitmaps become the previous look in place of the last one (moved there
    // on the bitmap folder's file system, else copied), or that folder goes
    // when nothing was replaced; the original look, when missing, is taken
    // as a copy of every bitmap there. A kill or failure at any point leaves
    // the bitmap folder and both looks together before or together after.
    // When they cannot be kept, nothing is written (LooksNotKept, naming the
    // folder and why).
    Result<void> apply(std::string_view fromFolder, const std::vector<std::string>& names,
                       std::string_view toFolder, Progress* progress = nullptr) const {
        return apply(fromFolder, names, toFolder, LookFolders{}, progress);
    }
    Result<void> apply(std::string_view fromFolder, const std::vector<std::string>& names,
                       std::string_view toFolder, const LookFolders& looks,
                       Progress* progress = nullptr) const;

    // The job's one call, in the shape of the other writing jobs.
    Result<void> run(const ApplyInputs& inputs, Progress& progress) const {
        return apply(inputs.from, inputs.names, inputs.to, inputs.looks, &progress);
    }

    // Brings a folder that an apply was killed in back to exactly the old
    // skin or exactly the new one, removing the apply's own hidden files; a
    // stranger's files are never touched, nor a file the user put under a
    // new name since. A journal it cannot prove is ours is left as it is
    // (NotOurs or Unfinished, naming it). Does nothing while a live apply holds the
    // folder, or when there is nothing to do. The look folders a journal
    // names are acted on only when they are `looks`; otherwise the journal
    // is refused.
    Result<void> recover(std::string_view folder, const LookFolders& looks = {}) const;

  private:
    const System& system_;
};

}  // namespace platform::apply
