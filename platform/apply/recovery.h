// Finishing or undoing an apply from its journal: after a kill (recover,
// at the next start, before anything reads the folder), and the apply's own
// undo and finish. Every name is checked before anything is touched; see
// journal.h for what a journal holds and when it is refused.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/apply/folders.h"
#include "platform/apply/journal.h"
#include "platform/base/faults.h"
#include "platform/base/result.h"

namespace platform::apply {

// Puts the folders back as they were before the journal's apply, from what
// they hold now: its new names gone (after placing began, each only while
// it is the file placed), the replaced files back, our hidden files and the
// folders it made gone. The first failure (it went on with the rest).
host::Status undoAll(const journal::Journal& j, const Folders& at);
// Settles the folders as the commit says: the replaced files and, unless
// every stage is known to be in place, any stage left go; each look's new
// file takes its name. Any step done already is skipped. The first failure.
host::Status finishAll(const journal::Journal& j, const Folders& at, bool stagesPlaced);

// Where the files set aside lie, once files moved: the one copy of the
// look the apply replaced, as a Windows path. Empty when it set none aside.
std::string asideOf(const journal::Journal& j, const Folders& given);

// Removes a file; 0 when it is gone or was never there.
host::Status removeIfThere(const std::filesystem::path& p);
// Removes files, a few at once; `step` is reported for each one removed.
void removeFiles(const std::vector<std::filesystem::path>& files, faults::Step step);

// Brings the bitmap folder (first of `given`) holding a journal, and the
// look folders it names, to one whole state and removes the journal;
// nothing to do when there is none. The caller holds the folder's lock. A
// journal naming look folders other than the given ones is refused. A
// refusal is NotOurs naming the file, or Unfinished once files had moved,
// saying where those set aside are. A step that failed leaves the journal
// for the next try: the host's error, or NotRecovered once files had moved.
Result<void> recover(const Folders& given);

}  // namespace platform::apply
