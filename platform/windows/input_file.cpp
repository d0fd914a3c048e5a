#include "platform/windows/input_file.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

bool FileStamp::unchangedSince(const FileStamp& earlier) const {
    return earlier.settled && device == earlier.device && inode == earlier.inode &&
           size == earlier.size && modifiedSec == earlier.modifiedSec &&
           modifiedNsec == earlier.modifiedNsec && changedSec == earlier.changedSec &&
           changedNsec == earlier.changedNsec;
}

InputFile::InputFile(int fd, const FileStamp& stamp, std::string path)
    : fd_(fd), path_(std::move(path)), stamp_(stamp) {}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), stamp_(other.stamp_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        stamp_ = other.stamp_;
    }
    return *this;
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

Result<void> InputFile::readAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    const Error cutShort{ErrorKind::IoError, path_, "the file is shorter than when it was opened"};
    if (offset > size() || into.size() > size() - offset) return cutShort;
    std::size_t got = 0;
    while (got < into.size()) {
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
