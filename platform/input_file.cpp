/*
 * Reads parts of an open file by absolute offset, through a descriptor that one object owns at a
 * time. The size recorded at opening bounds each read.
 */
#include "platform/input_file.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

InputFile::InputFile(int fd, std::uint64_t size, std::string path)
    : fd_(fd), size_(size), path_(std::move(path)) {}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), path_(std::move(other.path_)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        // Leaving -1 behind keeps the other object's destructor from closing the descriptor taken
        // over here.
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        path_ = std::move(other.path_);
    }
    return *this;
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

Result<void> InputFile::readAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    const Error cutShort{ErrorKind::IoError, path_, "the file is shorter than when it was opened"};
    // Subtracting after the first test cannot wrap, whereas offset + size could. With size_ 100,
    // 20 bytes at offset 90 are refused because only 10 remain; an empty read at 100 succeeds.
    if (offset > size_ || into.size() > size_ - offset) return cutShort;
    std::size_t got = 0;
    while (got < into.size()) {
        // pread leaves the file position alone, so reads need no order; short reads continue at
        // offset + got.
        const ssize_t n =
            ::pread(fd_, into.data() + got, into.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errorFromErrno(errno, path_);
        if (n == 0) return cutShort;
        got += static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace platform
