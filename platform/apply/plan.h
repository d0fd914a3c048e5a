// What an apply will make or move in the bitmap folder, worked out from the
// folder as it is stored, before anything is written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/apply/folders.h"
#include "platform/apply/journal.h"
#include "platform/apply/looks.h"
#include "platform/apply/sources.h"
#include "platform/base/result.h"
#include "platform/windows/system.h"

namespace platform::apply {

struct PlannedFile {
    SourceFile source;
    std::string winDst;    // full Windows path of the destination
    journal::Entry entry;  // its stored name, stage name and keep name
};

struct ApplyPlan {
    Folders folders;   // the bitmap folder, then the looks' when they are kept
    std::string work;  // the name of the apply's work folders
    std::vector<PlannedFile> files;
    LookPlan looks;  // empty when no look is kept

    const ResolvedPath& bitmaps() const { return folders.front().at; }
    // What the journal says of the plan.
    journal::Journal journal() const;
};

// The skin's own folder is the bitmap folder: nothing to do.
bool sameFolder(const SourceSet& sources, const ResolvedPath& folder);

// A destination that is its source (the same folder, or the same file by
// another name) is left out; one that cannot be replaced is refused, and so
// is a skin that does not fit beside the files it replaces. Destination
// names come from the folder's listing: on a file system that ignores case
// an lstat answers for any case.
Result<ApplyPlan> planApply(const SourceSet& sources, ResolvedPath folder, std::string work);

// A work folder name free in each of `folders`.
std::string freeWorkName(const std::vector<std::filesystem::path>& folders);

// The bytes the skin's files need in the bitmap folder, one per file.
std::vector<Need> needs(const ApplyPlan& plan);

}  // namespace platform::apply
