// The writing side of an extraction: one entry at a time, as a reader hands
// them over. Names are matched to what is already on disk without regard to
// case through a FolderCache (one scan per folder). Each file is written to
// a hidden temporary name beside its target and renamed into place only
// once the whole entry was read and its CRC checked, so a damaged entry
// never leaves a half file. Nothing is written through a link: a link
// already under the destination stops any entry that would pass through it,
// and a link as the target is replaced, not followed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive/libarchive_loader.h"
#include "platform/archive/zip_name.h"
#include "platform/base/fd.h"
#include "platform/base/result.h"
#include "platform/host/folder_cache.h"
#include "platform/host/host.h"

namespace platform {

// libarchive turns names flagged as UTF-8 into the thread locale's charset
// and gives up on them in the "C" locale. Under a UTF-8 thread locale that
// is a plain check, and names without the flag come through as raw bytes.
class Utf8ThreadLocale {
  public:
    Utf8ThreadLocale();
    ~Utf8ThreadLocale();
    Utf8ThreadLocale(const Utf8ThreadLocale&) = delete;
    Utf8ThreadLocale& operator=(const Utf8ThreadLocale&) = delete;

  private:
    void* previous_ = nullptr;  // the thread's locale before, where there is one
};

Error archiveError(const LibArchive& la, archive* a, const std::string& path);

// What became of each entry, by its place in the archive.
struct NumberedReport {
    std::vector<std::pair<std::size_t, std::string>> written;
    std::vector<std::pair<std::size_t, Error>> skipped;
};

class Extraction {
  public:
    Extraction(const LibArchive& la, archive* a, std::string root)
        : la_(la), a_(a), root_(std::move(root)) {}

    // The entry the reader has just returned, the index-th of the archive.
    void entry(archive_entry* e, std::size_t index);
    void skip(Error error, std::size_t index) {
        report_.skipped.emplace_back(index, std::move(error));
    }
    NumberedReport take() { return std::move(report_); }

  private:
    Result<void> extract(archive_entry* e, const std::string& label);
    Result<std::string> enter(const std::string& parent, const std::string& name,
                              const std::string& label);
    Result<std::string> folders(const EntryPath& path, std::size_t count, const std::string& label);
    Result<void> writeFile(archive_entry* e, const EntryPath& path, const std::string& label);
    Result<void> copyData(const Fd& fd, const std::string& label);
    // A new hidden file in folder for an entry's data.
    host::Status createTemp(const std::string& folder, std::string& made, Fd& out);

    const LibArchive& la_;
    archive* a_;
    std::string root_;
    host::FolderCache cache_;
    NumberedReport report_;
};

}  // namespace platform
