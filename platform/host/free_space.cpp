/*
 * Turns the block counts of statfs into bytes and formats sizes for messages.
 */
#include "platform/host/free_space.h"

namespace platform {

std::optional<FreeSpace> freeSpaceOf(const struct statfs& fs) {
    const auto block = static_cast<std::uint64_t>(fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize);
    if (block == 0 || fs.f_blocks == 0) return std::nullopt;
    return FreeSpace{static_cast<std::uint64_t>(fs.f_bavail) * block, block};
}

std::string kilobytes(std::uint64_t bytes) {
    // 1 byte gives 1 KB and 1025 bytes give 2 KB.
    return std::to_string((bytes + 1023) / 1024) + " KB";
}

}  // namespace platform
