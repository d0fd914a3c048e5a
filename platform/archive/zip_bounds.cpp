/*
 * Walks an archive's headers once to gather file sizes and shared folders, then weighs the space
 * those files take against what is free.
 */
#include "platform/archive/zip_bounds.h"

namespace platform {

ArchiveSurvey surveyArchive(const LibArchive& la, archive* reader) {
    ArchiveSurvey survey;
    archive_entry* e = nullptr;
    for (int r; (r = la.read_next_header(reader, &e)) != ARCHIVE_EOF;) {
        if (r == ARCHIVE_FATAL) {
            // The sizes read so far still reach checkFits, but worthSharing() turns false, so
            // unzip() falls back to one reader unless told a count.
            survey.whole = false;
            break;  // the extraction reports it
        }
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) continue;
        const auto type = la.entry_filetype(e);
        if (type != AE_IFREG && type != AE_IFDIR) continue;
        // A negative size wraps to a huge number, so the limit below drops it too; exactly 64 MB
        // still counts.
        const auto size = static_cast<std::uint64_t>(la.entry_size(e));
        if (type == AE_IFREG && size <= kMaxEntry) survey.fileSizes.push_back(size);
        if (type == AE_IFREG && la.entry_size_is_set(e) == 0) survey.sizesKnown = false;
        const auto path = parseHeaderName(la.entry_pathname(e));
        if (!path) continue;  // never written
        survey.shared.add(*path, entryMakesFolder(type == AE_IFDIR, *path, la.entry_size(e)));
    }
    return survey;
}

Result<void> checkFits(const ArchiveSurvey& survey, const std::string& label,
                       const host::FreeSpace& free) {
    std::uint64_t need = 0;
    for (const std::uint64_t size : survey.fileSizes) need += free.taken(size);
    // An exact fit passes, as does an archive without files, whose need is 0.
    if (need <= free.bytes) return {};
    return Error{ErrorKind::DiskFull, label,
                 "its files need " + host::kilobytes(need) + ", the disk has " +
                     host::kilobytes(free.bytes) + " free"};
}

}  // namespace platform
