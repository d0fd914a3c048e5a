// Host file helpers shared by the System sources; not for other areas.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/error.h"
#include "platform/base/result.h"
#include "platform/host/folder_cache.h"

namespace platform::hostio {

// Owns a file descriptor.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    Fd& operator=(Fd&& o) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    int close();  // 0 or errno

  private:
    int fd_ = -1;
};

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

// A file without any write permission bit is read-only, as its Windows
// attribute would say, whoever asks (root included).
bool readOnly(const struct stat& st);

// Every name our code gives a file or folder of its own in a folder. Stage,
// Keep, Unpack and Staging are unique (".~qs-stage-<pid>-<n>.tmp"); Stage,
// Keep and Staging are free when made, an Unpack name is for an O_EXCL
// create that tries the next one when it is taken. The others are one fixed
// name per folder; Filling marks a folder an unpacking is still filling.
enum class TempKind { Stage, Keep, Unpack, Staging, Journal, Committed, Lock, Filling };
// The start of every unique name of that kind (".~qs-stage-").
const char* tempStem(TempKind kind);
std::filesystem::path tempName(const std::filesystem::path& dir, TempKind kind);

// Creates `p`, which must not exist, for writing with `mode`'s permission bits.
int createAt(const std::filesystem::path& p, mode_t mode);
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

}  // namespace platform::hostio
