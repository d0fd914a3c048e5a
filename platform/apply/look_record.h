// What the last apply left in the previous look, kept there as a hidden
// file of ours, so that the next apply can tell those files from ones the
// user put there since: only the former are replaced or removed.
//
// A file is the one recorded while its name, size and bytes are: FAT in
// the kernel numbers its files anew at each mount, and fusefat even within
// one, and gives a renamed file the time of the rename, so neither inodes
// nor times can tell there. The bytes are compared by a 64-bit hash.
//
// The record is trusted only when it is a regular file of this account
// (opened without following a link or waiting on a FIFO), of our header,
// every field well-formed and every name once; else it is as if there were
// none. It is written under a second name, made durable and renamed over the
// first, so its name always holds one whole record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace platform::apply::journal {

struct RecordedFile {
    std::string name;
    std::uint64_t size = 0, hash = 0;
};

// The hash of a regular file's bytes, opened without following a link or
// waiting; none when it cannot be read whole.
std::optional<std::uint64_t> hashOf(const std::filesystem::path& file);

class LookRecord {
  public:
    // The record of `look`; none when missing or not proven ours.
    static std::optional<LookRecord> read(const std::filesystem::path& look);

    // Whether `file`, of lstat `info`, is still the one recorded under its name.
    bool holds(const std::filesystem::path& file, const host::FileInfo& info) const;

  private:
    std::vector<RecordedFile> files_;
};

// Records `files` as what `look` holds of ours, durably; 0 or errno. An
// entry under the record's names that is not a regular file of ours is left
// alone, and nothing is recorded.
host::Status writeRecord(const std::filesystem::path& look, const std::vector<RecordedFile>& files);

// For a look an older version wrote, without a record: whether `kept`, a
// file of the look, could be the one its apply replaced when it placed
// `placed` under the same name in the bitmap folder. Both changed then (a
// rename changes a file's change time), the look's file moments after; one
// changed later than that, with room for a slow stick, is the user's.
bool keptWith(const host::FileInfo& kept, const host::FileInfo& placed);

// Removes the record when it is a regular file; 0 when it is gone.
host::Status removeRecord(const std::filesystem::path& look);

}  // namespace platform::apply::journal
