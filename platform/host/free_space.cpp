#include "platform/host/free_space.h"

namespace platform {

std::string kilobytes(std::uint64_t bytes) {
    return std::to_string((bytes + 1023) / 1024) + " KB";
}

}  // namespace platform
