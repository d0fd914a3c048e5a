// A file opened for reading in parts, so a reader can take what it needs
// without holding the whole file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/result.h"

namespace platform {

class InputFile {
  public:
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // The size when it was opened.
    std::uint64_t size() const { return size_; }
    // Its full Windows path.
    const std::string& path() const { return path_; }

    // Fills `into` from `offset`. A file cut short since it was opened is an
    // IoError naming the file; nothing is read past size().
    Result<void> readAt(std::uint64_t offset, std::span<std::uint8_t> into) const;

  private:
    friend class System;
    InputFile(int fd, std::uint64_t size, std::string path);

    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::string path_;
};

}  // namespace platform
