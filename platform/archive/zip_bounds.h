// What an archive may make us write: no entry larger than any bitmap, and
// nothing at all when its files would not fit where they go.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/archive/libarchive_loader.h"
#include "platform/base/result.h"

namespace platform {

// Larger than any bitmap a simulator could use. Flat-colour bitmaps pack a
// thousandfold, so no ratio of packed to unpacked size would tell.
inline constexpr std::uint64_t kMaxEntry = std::uint64_t{64} << 20;

// Refuses (DiskFull naming `label`) an archive whose files, those that would
// be extracted, do not fit in the free space where `destination` is or would
// be made. Reads only the headers, with `reader` fresh from the start;
// passes when the file system cannot say.
Result<void> checkFits(const LibArchive& la, archive* reader, const std::string& label,
                       const std::filesystem::path& destination);

}  // namespace platform
