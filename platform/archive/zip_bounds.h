// What an archive may make us write: no entry larger than any bitmap, and
// nothing at all when its files would not fit where they go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/libarchive_loader.h"
#include "platform/archive/zip_name.h"
#include "platform/base/result.h"
#include "platform/host/free_space.h"

namespace platform {

// Larger than any bitmap a simulator could use. Flat-colour bitmaps pack a
// thousandfold, so no ratio of packed to unpacked size would tell.
inline constexpr std::uint64_t kMaxEntry = std::uint64_t{64} << 20;

// What one pass over an archive's headers tells before anything is written.
struct ArchiveSurvey {
    std::vector<std::uint64_t> fileSizes;  // of the files that would be extracted
    bool sizesKnown = true;                // every file's size stands in its header
    bool whole = true;                     // every header was read
    SharedFolders shared;

    // Whether readers sharing the entries would each have some to extract
    // and could skip the others' at the cost of a seek; only when every
    // header was seen can `shared` be trusted for all of them.
    bool worthSharing() const { return whole && sizesKnown && fileSizes.size() > 1; }
};

// Reads only the headers, with `reader` fresh from the start, on a thread
// under a UTF-8 locale (as the extraction).
ArchiveSurvey surveyArchive(const LibArchive& la, archive* reader);

// Refuses (DiskFull naming `label`) an archive whose files, those that would
// be extracted, do not fit in `free`.
Result<void> checkFits(const ArchiveSurvey& survey, const std::string& label,
                       const host::FreeSpace& free);

}  // namespace platform
