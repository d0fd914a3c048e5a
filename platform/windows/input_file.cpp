/*
 * Compares two stamps of a file, and reads byte ranges from an open one within the size recorded
 * at opening.
 */
#include "platform/windows/input_file.h"

#include <utility>

#include "platform/host/hostio.h"

namespace platform {

bool FileStamp::unchangedSince(const FileStamp& earlier) const {
    // Only the earlier stamp has to be settled; an unsettled one never matches, even with all
    // fields equal.
    return earlier.settled && device == earlier.device && inode == earlier.inode &&
           size == earlier.size && modifiedSec == earlier.modifiedSec &&
           modifiedNsec == earlier.modifiedNsec && changedSec == earlier.changedSec &&
           changedNsec == earlier.changedNsec;
}

InputFile::InputFile(Fd fd, const FileStamp& stamp, std::string path)
    : fd_(std::move(fd)), path_(std::move(path)), stamp_(stamp) {}

Result<void> InputFile::readAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    const Error cutShort{
        ErrorKind::IoError, path_,
        QT_TRANSLATE_NOOP("platform::Reason", "the file is shorter than when it was opened")};
    // Testing offset first keeps size() - offset from wrapping. Of 100 bytes, offset 90 leaves 10,
    // so a 20-byte read is refused.
    if (offset > size() || into.size() > size() - offset) return cutShort;
    std::size_t got = 0;
    if (const host::Status err = host::readInto(fd_, into.data(), into.size(), got, offset)) {
        return errorFromErrno(err, path_);
    }
    if (got < into.size()) return cutShort;
    return {};
}

}  // namespace platform
