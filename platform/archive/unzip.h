// Extraction on host paths: the jobs' own work, inside folders they made
// themselves, so nothing there is resolved from Windows text again.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/progress.h"
#include "platform/base/result.h"

namespace platform {

struct ExtractReport {
    std::vector<std::string> written;  // entry names extracted (as UTF-8)
    // Refused or damaged entries, with why; path holds the entry's name, or
    // the archive's for a read error that ends the extraction early.
    std::vector<Error> skipped;
};

// What to extract where; the labels are how errors name the two.
struct Unzip {
    std::filesystem::path archive, destination;
    std::string archiveLabel, destinationLabel;
    // 0 lets the destination's file system decide; the result is the same
    // however many readers share the entries.
    std::size_t readers = 0;
};

// Extracts a ZIP archive into a folder, making it when missing. Entries that
// would land outside it (absolute, drive letter, "..", links) are refused;
// damaged, encrypted or unsupported entries are skipped and never left
// half-written; the rest is extracted. Existing names are matched without
// regard to case and replaced; a link already inside is never written
// through. An entry larger than any bitmap (64 MB) is refused and the rest
// extracted. Fails when the archive cannot be read at all, the destination
// cannot be made, or the files do not fit in its free space (DiskFull naming
// the archive, before anything is written). `progress` counts files and the
// archive's bytes read, and a cancel stops it (Cancelled); a byte total set
// before (several archives in one job) is kept.
Result<ExtractReport> unzip(const Unzip& what, Progress& progress);

}  // namespace platform
