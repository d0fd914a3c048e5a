// Host file I/O for the areas of platform/ that touch files (windows, apply,
// archive), written once over host.h: the one opener for reading, reading
// a whole file, the seams of renames, temp names and name lookup. Linked
// PRIVATE: the areas above platform/ never see it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/fd.h"
#include "platform/base/result.h"
#include "platform/host/folder_cache.h"
#include "platform/host/host.h"

namespace platform::host {

using Fd = ::platform::Fd;

// The entry of `dir` that is `name` without regard to case, by FolderCache's
// rule: the exact name when it exists (one lstat), else a folder scan.
std::optional<std::string> findEntry(const std::filesystem::path& dir, const std::string& name);

// A folder's entries, listed once, for looking up many names in it. On a
// file system that ignores case an lstat succeeds for any case, so the name a
// file is stored under comes from the listing itself.
class FolderIndex {
  public:
    explicit FolderIndex(const std::filesystem::path& dir) : dir_(host::textOf(dir)) {}
    // The stored name of `name` by FolderCache's rule.
    std::optional<std::string> find(const std::string& name);
    // Another entry, not a folder, whose name folds like `name` but is
    // stored differently from `stored`, if any.
    std::optional<std::string> twin(const std::string& name, const std::string& stored);

  private:
    std::string dir_;
    FolderCache cache_;
};

// ENOENT on a path means a missing file when its folder exists, else a
// missing path, as Windows tells the two apart.
Error notFoundOrErrno(int err, const std::filesystem::path& hostPath, std::string winPath);

// ENOENT or ENOTDIR on a folder means the folder is missing.
Error folderError(int err, std::string winPath);

// A file open for reading, and what it was then.
struct ReadOnlyFile {
    Fd fd;
    host::FileInfo info;
};
// The one way a file is opened for reading. Never waits: a FIFO under a
// file's name must not hang the program. The caller decides what kinds it
// takes (a folder opens too).
Result<ReadOnlyFile> openForReading(const std::filesystem::path& hostPath,
                                    const std::string& winPath);

// Whether the file system holding `dir` (or that would hold it, when it is
// still to be made) takes a file's blocks at write-back.
bool allocatesAtWriteBack(const std::filesystem::path& dir);

// Every name our code gives a file or folder of its own in a folder. Stage,
// Keep, Unpack, Staging, Work and FillNote are unique (".~qs-stage-<pid>-<n>.tmp");
// all but Unpack are free when made, an Unpack name is for an O_EXCL
// create that tries the next one when it is taken. The others are one fixed
// name per folder; Filling marks a folder an unpacking is still filling.
// FillNote, unique too, is a staging folder's note of the folders it fills.
// LookRecord names the files an apply left in the previous look, written
// first as LookRecordNew.
enum class TempKind {
    Stage,
    Keep,
    Unpack,
    Staging,
    Work,
    Journal,
    Committed,
    Lock,
    Filling,
    FillNote,
    LookRecord,
    LookRecordNew
};
// Whether `name` is of the kind our code gives its own files (".~qs-..." in
// any case): such a name from outside, as an archive's entry, is refused.
bool ownName(std::string_view name);
// The start of every unique name of that kind (".~qs-stage-").
const char* tempStem(TempKind kind);
std::filesystem::path tempName(const std::filesystem::path& dir, TempKind kind);

// The NUL-ended fields of a small file of ours: a regular file of this
// account, opened without following a link or waiting on a FIFO, of at most
// `limit` bytes, its last byte a NUL. Empty for anything else.
std::vector<std::string> ownFields(const std::filesystem::path& file, std::size_t limit);

// Whether anything, even a dangling link, has that name (one lstat).
bool present(const std::filesystem::path& p);

// For readRest when any size will do.
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max() / 2;
// The rest of the file into `out` (a string or a vector of bytes), sized
// first by `expected` (what fstat said), until it ends or `out` holds more
// than `limit` bytes, which tells the caller the file is over it.
template <typename Bytes>
host::Status readRest(const Fd& fd, Bytes& out, std::size_t expected, std::size_t limit);

// Moves a file into place (or back, when rolling back): seam Rename.
host::Status renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames a file about to be replaced to its hidden name: seam Aside.
host::Status moveAside(const std::filesystem::path& target, const std::filesystem::path& keep);
// Renames `from` over `to` where anything of ours may stand. Some FUSE
// file systems rename over nothing but an absent name: there a plain file
// under `to` is removed and the rename tried again (anything else stays).
// ENOENT when `from` is gone.
host::Status replaceByRename(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a folder and everything in it, links not followed; 0 or the
// first errno.
host::Status removeTree(const std::filesystem::path& dir);

template <typename Bytes>
host::Status readRest(const Fd& fd, Bytes& out, std::size_t expected, std::size_t limit) {
    out.resize(std::min(expected, limit + 1));
    std::size_t got = 0;
    if (const host::Status err = host::readInto(fd, out.data(), out.size(), got)) return err;
    const bool ended = got < out.size();
    out.resize(got);
    // Once the size first seen is read, a small read tells the end from a
    // file that grew, without growing and copying a large buffer for it.
    while (!ended && out.size() <= limit) {
        typename Bytes::value_type more[4096];
        if (const host::Status err = host::readInto(fd, more, sizeof more, got)) return err;
        out.insert(out.end(), more, more + got);
        if (got < sizeof more) break;
    }
    return 0;
}

}  // namespace platform::host
