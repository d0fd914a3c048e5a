// Finishing or undoing an apply from its journal: after a kill (recover,
// at the next start, before anything reads the folder), and the apply's own
// undo and finish. Every name is checked before anything is touched; see
// journal.h for what a journal holds and when it is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/apply/journal.h"
#include "platform/base/faults.h"

namespace platform::apply {

// Puts the folder back as it was before `entries` were applied, from what
// the folder holds now; `placing` says whether files may have moved. Keeps
// kept in the previous look come back from `previous`. The first failure
// (it went on with the rest).
host::Status undo(const std::filesystem::path& dir, const std::vector<journal::Entry>& entries,
                  bool placing, const std::filesystem::path& previous = {});
// Removes the replaced files and, unless every stage is known to be in
// place, any stage left, after a commit.
void finish(const std::filesystem::path& dir, const std::vector<journal::Entry>& entries,
            bool stagesPlaced);
// Removes the work folder `hidden` lies in under `base`, once it is empty:
// anything put there since stays, and so does the folder.
void removeWork(const std::filesystem::path& base, std::string_view hidden);
// Removes a file; 0 when it is gone or was never there.
host::Status removeIfThere(const std::filesystem::path& p);
// Removes files, a few at once; `step` is reported for each one removed.
void removeFiles(const std::vector<std::filesystem::path>& files, faults::Step step);

// The look folders back as they were: our hidden files gone, a folder this
// apply made removed when nothing else is in it. 0 or the first errno.
int undoLooks(const journal::Looks& looks, const journal::LookPaths& at);
// The look folders as the commit says: the last previous look's bitmaps
// gone, each new file under its name. Any step done already is skipped.
// 0 or the first errno.
int settleLooks(const journal::Looks& looks, const journal::LookPaths& at);

// What recover() did.
struct Outcome {
    host::Status err = 0;  // a step that failed; the journal stays for the next try
    std::optional<journal::Refusal> refused;
};
// Brings a folder holding a journal, and the look folders it names, to one
// whole state and removes the journal; nothing to do when there is none. A
// journal naming look folders other than `looks` (none given included) is
// refused. The caller holds the folder's lock.
Outcome recover(const std::filesystem::path& dir, const journal::LookPaths* looks = nullptr);

}  // namespace platform::apply
