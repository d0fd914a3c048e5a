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
    explicit Run(const ApplyPlan& plan)
        : plan_(plan), dir_(plan.folder.host), entries_(plan.entries()) {}

    Result<void> stageAll();
    Result<void> markPlacing();
    Result<void> placeAll();
    Result<void> commit();

  private:
    Error undo(Error why, std::size_t staged);

    const ApplyPlan& plan_;
    const fs::path& dir_;
    std::vector<journal::Entry> entries_;  // with each stage's FileId once staged
    bool placing_ = false;
};

Result<void> Run::stageAll() {
    for (std::size_t i = 0; i < plan_.files.size(); ++i) {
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

Result<void> Run::placeAll() {
    for (const PlannedFile& f : plan_.files) {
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
    if (const int err = journal::markCommitted(dir_); err != 0) {
        return undo(hostio::folderError(err, plan_.folder.str()), plan_.files.size());
    }
    faults::step("commit");
    journal::finish(dir_, entries_);
    static_cast<void>(journal::discard(dir_));  // a journal left is finished by a recovery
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

Result<void> runPlan(const ApplyPlan& plan) {
    if (plan.files.empty()) return {};
    if (const int err = journal::write(plan.folder.host, plan.entries()); err != 0) {
        return hostio::folderError(err, plan.files.front().winDst);
    }
    faults::step("journal");
    Run run(plan);
    if (auto r = run.stageAll(); !r) return r;
    if (auto r = run.markPlacing(); !r) return r;
    if (auto r = run.placeAll(); !r) return r;
    return run.commit();
}

}  // namespace platform::apply
