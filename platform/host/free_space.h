// What a file system says of its free space, for the checks that refuse
// work which would not fit before any of it is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::host {

// The free space of a file system, and the block files take it in.
struct FreeSpace {
    std::uint64_t bytes = 0, block = 0;

    // What a file of `size` bytes takes there: whole blocks.
    std::uint64_t taken(std::uint64_t size) const { return (size + block - 1) / block * block; }
};

// "12 KB": sizes in the refusals, rounded up.
std::string kilobytes(std::uint64_t bytes);

}  // namespace platform::host
