// A skin's files, checked before anything is written, and the file-level
// steps of an apply. Inside the apply component only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/host/hostio.h"
#include "platform/windows/system.h"

namespace platform::apply {

// One bitmap of the skin as it was when checked: only that file, and only
// its size then, is ever copied.
struct SourceFile {
    std::filesystem::path host;  // under the name it is stored by
    std::string name;            // as listed, trailing dots and spaces dropped
    std::string win;             // full Windows path
    host::FileInfo info;
};

struct SourceSet {
    ResolvedPath folder;
    std::vector<SourceFile> files;  // a name listed in two cases once
};

// Each name must stay a single plain name in the folder, be a regular file
// (a FIFO or a device is refused before a byte is read) and have no twin in
// another case there. Checked by their status, not opened: each is opened
// once, when it is copied (a file that cannot be read fails the apply then,
// and it is undone).
Result<SourceSet> checkSources(ResolvedPath folder, const std::vector<std::string>& names);

// Whether the destination is the source itself; an error when it cannot be
// replaced: a folder, or a read-only file (as CopyFile refuses it).
Result<bool> sameAsSource(const std::filesystem::path& dst, const host::FileInfo& src,
                          const std::string& win);

// Copies the source, opened again and checked to be the file first seen,
// into `staged`, a new file next to its destination named `win`; the staged
// file as made, or on failure nothing of it left.
Result<host::FileInfo> stage(const SourceFile& src, const std::filesystem::path& staged,
                             const std::string& win);

// A file to be written: its size and its Windows path.
struct Need {
    std::uint64_t bytes;
    const std::string* win;
};
// Refuses (DiskFull, naming the first file that would not fit) when the
// files, and a block for our own records, exceed the free space of `dir`'s
// file system. Passes when the file system cannot say.
Result<void> checkSpace(const std::filesystem::path& dir, const std::vector<Need>& files);

}  // namespace platform::apply
