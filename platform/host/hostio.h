// Host file I/O for the areas of platform/ that touch files (windows, apply,
// archive): the one read loop, write loop and exclusive create, temp names
// and name lookup. Linked PRIVATE: the areas above platform/ never see it.
#pragma once

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/fd.h"
#include "platform/base/result.h"
#include "platform/host/folder_cache.h"

namespace platform::hostio {

using Fd = ::platform::Fd;

// The entry of `dir` that is `name` without regard to case, by FolderCache's
// rule: the exact name when it exists (one lstat), else a folder scan.
std::optional<std::string> findEntry(const std::filesystem::path& dir, const std::string& name);

// A folder's entries, listed once, for looking up many names in it. On a
// file system that ignores case an lstat succeeds for any case, so the name a
// file is stored under comes from the listing itself.
class FolderIndex {
  public:
    explicit FolderIndex(std::filesystem::path dir) : dir_(dir.string()) {}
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
Error notFoundOrErrno(int err, const std::filesystem::path& host, std::string winPath);

// ENOENT or ENOTDIR on a folder means the folder is missing.
Error folderError(int err, std::string winPath);

// A file open for reading, and what fstat said of it then.
struct ReadOnlyFile {
    Fd fd;
    struct stat st;
};
// The one way a file is opened for reading. Never waits: a FIFO under a
// file's name must not hang the program. The caller decides what types it
// takes (a folder opens too).
Result<ReadOnlyFile> openForReading(const std::filesystem::path& host, const std::string& winPath);

// fstat of a file this process has open, from what the kernel holds: its
// device, inode and type never change, and its size is current after our
// own writes. Asking again costs a FUSE stick a walk of the whole path.
// 0 or errno.
int statOpen(int fd, struct stat& st);

// statfs of the file system holding `dir`, or of the one that would hold it
// when it is still to be made (its nearest folder that exists); 0 or errno.
int fileSystemOf(const std::filesystem::path& dir, struct statfs& out);

// Whether the file system holding `dir` (or that would hold it, when it is
// still to be made) takes a file's blocks at write-back (ext4, xfs, btrfs,
// tmpfs), so that files written at once do not interleave on the medium.
bool allocatesAtWriteBack(const std::filesystem::path& dir);
bool allocatesAtWriteBack(const struct statfs& fs);

// A file without any write permission bit is read-only, as its Windows
// attribute would say, whoever asks (root included).
bool readOnly(const struct stat& st);

// Every name our code gives a file or folder of its own in a folder. Stage,
// Keep, Unpack, Staging, Work and FillNote are unique (".~qs-stage-<pid>-<n>.tmp");
// all but Unpack are free when made, an Unpack name is for an O_EXCL
// create that tries the next one when it is taken. The others are one fixed
// name per folder; Filling marks a folder an unpacking is still filling.
// FillNote, unique too, is a staging folder's note of the folders it fills.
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
    FillNote
};
// Whether `name` is of the kind our code gives its own files (".~qs-..." in
// any case): such a name from outside, as an archive's entry, is refused.
bool ownName(std::string_view name);
// The start of every unique name of that kind (".~qs-stage-").
const char* tempStem(TempKind kind);
std::filesystem::path tempName(const std::filesystem::path& dir, TempKind kind);

// Whether anything, even a dangling link, has that name (one lstat).
bool present(const std::filesystem::path& p);

// How a new file's permission bits come from the mode asked for.
enum class Bits {
    LessUmask,  // as open(2) makes them
    Exact,      // whatever the umask says (a staged copy keeps its source's)
};
// The one exclusive create: `p`, which must not exist, opened for writing.
// Invalid, with errno set, when it cannot be made.
Fd createAt(const std::filesystem::path& p, mode_t mode, Bits bits = Bits::LessUmask);

// The one read loop: fills `into` from the current offset, or from `at`,
// until it is full or the file ends. `got` short of the size is the end.
struct ReadCount {
    std::size_t got = 0;
    int err = 0;
};
ReadCount readInto(int fd, void* into, std::size_t size,
                   std::optional<std::uint64_t> at = std::nullopt);

// For readRest when any size will do.
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max() / 2;
// The rest of the file into `out` (a string or a vector of bytes), sized
// first by `expected` (what fstat said), until it ends or `out` holds more
// than `limit` bytes, which tells the caller the file is over it: 0 or errno.
template <typename Bytes>
int readRest(int fd, Bytes& out, std::size_t expected, std::size_t limit);

// The one write loop: all `size` bytes, at the current offset or at `at`;
// 0 or errno.
int writeAll(int fd, const void* data, std::size_t size,
             std::optional<std::uint64_t> at = std::nullopt);

// The source ended before `limit` bytes (it was cut short while copied).
constexpr int kSourceShrank = -1;
// Copies `limit` bytes from the current offset of `in` to `out`, never more
// even when `in` has grown; 0, kSourceShrank or errno.
int copyData(int in, int out, std::uint64_t limit);
int renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames a file about to be replaced to its hidden name; 0 or errno.
int moveAside(const std::filesystem::path& target, const std::filesystem::path& keep);
// Removes a folder and everything in it, links not followed; 0 or the
// first errno.
int removeTree(const std::filesystem::path& dir);
// Makes a folder's entries durable; 0 or errno.
int syncFolder(const std::filesystem::path& dir);
// Waits until everything written to the file system holding `dir` is on
// the medium (syncfs: that one file system, not the machine); 0 or errno.
int syncFileSystem(const std::filesystem::path& dir);

template <typename Bytes>
int readRest(int fd, Bytes& out, std::size_t expected, std::size_t limit) {
    out.resize(std::min(expected, limit + 1));
    const ReadCount first = readInto(fd, out.data(), out.size());
    if (first.err != 0) return first.err;
    const bool ended = first.got < out.size();
    out.resize(first.got);
    // Once the size fstat gave is read, a small read tells the end from a
    // file that grew, without growing and copying a large buffer for it.
    while (!ended && out.size() <= limit) {
        typename Bytes::value_type more[4096];
        const ReadCount next = readInto(fd, more, sizeof more);
        if (next.err != 0) return next.err;
        out.insert(out.end(), more, more + next.got);
        if (next.got < sizeof more) break;
    }
    return 0;
}

}  // namespace platform::hostio
