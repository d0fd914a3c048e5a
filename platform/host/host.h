// The operating system, in the program's own terms: everything the platform
// asks of the host goes through these calls, and nothing else in the program
// includes a system header. Each system has its own implementation in a
// sub-folder of host/ (posix/, win32/) that CMake picks; the rest of host/
// (read loops, temp names, name lookup) is written once on top of this.
//
// One answer for every call that can fail: a Status, 0 when the call did
// what it says, else an errno value (<cerrno>) saying why. The win32 side
// maps its own codes onto those, as its C runtime does, so that callers,
// errorFromErrno and the messages are the same on both. What a call finds
// comes back through its last argument, set only when the Status is 0.
//
// Fault seams (base/faults.h): where a call names one, the implementation
// asks faults::injected() first and fails with the errno it gives, so that
// a test can make any such call fail on either system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/fd.h"
#include "platform/host/free_space.h"

namespace platform::host {

using Status = int;

// The families of answers callers act on, named once here for every call
// (and, on each system, once in its implementation):
// "busy": another holds what was asked for (a lock); try again later.
bool busy(Status s);
// "not supported here": this file system or kernel has no such call, or
// not for this kind of file; the next way is tried, or the step skipped.
bool notSupportedHere(Status s);
// "no locks here": the file system has no locks at all (a "not supported
// here" of locks): nothing to wait for, and nothing another run can hold.
bool noLocksHere(Status s);

enum class Kind : unsigned char { Unknown, File, Folder, Link, Other };

// Which file a name stood for during one mount: what a journal compares.
struct FileId {
    std::uint64_t device = 0, inode = 0;
    bool operator==(const FileId&) const = default;
};

struct Time {
    std::int64_t sec = 0, nsec = 0;
    bool operator==(const Time&) const = default;
};

struct FileInfo {
    Kind kind = Kind::Unknown;
    FileId id;
    std::uint64_t size = 0;
    // The host's permission bits, for a copy that must keep them; only
    // readOnly means the same on every system.
    std::uint32_t permissions = 0;
    bool readOnly = false;  // no one may write it, as its Windows attribute says
    bool mine = false;      // this process's own account owns it
    Time modified, changed;
};

// --- Names as text --------------------------------------------------------

// The program's names are UTF-8 text; a host path holds the system's own
// characters. These two are the only way between them: on POSIX the bytes
// as they are, on Windows through UTF-16 (std::filesystem would read the
// bytes in the ANSI code page there). Text that is not UTF-8, or a Windows
// name with a lone surrogate, comes out with U+FFFD in its place.
std::filesystem::path pathOf(std::string_view text);
std::string textOf(const std::filesystem::path& p);
inline std::filesystem::path pathIn(const std::filesystem::path& dir, std::string_view name) {
    return dir / pathOf(name);
}

// --- Names -----------------------------------------------------------------

// Whether a link under the name is followed or taken for what it is.
enum class Links { Follow, Keep };
// What is under the name: Kind::Link only with Links::Keep.
Status statusOf(const std::filesystem::path& p, Links links, FileInfo& out);
// The spelling the folder holds of a name statusOf just found there as
// written: the name itself on POSIX; on Windows, where the file system
// finds a name in any case, the folder's own (the name when it cannot say).
std::string storedName(const std::filesystem::path& dir, const std::string& name);

struct Entry {
    std::string name;
    Kind kind = Kind::Unknown;
    // Left out of the lists a user sees: on Windows by the hidden or system
    // attribute, on POSIX by a leading dot.
    bool hidden = false;
};
// How much a listing says of each entry's kind: what the listing itself
// gives (Unknown where the file system does not say), the kind of the name
// itself (links kept), or of what a link points to.
enum class Kinds { AsListed, Kept, Followed };
// The entries of a folder, "." and ".." left out, in the folder's own
// order; only names `wanted` keeps are looked at further, so a filter
// costs nothing per entry it drops. Seam List.
using Wanted = std::function<bool(std::string_view name)>;
Status listFolder(const std::filesystem::path& dir, Kinds kinds, std::vector<Entry>& out,
                  const Wanted& wanted = {});

// Replace::No never takes the place of an existing name; where the file
// system cannot promise that (FUSE), the caller has just found the name free.
enum class Replace { Yes, No };
Status rename(const std::filesystem::path& from, const std::filesystem::path& to,
              Replace replace = Replace::Yes);
Status remove(const std::filesystem::path& file);
// Only an empty folder goes.
Status removeFolder(const std::filesystem::path& dir);
// Shared: as the account's defaults allow every account; Private: this one.
enum class Sharing { Shared, Private };
Status makeFolder(const std::filesystem::path& dir, Sharing sharing);
// A folder a run as the administrator (sudo) made, given to the owner of
// the folder it is in, so that the account it works for can recover or
// remove it. Nothing otherwise, or where it cannot be done.
void giveToOwnerOfParent(const std::filesystem::path& made);
// 0 when this process may make names in the folder, as its effective
// account; else why not.
Status mayWrite(const std::filesystem::path& dir);
// Whether this process may list the folder and reach what it holds.
bool mayEnter(const std::filesystem::path& dir);

// --- Open files ------------------------------------------------------------

enum class Open {
    Read,       // a file the user's folders hold; never waits (a FIFO under a
                // bitmap's name must not hang the program); seam OpenRead
    ReadOwn,    // a file of ours: a link under its name is refused
    Folder,     // a folder, to lock or make durable
    OwnFolder,  // a folder of ours, to lock: a link is refused
};
Status open(const std::filesystem::path& p, Open how, Fd& out);

// How a new file's permission bits come from those asked for.
enum class Bits {
    LessUmask,  // as the account's defaults take some away
    Exact,      // as asked (a staged copy keeps its source's)
};
// What a new file is for: Data (a file's bytes, staged or unpacked) has
// seam OpenWrite; Record (our journal and marks) has none.
enum class Purpose { Data, Record };
// The one exclusive create: `p`, which must not exist, opened for writing.
// EEXIST when the name is taken.
Status create(const std::filesystem::path& p, std::uint32_t bits, Bits how, Purpose purpose,
              Fd& out);
// The same file once more, with an offset of its own; fails unless it is
// still the very file `f` holds.
Status reopen(const Fd& f, Fd& out);

// What the file was when asked. heldStatusOf answers from what the system
// holds for the open file (its kind and identity never change, its size is
// current after our own writes) without asking the file system again,
// which costs a FUSE stick a walk of the whole path.
Status statusOf(const Fd& f, FileInfo& out);
Status heldStatusOf(const Fd& f, FileInfo& out);

// The read loop: fills `into` from the current offset, or from `at`, until
// it is full or the file ends; `got` short of `size` is the end.
Status readInto(const Fd& f, void* into, std::size_t size, std::size_t& got,
                std::optional<std::uint64_t> at = std::nullopt);
// The write loop: all `size` bytes, at the current offset or at `at`.
Status writeAll(const Fd& f, const void* data, std::size_t size,
                std::optional<std::uint64_t> at = std::nullopt);
// The source ended before `limit` bytes (it was cut short while copied).
constexpr Status kSourceShrank = -1;
// Copies `limit` bytes from the current offset of `in` to `out`, never more
// even when `in` has grown; kSourceShrank when it ended first. Seam Write
// once per file, then CopyRange and SendFile for each kernel copy call.
Status copyData(const Fd& in, const Fd& out, std::uint64_t limit);
Status seek(const Fd& f, std::uint64_t offset);
Status offsetOf(const Fd& f, std::uint64_t& out);
Status setModified(const Fd& f, Time modified);

// --- Durability and locks ----------------------------------------------

// Starts writing the file's data to the medium without waiting for it.
void startWriteBack(const Fd& f);
// Waits until the file's data is on the medium.
Status syncData(const Fd& f);
// Makes a folder's entries durable; 0 where the file system cannot (its
// entries are as durable as they get there).
Status syncFolder(const std::filesystem::path& dir);
// Waits until everything written to the file system holding `dir` (or
// holding the open file) is on the medium: that one file system, not the
// machine.
Status syncFileSystem(const std::filesystem::path& dir);
Status syncFileSystem(const Fd& f);
// Takes the lock of an open file or folder without waiting; the system
// lets go when its holder dies. A busy() answer while another holds it.
Status tryLock(const Fd& f);

// --- File systems -------------------------------------------------------

struct FileSystem {
    // Its kind, as its system names it ("NTFS", "FAT32", "exFAT"; "ext4",
    // "vfat", "fuse", "tmpfs"); empty when the system does not say.
    std::string kind;
    // Takes a file's blocks at write-back (ext4, xfs, btrfs, tmpfs), so
    // that files written at once do not interleave on the medium: what
    // takesBlocksAtWriteBack says of its kind.
    bool allocatesAtWriteBack = false;
    // None when the file system does not tell (fusefat on FAT32).
    std::optional<FreeSpace> free;
};
// Of a file system's kind: NTFS, FAT and exFAT take a file's clusters as
// its data comes, whichever system mounts them.
bool takesBlocksAtWriteBack(std::string_view kind);
// The file system holding `dir`, or that would hold it when it is still to
// be made (its nearest folder that exists).
Status fileSystemOf(const std::filesystem::path& dir, FileSystem& out);

// --- The process --------------------------------------------------------

std::uint64_t processId();
// The longest host path, in the system's own characters, a user's path may
// have so that every name we make below it still fits the system's limit;
// none where the system has no such limit.
std::optional<std::size_t> longestUserPath();
// The running program's file, links resolved; empty when the system
// does not say.
std::filesystem::path executablePath();

// Another program running now, by the names that tell what it runs. On
// Windows: the path of its image. On POSIX: each argument of its command
// line, where a program under Wine shows the Windows program as it was
// started (a Windows path, a host path or a name in its working folder),
// and that working folder when this account may see it (else empty).
struct Program {
    std::uint64_t id = 0;
    std::vector<std::string> names;  // UTF-8
    std::filesystem::path folder;
};
// Every program running now but this process, as far as this account may
// see them.
Status otherPrograms(std::vector<Program>& out);

// A shared library opened by name, never closed: its functions stay in use
// until the program ends. Null, with the system's words in `why`.
void* openLibrary(const char* name, std::string& why);
void* symbolOf(void* library, const char* name, std::string& why);

}  // namespace platform::host
