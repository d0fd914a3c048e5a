// Unpacking into place whole: an archive is unpacked into a hidden folder
// inside its destination, and only whole folders are then moved into place,
// so a kill at any moment leaves no half-unpacked skin, only the hidden
// folder, which the next start removes (removeStaleStaging).
#pragma once

#include <filesystem>
#include <string>

#include "platform/base/fd.h"
#include "platform/base/result.h"

namespace platform {

class StagingFolder {
  public:
    // A new hidden folder in `parent` (a host folder, which must exist),
    // held for this run: no other run takes it for a leftover while it lives.
    // `winParent` names the parent in errors.
    static Result<StagingFolder> make(const std::filesystem::path& parent, std::string winParent);

    StagingFolder(StagingFolder&& other) noexcept = default;
    StagingFolder& operator=(StagingFolder&&) = delete;
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    // Removes what was not moved into place.
    ~StagingFolder();

    const std::filesystem::path& path() const { return path_; }

    // Moves `name`, an entry of the staging folder, into the parent as
    // `target`; never over anything: a name taken there in any case is
    // AlreadyExists.
    Result<void> moveIntoPlace(const std::string& name, const std::string& target) const;

  private:
    StagingFolder(std::filesystem::path parent, std::filesystem::path path, std::string winParent,
                  Fd lock)
        : parent_(std::move(parent)),
          path_(std::move(path)),
          winParent_(std::move(winParent)),
          lock_(std::move(lock)) {}

    std::filesystem::path parent_, path_;
    std::string winParent_;
    Fd lock_;  // flock on the folder itself, for as long as it is ours
};

// Removes the staging folders in `parent` that runs which ended early left;
// one that a live run holds stays.
void removeStaleStaging(const std::filesystem::path& parent);

}  // namespace platform
