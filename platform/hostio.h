// Host file helpers shared by the System sources; not for other areas.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/error.h"
#include "platform/foldercache.h"
#include "platform/result.h"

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

// The same for many names in one folder, scanned at most once.
class FolderIndex {
  public:
    explicit FolderIndex(std::filesystem::path dir) : dir_(dir.string()) {}
    std::optional<std::string> find(const std::string& name);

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

// Opens with the fault seam in front.
int openSource(const std::filesystem::path& p);
int createTemp(const std::filesystem::path& dir, std::filesystem::path& made, mode_t mode);
// Copies the rest of `in` to `out`; 0 or errno.
int copyData(int in, int out);
int renameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives `target` a second, hidden name in its folder; 0 or errno.
int keepBackup(const std::filesystem::path& target, std::filesystem::path& made);

}  // namespace platform::hostio
