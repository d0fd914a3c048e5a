// Extraction on host paths for tests, fuzzers and benchmarks, errors
// naming the two paths as given.
#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/archive/unzip.h"

namespace testzip {

inline platform::Result<platform::ExtractReport> extract(const std::filesystem::path& archive,
                                                         const std::filesystem::path& destination,
                                                         std::size_t readers = 0) {
    platform::Progress progress;
    return platform::unzip({archive, destination, archive.string(), destination.string(), readers},
                           progress);
}

}  // namespace testzip
