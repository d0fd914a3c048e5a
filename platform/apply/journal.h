// The record an apply keeps in the bitmap folder, so that a later start can
// finish or undo an apply that was killed half-way with nothing but the
// folder itself. It is written, and made durable, before any file is staged;
// it names every file the apply will make or move; it is renamed to a
// second name, the commit mark, once every new file is in place. Recovery undoes an apply without
// the mark (every replaced file back under its name, every new name gone) and only cleans up after
// one with it; the journal goes last.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::journal {

// One destination: names in the bitmap folder. `keep` is empty when the
// destination did not exist before.
struct Entry {
    std::string dst, stage, keep;
};

struct Journal {
    std::vector<Entry> entries;
    bool complete = false;   // the whole plan was written
    bool committed = false;  // every new file was in place
};

// Writes the plan and makes it durable; 0 or errno.
int write(const std::filesystem::path& dir, const std::vector<Entry>& entries);
// Marks the journal committed; 0 or errno.
int markCommitted(const std::filesystem::path& dir);
// The folder's journal; nullopt with err 0 when there is none.
std::optional<Journal> read(const std::filesystem::path& dir, int& err);
// Removes the journal, marked or not: the last step of an apply or a recovery.
int discard(const std::filesystem::path& dir);

// Puts the folder back as it was before `entries` were applied, from what
// the folder holds now; whatever stage or step the apply reached. 0 or the
// first errno (it went on with the rest).
int undo(const std::filesystem::path& dir, const std::vector<Entry>& entries);
// Removes the replaced files and any stage left, after a commit.
void finish(const std::filesystem::path& dir, const std::vector<Entry>& entries);

// Brings a folder holding a journal to one whole skin and removes the
// journal; 0 when there is none. The caller holds the folder's lock.
int recover(const std::filesystem::path& dir);

}  // namespace platform::journal
