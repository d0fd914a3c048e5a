// Adding skins from ZIP archives as one job: each archive unpacked into a
// hidden folder of the skins folder (StagingFolder) and checked there, then,
// once all are, the skins of those not refused moved into place whole, so a
// cancel before the first move leaves the skins folder as it was.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/progress.h"
#include "platform/base/result.h"
#include "platform/windows/system.h"

namespace platform {

// A skin an unpacked archive holds: its folders below the archive's root
// (none for the root itself) and the name it is to take.
struct ArchiveSkin {
    std::vector<std::string> parts;
    std::string name;
};

// What the model says of one unpacked archive: its skins, in the order their
// names are given, or why the archive is refused. `root` is the archive's
// root inside our staging folder, `archive` the archive as resolved. Called
// on the job's thread.
using ArchiveSkins = std::function<Result<std::vector<ArchiveSkin>>(const ResolvedPath& root,
                                                                    const WinPath& archive)>;

struct ArchiveAddInputs {
    std::vector<std::string> archives;  // as the user named them
    std::string skins;                  // the skins folder, made when missing
    std::vector<std::string> reserved;  // names no added skin takes, in any case
    ArchiveSkins skinsIn;
};

struct ArchivesAdded {
    std::vector<std::string> skins;  // the new skins' full Windows paths, in order
    std::vector<Error> refused;      // one per archive not added, naming it and why
};

class ArchiveAdd {
  public:
    explicit ArchiveAdd(const System& system) : system_(system) {}

    // A skin's name taken in the skins folder, in any case, or among those
    // given before it gets the first free variant, "blue (2)"; the move
    // never replaces anything. An archive with a damaged entry, an entry
    // that would land outside, or one the model refuses leaves nothing and
    // does not stop the others. `progress` counts the archives' bytes and
    // can cancel (Cancelled) up to the first move; from there the job
    // finishes, and a skins folder it made for nothing goes again. Every
    // skin moved is whole and on the medium before this returns.
    Result<ArchivesAdded> run(const ArchiveAddInputs& inputs, Progress& progress) const;

  private:
    const System& system_;
};

}  // namespace platform
