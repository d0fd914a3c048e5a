#include "platform/host/free_space.h"

#include "platform/host/host.h"

namespace platform::host {

std::string kilobytes(std::uint64_t bytes) {
    // 1 byte gives 1 KB and 1025 bytes give 2 KB.
    return std::to_string((bytes + 1023) / 1024) + " KB";
}

bool takesBlocksAtWriteBack(std::string_view kind) {
    return kind == "ext4" || kind == "xfs" || kind == "btrfs" || kind == "tmpfs";
}

}  // namespace platform::host
