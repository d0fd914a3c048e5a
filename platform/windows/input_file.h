// A file opened for reading in parts, so a reader can take what it needs
// without holding the whole file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/base/fd.h"
#include "platform/base/result.h"

namespace platform {

// One state of a file, as fstat saw it when the file was opened.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedSec = 0, modifiedNsec = 0, changedSec = 0, changedNsec = 0;
    // Last changed well before it was opened. Time stamps move in coarse
    // ticks, so a write in the same tick as the last one can leave the stamp
    // as it was; only a settled stamp proves a file unchanged.
    bool settled = false;

    // The same file, not written since `earlier` was taken.
    bool unchangedSince(const FileStamp& earlier) const;
};

class InputFile {
  public:
    InputFile(InputFile&& other) noexcept = default;
    InputFile& operator=(InputFile&& other) noexcept = default;

    // The size when it was opened.
    std::uint64_t size() const { return stamp_.size; }
    // Its full Windows path.
    const std::string& path() const { return path_; }
    const FileStamp& stamp() const { return stamp_; }

    // Fills `into` from `offset`. A file cut short since it was opened is an
    // IoError naming the file; nothing is read past size().
    Result<void> readAt(std::uint64_t offset, std::span<std::uint8_t> into) const;

  private:
    friend class System;
    InputFile(Fd fd, const FileStamp& stamp, std::string path);

    Fd fd_;
    std::string path_;
    FileStamp stamp_;
};

}  // namespace platform
