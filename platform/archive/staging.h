// Unpacking into place whole: an archive is unpacked into a hidden folder
// inside its destination, and only whole folders are then moved into place,
// so a kill at any moment leaves no half-unpacked skin, only the hidden
// folder, which the next start removes (removeStaleStaging).
//
// FAT through fusefat moves a folder's entry without what is in it. Where a
// trial rename shows that, a folder is filled in place instead: named with
// its files in the staging folder's note (fill_note.h), made under its name
// with a hidden filling mark inside, its files moved in one by one, every
// folder made synced, and the mark removed last; removeStaleStaging also
// removes a marked folder that the note of a dead run's staging folder
// names, when all it holds is the mark and what the note lists.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/fd.h"
#include "platform/base/result.h"
#include "platform/windows/system.h"

namespace platform {

class StagingFolder {
  public:
    // A new hidden folder in `parent` (a folder, which must exist), held for
    // this run: no other run takes it for a leftover while it lives. Errors
    // name the parent and what lands in it by their Windows paths.
    static Result<StagingFolder> make(const ResolvedPath& parent);

    StagingFolder(StagingFolder&& other) noexcept = default;
    StagingFolder& operator=(StagingFolder&&) = delete;
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    // Removes what was not moved into place.
    ~StagingFolder();

    const std::filesystem::path& path() const { return path_; }

    // Moves `name`, an entry of the staging folder (a relative path below it),
    // into the parent as `target`; never over anything: a name taken there in
    // any case is AlreadyExists. One rename where renaming keeps a folder's
    // contents, else filled in place.
    Result<void> moveIntoPlace(const std::string& name, const std::string& target) const;
    // Moves the folder `name` into the parent as `target` file by file under
    // the filling mark, whatever renames do: the folder is whole, and on the
    // medium, once it stands there without the mark. The data must be on the
    // medium already (syncToMedium).
    Result<void> fillInPlace(const std::string& name, const std::string& target) const;
    // The same for several folders at once (name, target), each whole or,
    // should any fail, none of them.
    using Move = std::pair<std::string, std::string>;
    Result<void> fillInPlace(const std::vector<Move>& folders) const;

    // Puts everything written on the staging folder's file system on the
    // medium (syncfs): before the moves, so a folder in place never holds
    // data still in memory.
    Result<void> syncToMedium() const;
    // Makes the moves into the parent last (fsync of the parent only: the
    // data is on the medium already).
    Result<void> syncMoves() const;

  private:
    StagingFolder(ResolvedPath parent, std::filesystem::path path, Fd lock)
        : parent_(std::move(parent.host)),
          path_(std::move(path)),
          winParent_(std::move(parent.win)),
          lock_(std::move(lock)) {}

    bool renameKeepsFolders() const;
    std::string windowsName(const std::string& target) const {
        return winParent_.join(target).str();
    }

    std::filesystem::path parent_, path_;
    WinPath winParent_;
    Fd lock_;                              // flock on the folder itself, for as long as it is ours
    mutable int renameKeepsFolders_ = -1;  // tried once, on the first folder moved
};

// The names of a listing that are of our staging folders, hidden or not.
std::vector<std::string> stagingNames(const FolderListing& listed);
// Removes the staging folders of `names` (stagingNames of the parent's
// listing: the sweep lists nothing itself) in `parent` that runs which ended
// early left, and the folders there such a run was filling file by file, as
// its note says; one that a live run holds stays. Opens nothing planted in
// `parent`.
void removeStaleStaging(const std::filesystem::path& parent, const std::vector<std::string>& names);

// Whether `dir` holds our filling mark (a regular file of this account): a
// run is filling it, or one that ended early was.
bool beingFilled(const std::filesystem::path& dir);

}  // namespace platform
