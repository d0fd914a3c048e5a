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

// What recovery needs of the two look folders.
journal::LookPaths lookPaths(const ResolvedPath& previous, const ResolvedPath& original);

// A file copied into a look folder before anything moves.
struct LookCopy {
    SourceFile source;
    std::filesystem::path to;  // its hidden name in the look folder
    std::string winTo;         // its Windows path once settled
};

struct LookPlan {
    ResolvedPath previous, original;
    journal::Looks record;  // what the journal says of them
    std::vector<LookCopy> copies;
    // The looks are not on the bitmap folder's file system: the replaced
    // bitmaps are copied into the previous look, not moved.
    bool otherFileSystem = false;

    journal::LookPaths paths() const { return lookPaths(previous, original); }
};

// Plans the looks for `plan` and marks the entries whose replaced file
// moves into the previous look. The folder holding both is made when
// missing; when the looks cannot be kept there (read-only, too little
// space, not a folder) it fails with LooksNotKept, naming that folder, and
// nothing else was written.
Result<LookPlan> planLooks(ResolvedPath previous, ResolvedPath original, ApplyPlan& plan);

}  // namespace platform::apply
