// The look folders an apply keeps beside the bitmap folder: what it
// replaces (the previous look) and, taken once, every bitmap as it was
// (the original look). Planned with the apply, before anything is written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/apply/journal.h"
#include "platform/apply/sources.h"
#include "platform/base/result.h"
#include "platform/windows/system.h"

namespace platform::apply {

struct ApplyPlan;

// A file copied into a look folder before anything moves.
struct LookCopy {
    SourceFile source;
    std::filesystem::path to;  // its hidden name in the look folder
    std::string winTo;         // its Windows path once settled
};

// What the looks get of an apply.
struct LookPlan {
    std::vector<journal::LookFile> files;  // each look's new files, keeps moved there too
    std::vector<journal::OldFile> old;     // the last previous look's bitmaps
    std::vector<LookCopy> copies;
    // The looks are not on the bitmap folder's file system: the replaced
    // bitmaps are copied into the previous look, not moved.
    bool otherFileSystem = false;
};

// Adds the two look folders to `plan`, plans what they get and marks the
// entries whose replaced file moves into the previous look. The folder
// holding both is made when missing; when the looks cannot be kept there
// (read-only, too little space, not a folder) it fails with LooksNotKept,
// naming that folder, and nothing else was written.
Result<void> planLooks(ResolvedPath previous, ResolvedPath original, ApplyPlan& plan);

}  // namespace platform::apply
