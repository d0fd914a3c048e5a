// Parts shared by the System copy functions; not for other areas.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/hostio.h"
#include "platform/result.h"

namespace platform::copying {

inline bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An error on a destination; a folder that is gone reads as PathNotFound.
Error destinationError(int err, std::string win);

// Whether the destination is the source itself; an error when it cannot be
// replaced: a folder, or a read-only file (as CopyFile refuses it).
Result<bool> sameAsSource(const std::filesystem::path& dst, const struct stat& src,
                          const std::string& win);

// An open source file and its status when opened: its size then is all
// that is ever copied of it.
struct Source {
    hostio::Fd fd;
    struct stat st {};
};

// Opens without waiting and refuses anything but a regular file before a
// byte is read: a FIFO or a device under a bitmap's name.
Result<Source> openSource(const std::filesystem::path& host, const std::string& win);

// Copies the source into `staged`, a new file next to its destination named
// `win`; on failure nothing of it is left.
Result<void> stage(Source& src, const std::filesystem::path& staged, const std::string& win,
                   const std::string& winFrom);

// A file to be written: its size and its Windows path.
struct Need {
    std::uint64_t bytes;
    const std::string* win;
};
// Refuses (DiskFull, naming the first file that would not fit) when the
// files, and a block for our own records, exceed the free space of `dir`'s
// file system. Passes when the file system cannot say.
Result<void> checkSpace(const std::filesystem::path& dir, const std::vector<Need>& files);

}  // namespace platform::copying
