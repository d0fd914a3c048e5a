// What a staging folder says of the folders it fills in place, so the next
// start can prove a half-filled folder is ours before it removes it.
//
// Before a folder is made under its name, the staging folder's note (a
// file of ours, in our hidden folder, which its run holds with flock) names
// it and every file and folder to be moved into it. A folder left by a run
// that died is removed only when its note names it, it is a plain folder,
// and all it holds is our mark (a regular file of this account) and what
// the note lists, each of the type listed; anything else and it stays
// whole. A named folder without the mark was finished (or not yet begun)
// and only goes when empty. The mark goes last but one, so a kill while a
// folder is removed leaves a folder that the next start still removes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform::fillnote {

struct Entry {
    std::string path;  // below the folder, '/'-separated
    bool folder;
};

struct Target {
    std::string name;            // a plain name in the staging folder's parent
    std::vector<Entry> entries;  // parents before what they hold
};

// Every entry below `dir`, in name order, parents first; links and other
// types are listed as files and refused by the move.
std::vector<Entry> treeOf(const std::filesystem::path& dir);

// Adds `targets` to the note of `staging`, durably (its name too); 0 or errno.
int add(const std::filesystem::path& staging, const std::vector<Target>& targets);

// The folders a staging folder's note names; none when the note is
// missing or not one we wrote (not a regular file of this account, or
// another header). Never blocks on what is planted under its name.
std::vector<Target> read(const std::filesystem::path& staging);

// Whether `dir` holds our mark: a regular file of this account.
bool marked(const std::filesystem::path& dir);

// Removes `parent`/`t.name` when it is ours as said above.
void removeIfOurs(const std::filesystem::path& parent, const Target& t);

}  // namespace platform::fillnote
