#include "platform/archive/zip_bounds.h"

#include <sys/statfs.h>

#include <optional>

namespace platform {

namespace {

std::string kb(std::uint64_t bytes) {
    return std::to_string((bytes + 1023) / 1024) + " KB";
}

}  // namespace

std::optional<FreeSpace> freeSpaceOf(const struct statfs& fs) {
    const auto block = static_cast<std::uint64_t>(fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize);
    // fusefat reports no blocks at all on FAT32: a size of nothing is no answer.
    if (block == 0 || fs.f_blocks == 0) return std::nullopt;
    return FreeSpace{static_cast<std::uint64_t>(fs.f_bavail) * block, block};
}

ArchiveSurvey surveyArchive(const LibArchive& la, archive* reader) {
    ArchiveSurvey survey;
    archive_entry* e = nullptr;
    for (int r; (r = la.read_next_header(reader, &e)) != ARCHIVE_EOF;) {
        if (r == ARCHIVE_FATAL) {
            survey.whole = false;
            break;  // the extraction reports it
        }
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) continue;
        const auto type = la.entry_filetype(e);
        if (type != AE_IFREG && type != AE_IFDIR) continue;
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
                       const FreeSpace& free) {
    std::uint64_t need = 0;
    for (const std::uint64_t size : survey.fileSizes) {
        need += (size + free.block - 1) / free.block * free.block;
    }
    if (need <= free.bytes) return {};
    return Error{ErrorKind::DiskFull, label,
                 "its files need " + kb(need) + ", the disk has " + kb(free.bytes) + " free"};
}

}  // namespace platform
