// The record an apply keeps in the bitmap folder, so that a later start can
// finish or undo an apply that was killed half-way with nothing but the
// folder itself. It is written, and made durable, before any file is staged,
// naming every file the apply will make or move. Once every file is staged it
// is written again under a second name and renamed over the first, now also
// saying which file (device, inode, size) each stage is: from then on files
// move. Once every new file is in place it is renamed to a third name, the
// commit mark. (Renames, not appended records: FAT through FUSE cannot write
// past the end of a file it has closed.)
//
// Recovery acts only on what it can prove is ours: stage and keep names of
// our own patterns, each listed once, each a regular file; a new name is
// removed only when it is still the very file the apply placed. A journal
// that fails any of that is refused and left as it is, and the next apply
// names it.
//
// The text: a versioned header, then typed records, each ending in NUL with
// fields split by '/' (neither is ever part of a host file name nor of a
// Windows path), then "end":
//   work/<work folder>                   once, before the files
//   folder/<role>/<Windows path>[/made]  each look folder the apply writes
//   file/<name>/<stage>/<keep>/<folder>  the keep's folder: bitmaps or previous
//   look/<role>/<name>/<copy>            a copy made in a look folder
//   old/<name>[/<dev>/<ino>/<size>]      a bitmap of the last previous look
//   placed/<stage>/<dev>/<ino>/<size>    each stage, once placing begins
// A reader refuses a record type it does not know, so a later one can be
// added to the same version only by a program that also writes it. The
// bound follows from the records alone: each is read as it comes, none may
// be longer than any this program writes, and reading stops at the first
// one it would not have written or at a byte after the end, so a journal of
// any number of files reads and nothing else is read far. Version 2, the
// previous one, still reads into the same value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/apply/folders.h"
#include "platform/base/result.h"
#include "platform/host/host.h"

namespace platform::apply::journal {

// What identifies a file during one mount.
struct FileId {
    std::uint64_t dev = 0, ino = 0, size = 0;
    bool operator==(const FileId&) const = default;
    static FileId of(const host::FileInfo& f) { return {f.id.device, f.id.inode, f.size}; }
};

// An apply's hidden files lie in a folder of its own, made fresh in each
// folder it writes in and removed at its end: on FAT a new name in a folder
// of many costs a scan of all of them (about 40 ms per file through FUSE),
// in a small one a few. `work` is that folder's name, the same in each.
enum class Hidden : char { Stage = 's', Keep = 'k', Copy = 'c' };
std::string hiddenName(const std::string& work, Hidden kind, std::size_t n);
// The work folder a hidden name lies in; empty for the single names of an
// older journal, which lie in the folder itself.
std::string_view workOf(std::string_view hidden);
// Whether a look file's hidden name is a copy (not a keep moved there).
bool isCopy(std::string_view hidden);

// One destination: names in the bitmap folder. `keep` is empty when the
// destination did not exist before; `placed` is the staged file once
// placing has begun. The replaced file goes aside into the work folder of
// `keptIn`: the bitmap folder's own, or on its file system the previous
// look's, where it becomes that look's file at the commit.
struct Entry {
    std::string dst, stage, keep;
    std::optional<FileId> placed;
    Role keptIn = Role::Bitmaps;
};

// A file of ours in a look folder: hidden under `stage` until the commit,
// then under `name`.
struct LookFile {
    Role folder;
    std::string name, stage;
};
// A bitmap of the last previous look. One a new file takes is replaced at
// the commit whatever it holds (no id); any other is dropped then while it
// is still that very file. One the user put there (`yours`) under a name a
// new file takes is renamed aside to "name (yours).bmp" while it is still
// that very file; the user's others are not listed.
struct OldFile {
    std::string name;
    std::optional<FileId> id;
    bool yours = false;
};
// A look folder as the apply was given it (a Windows path): a recovery acts
// on it only when it is given the same one.
struct NamedFolder {
    Role role;
    std::string win;
    bool made = false;  // made by this apply
};

struct Journal {
    std::string work;                // empty in an older journal: hidden names lie in the folders
    std::vector<NamedFolder> looks;  // none: no look is kept
    std::vector<Entry> entries;
    std::vector<LookFile> lookFiles;  // the keeps moved into the previous look too
    std::vector<OldFile> old;         // of the previous look
    bool complete = false;            // the whole plan was written
    bool placing = false;             // every stage was made, and files may have moved
    bool committed = false;           // every new file was in place
};

// Each call that writes answers in host.h's plain form (host::Status).

// Writes the plan and makes it durable.
host::Status write(const std::filesystem::path& dir, const Journal& j);
// Writes the plan again with each stage's FileId, the mark that placing
// begins. Every entry must have `placed` set. Not flushed: the
// caller makes it durable with the stages, before any file moves.
host::Status markPlacing(const std::filesystem::path& dir, const Journal& j);
// Marks the journal committed.
host::Status markCommitted(const std::filesystem::path& dir);

// The folder's journal, checked as recovery needs it; none when there is
// none. Never follows a link and reads only as far as its records are ones
// this program writes. One it refuses is NotOurs, naming it; a read that
// failed for a reason that may pass (EIO, EINTR...) is the host's error.
Result<std::optional<Journal>> read(const ResolvedPath& dir);
// Whether any name a journal goes by is present in `dir`.
bool anyPresent(const std::filesystem::path& dir);
// Removes the journal, marked or not: the last step of an apply or a recovery.
host::Status discard(const std::filesystem::path& dir);

}  // namespace platform::apply::journal
