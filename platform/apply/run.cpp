#include "platform/apply/run.h"

#include <cerrno>

#include "platform/base/faults.h"
#include "platform/host/hostio.h"

namespace platform::apply {

namespace fs = std::filesystem;

namespace {

class Run {
  public:
    explicit Run(const ApplyPlan& plan) : plan_(plan), dir_(plan.folder.host) {}

    Result<void> stageAll();
    Result<void> placeAll();
    Result<void> commit();

  private:
    Error undo(Error why, std::size_t staged);

    const ApplyPlan& plan_;
    const fs::path& dir_;
};

Result<void> Run::stageAll() {
    for (std::size_t i = 0; i < plan_.files.size(); ++i) {
        const PlannedFile& f = plan_.files[i];
        if (auto r = stage(f.source, dir_ / f.entry.stage, f.winDst); !r) {
            return undo(r.error(), i);
        }
        faults::step("stage");
    }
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
    const std::vector<journal::Entry> entries = plan_.entries();
    journal::finish(dir_, entries);
    static_cast<void>(journal::discard(dir_));  // a journal left is finished by a recovery
    return {};
}

// Puts back the first `staged` entries (the later ones made no file yet).
// When that fails the journal stays, for the next recovery to try again.
Error Run::undo(Error why, std::size_t staged) {
    std::vector<journal::Entry> done = plan_.entries();
    done.resize(staged);
    if (journal::undo(dir_, done) == 0) static_cast<void>(journal::discard(dir_));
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
    if (auto r = run.placeAll(); !r) return r;
    return run.commit();
}

}  // namespace platform::apply
