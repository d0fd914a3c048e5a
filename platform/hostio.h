// Host file helpers shared by the System sources; not for other areas.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/error.h"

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

// The entry of `dir` that is `name` without regard to case: the exact name
// when it exists (one lstat), else the first match of a folder scan.
std::optional<std::string> findEntry(const std::filesystem::path& dir, const std::string& name);

// A folder's entries by folded name, read once. On a file system that
// ignores case an exact-name lstat succeeds for any case, so the name a file
// is stored under comes from the folder listing itself.
class FolderIndex {
  public:
    explicit FolderIndex(std::filesystem::path dir) : dir_(std::move(dir)) {}
    // The stored name of `name`: itself when stored so, else the smallest of
    // the entries that fold alike.
    std::optional<std::string> find(const std::string& name);
    // Another entry, not a folder, whose name folds like `name` but is
    // stored differently from `stored`, if any.
    std::optional<std::string> twin(const std::string& name, const std::string& stored);

  private:
    const std::vector<std::string>* entries(const std::string& name);
    std::filesystem::path dir_;
    std::optional<std::unordered_map<std::string, std::vector<std::string>>> byFold_;
};

// ENOENT on a path means a missing file when its folder exists, else a
// missing path, as Windows tells the two apart.
Error notFoundOrErrno(int err, const std::filesystem::path& host, std::string winPath);

// A file without any write permission bit is read-only, as its Windows
// attribute would say, whoever asks (root included).
bool readOnly(const struct stat& st);

// Every name our code gives a file of its own in a folder. Stage and Keep
// are unique (".~qs-stage-<pid>-<n>.tmp"), free when made; the others are
// one fixed name per folder.
enum class TempKind { Stage, Keep, Journal, Committed, Lock };
std::filesystem::path tempName(const std::filesystem::path& dir, TempKind kind);

// Opens a source for reading without waiting (a FIFO must not hang us),
// with the fault seam in front.
int openSource(const std::filesystem::path& p);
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
// Makes a folder's entries durable; 0 or errno.
int syncFolder(const std::filesystem::path& dir);

}  // namespace platform::hostio
