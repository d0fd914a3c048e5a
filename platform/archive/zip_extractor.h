// ZIP extraction on libarchive, standing in for the zip component the
// program used on Windows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/progress.h"
#include "platform/base/result.h"
#include "platform/windows/system.h"

namespace platform {

struct ExtractReport {
    std::vector<std::string> written;  // entry names extracted (as UTF-8)
    // Refused or damaged entries, with why; path holds the entry's name, or
    // the archive's for a read error that ends the extraction early.
    std::vector<Error> skipped;
};

class ZipExtractor {
  public:
    explicit ZipExtractor(const System& system) : system_(system) {}

    // Extracts a ZIP archive (Windows path, relative to the current folder)
    // into a destination folder (Windows path), creating it when missing.
    // Entries that would land outside the destination (absolute, drive
    // letter, "..", links) are refused; damaged, encrypted or unsupported
    // entries are skipped and never left half-written; the rest is extracted.
    // Existing names are matched without regard to case and replaced; a
    // link already inside the destination is never written through.
    // An entry larger than any bitmap (64 MB) is refused and the rest
    // extracted. Fails when the archive cannot be read at all, the
    // destination cannot be made, or the files to extract do not fit in the
    // destination's free space (DiskFull naming the archive, before anything
    // is written). `progress`, when given, counts files and the archive's
    // bytes read, and a cancel stops the extraction (Cancelled); a byte total
    // set before (several archives in one job) is kept.
    Result<ExtractReport> unpack(const std::string& archive, const std::string& destination,
                                 Progress* progress = nullptr);

    // The same on host paths (tests, fuzzing, benchmarks), with `readers`
    // readers sharing the entries; 0 lets the destination's file system
    // decide. The result is the same however many there are.
    static Result<ExtractReport> extract(const std::filesystem::path& archive,
                                         const std::filesystem::path& destination,
                                         std::size_t readers = 0);

    // Unpacks a pack whole or not at all: into a hidden folder inside the
    // destination, everything made durable, then each top-level entry moved
    // into place, `marker` last, so that a kill, a cancel or a power cut at
    // any moment leaves no whole marker folder and the next run unpacks the
    // whole pack again (after removing what the earlier one left). An entry
    // the destination holds already, in any case, stays as it is.
    // `progress`, when given, counts files and the archive's bytes read; a
    // cancel stops the unpacking before anything is moved (Cancelled).
    Result<ExtractReport> unpackWhole(const std::string& archive, const std::string& destination,
                                      const std::string& marker, Progress* progress);
    // Whether `marker` stands whole in the destination: unpackWhole finished.
    bool unpackedWhole(const std::string& destination, const std::string& marker) const;

  private:
    static Result<ExtractReport> extract(const std::filesystem::path& archive,
                                         const std::filesystem::path& destination,
                                         const std::string& archiveLabel,
                                         const std::string& destLabel, Progress* progress,
                                         std::size_t readers);

    const System& system_;
};

}  // namespace platform
