/*
 * Translates between Windows paths and host paths, and lists, probes and reads files by their
 * Windows names. A path is first made absolute against the working folder fixed in the
 * constructor. resolve() then finds the root of its drive and walks down name by name, taking the
 * host's own spelling where an entry exists. The listing and opening methods work on the resulting
 * pair: the host path reaches the file, the Windows path goes into errors.
 */
#include "platform/windows/system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <utility>

#include "platform/base/faults.h"
#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform {

namespace fs = std::filesystem;
using host::Fd;

namespace {

std::string rootName(char letter) {
    return {letter, ':', '\\'};
}

// Windows name of a host path, or "" when no drive holds it.
std::string windowsName(const DriveTable& drives, const fs::path& host) {
    // locate() works on the canonical path, so links are followed and the result names the place
    // they lead to. With C: on /w/c, /w/c/quvex/skins gives "C:\quvex\skins", and /w/c itself
    // gives "C:\", whose separator is already there; hence no other before the first name.
    const auto at = drives.locate(host);
    if (!at) return {};
    std::string out = rootName(at->letter);
    bool first = true;
    for (const auto& part : at->relative) {
        if (part.empty() || part == ".") continue;
        if (!first) out += '\\';
        out += host::textOf(part);
        first = false;
    }
    return out;
}

// Names sorted without regard to case.
std::vector<std::string> sortedByFolded(std::vector<std::string> names) {
    std::vector<std::pair<std::string, std::string>> found;  // folded, name
    found.reserve(names.size());
    // std::move(n) is only a cast, so foldName(n) still reads the whole name before the pair takes
    // it over. Names that fold alike, such as "A" and "a", are then ordered by their own bytes,
    // which makes the result independent of the order the host lists them in.
    for (std::string& n : names) found.emplace_back(foldName(n), std::move(n));
    std::sort(found.begin(), found.end());
    names.clear();
    for (auto& f : found) names.push_back(std::move(f.second));
    return names;
}

// Lists a folder's visible entries of one kind (links followed) whose
// names `wanted` keeps, sorted without regard to case.
Result<std::vector<std::string>> listFolder(const fs::path& dir, const std::string& win,
                                            host::Kind kind, const host::Wanted& wanted) {
    const faults::About about(win);
    std::vector<host::Entry> entries;
    if (const host::Status err = host::listFolder(dir, host::Kinds::Followed, entries, wanted)) {
        return host::folderError(err, win);
    }
    std::vector<std::string> names;
    for (host::Entry& e : entries) {
        if (e.kind == kind && !e.hidden) names.push_back(std::move(e.name));
    }
    return sortedByFolded(std::move(names));
}

// A folder is refused as Windows refuses it.
Result<host::ReadOnlyFile> openFile(const fs::path& host, const std::string& win) {
    // The kind comes with the opened file, so the test is about the very file that will be read,
    // not about what the name stood for earlier.
    auto f = host::openForReading(host, win);
    if (f && f->info.kind == host::Kind::Folder)
        return Error{ErrorKind::PermissionDenied, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "it is a folder")};
    return f;
}

// A file last changed this long before it is opened has settled: any later
// write gets a later time stamp, even where stamps count whole seconds or,
// as on FAT, two.
constexpr std::int64_t kSettledSeconds = 3;

FileStamp stampOf(const host::FileInfo& info) {
    FileStamp s;
    s.device = info.id.device;
    s.inode = info.id.inode;
    s.size = info.size;
    s.modifiedSec = info.modified.sec;
    s.modifiedNsec = info.modified.nsec;
    s.changedSec = info.changed.sec;
    s.changedNsec = info.changed.nsec;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The change time is used because a program can set the modified time at will. A file changed
    // at second 100 is settled from 104 on, not yet at 103. A change time ahead of the clock
    // leaves the stamp unsettled, and unchangedSince() then trusts no match with it.
    s.settled = info.changed.sec + kSettledSeconds < now;
    return s;
}

}  // namespace

// Gives the deepest name first: for /a/b/c a count of 2 yields "c", then "b". A shorter path
// yields fewer names, as "/" has no relative part and ends the loop.
std::vector<std::string> ResolvedPath::hostTail(std::size_t count) const {
    std::vector<std::string> tail;
    for (auto p = host; tail.size() < count && p.has_relative_path(); p = p.parent_path()) {
        std::string name = host::textOf(p.filename());
        // A trailing separator makes the last file name empty; it is skipped and uses up none of
        // count.
        if (!name.empty()) tail.push_back(std::move(name));
    }
    return tail;
}

ResolvedPath ResolvedPath::child(std::string_view name) const {
    return {win.join(name), host::pathIn(host, name)};
}

System::System(DriveTable drives, fs::path hostCwd, fs::path exePath)
    : drives_(std::move(drives)), hostCwd_(std::move(hostCwd)), exePath_(std::move(exePath)) {
    // The parameters have been moved from by now, so the members must be used.
    cwdFolder_ = windowsName(drives_, hostCwd_);
    if (cwdFolder_.empty()) {
        // Only when every letter is taken and none holds "/".
        cwdDrive_ = drives_.drives().empty() ? 'C' : drives_.drives().front().letter;
        cwdFolder_ = rootName(cwdDrive_);
    }
    cwdDrive_ = cwdFolder_[0];
    // Has to come after cwdFolder_ is final, since that is the fallback for a program that lies on
    // no drive.
    exeFolder_ = windowsName(drives_, exePath_.parent_path());
    if (exeFolder_.empty()) exeFolder_ = cwdFolder_;
}

char System::currentDrive() const {
    return cwdDrive_;
}
std::string System::currentFolder() const {
    return cwdFolder_;
}
std::string System::programDir() const {
    return exeFolder_;
}

std::string System::windowsPath(std::string_view host) const {
    return windowsName(drives_, host::pathOf(host));
}

// A single working folder is kept, so any other drive counts as being at its root: with C:\quvex
// current, 'd' gives "D:\". The letter is not looked up in the table.
std::string System::driveCurrentFolder(char letter) const {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return up == cwdDrive_ ? cwdFolder_ : rootName(up);
}

Result<WinPath> System::fullPath(std::string_view path) const {
    return parseWinPath(path, cwdFolder_);
}

Result<ResolvedPath> System::resolve(std::string_view path) const {
    auto full = fullPath(path);
    if (!full) return full.error();
    auto root = drives_.hostRoot(full->drive);
    // hostRoot() names just the drive, such as "Q:\"; the error is rebuilt with the full path
    // asked for, keeping its kind and reason.
    if (!root) return Error{root.error().kind, full->str(), root.error().reason};
    // ".." was resolved on the Windows path and no name holds a separator,
    // so every name below stays inside the root.
    fs::path host = *root;
    // A missing name is not an error: it and the names below it are added as written, so a path
    // still to be created resolves too. With D: on /d, which holds "Skins" but no "new" inside it,
    // "d:\skins\new\a.txt" becomes /d/Skins/new/a.txt. Callers learn that something is missing
    // when they open it or ask for its status.
    bool exists = true;
    for (const std::string& name : full->names) {
        if (exists) {
            auto entry = host::findEntry(host, name);
            exists = entry.has_value();
            host /= host::pathOf(exists ? *entry : name);
        } else {
            host /= host::pathOf(name);  // below a missing name nothing can be found
        }
    }
    if (const auto longest = host::longestUserPath(); longest && host.native().size() > *longest) {
        return Error{ErrorKind::BadFileName, full->str(),
                     "the path is longer than " + std::to_string(*longest) +
                         " characters, too long for the files this program makes in it; use a "
                         "folder nearer the drive's root"};
    }
    return ResolvedPath{std::move(*full), std::move(host)};
}

Result<fs::path> System::toHost(std::string_view path) const {
    auto resolved = resolve(path);
    if (!resolved) return resolved.error();
    return std::move(resolved->host);
}

// Also false for a path that does not parse or whose drive is not ready; the reason is not passed
// on.
bool System::folderExists(std::string_view path) const {
    auto at = resolve(path);
    return at && folderExists(*at);
}

bool System::folderExists(const ResolvedPath& path) const {
    host::FileInfo info;
    return host::statusOf(path.host, host::Links::Follow, info) == 0 &&
           info.kind == host::Kind::Folder;
}

Result<std::vector<std::string>> System::subfolders(std::string_view folder) const {
    auto at = resolve(folder);
    if (!at) return at.error();
    return subfolders(*at);
}

Result<std::vector<std::string>> System::subfolders(const ResolvedPath& folder) const {
    return listFolder(folder.host, folder.str(), host::Kind::Folder,
                      [](std::string_view) { return true; });
}

Result<FolderListing> System::list(const ResolvedPath& folder) const {
    std::vector<host::Entry> entries;
    if (const host::Status err = host::listFolder(folder.host, host::Kinds::Followed, entries)) {
        return host::folderError(err, folder.str());
    }
    FolderListing out{folder.win, {}, {}, {}};
    for (host::Entry& e : entries) {
        // Hidden is tested first, so hidden entries land here whatever their kind. Of the rest,
        // those that are neither folder nor file are left out. The hidden names keep the order the
        // host gave; the other two lists are sorted below.
        if (e.hidden) {
            out.hidden.push_back(std::move(e.name));
        } else if (e.kind == host::Kind::Folder) {
            out.subfolders.push_back(std::move(e.name));
        } else if (e.kind == host::Kind::File) {
            out.files.push_back(std::move(e.name));
        }
    }
    out.subfolders = sortedByFolded(std::move(out.subfolders));
    out.files = sortedByFolded(std::move(out.files));
    return out;
}

Result<std::vector<std::string>> System::files(std::string_view folder,
                                               std::string_view pattern) const {
    auto at = resolve(folder);
    if (!at) return at.error();
    return files(*at, pattern);
}

Result<std::vector<std::string>> System::files(const ResolvedPath& folder,
                                               std::string_view pattern) const {
    return listFolder(folder.host, folder.str(), host::Kind::File,
                      [pattern](std::string_view name) { return matchesPattern(name, pattern); });
}

// Really opens the file instead of asking for its status, so a refusal for lack of rights shows up
// too. A folder is an error, as in openFile().
Result<void> System::probeOpen(std::string_view file) const {
    auto at = resolve(file);
    if (!at) return at.error();
    auto opened = openFile(at->host, at->str());
    if (!opened) return opened.error();
    return {};
}

namespace {

// What openInput takes of what it opened.
Result<void> readable(const host::FileInfo& info, const std::string& win, std::size_t maxBytes) {
    if (info.kind != host::Kind::File) {
        return Error{ErrorKind::IoError, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "it is not a regular file")};
    }
    if (info.size > maxBytes) {
        return Error{ErrorKind::IoError, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "the file is larger than allowed")};
    }
    return {};
}

// A name that is the same on Windows and on the host: no separator, nothing
// Windows would drop or refuse.
bool plainName(std::string_view name) {
    auto parsed = parseWinPath(name, "C:\\");
    return parsed && parsed->names.size() == 1 && parsed->names.front() == name;
}

}  // namespace

Result<InputFile> System::openInput(std::string_view file, std::size_t maxBytes) const {
    auto at = resolve(file);
    if (!at) return at.error();
    std::string win = at->str();
    auto opened = openFile(at->host, win);
    if (!opened) return opened.error();
    if (auto ok = readable(opened->info, win, maxBytes); !ok) return ok.error();
    return InputFile(std::move(opened->fd), stampOf(opened->info), std::move(win));
}

Result<InputFile> System::openInput(const ResolvedPath& folder, std::string_view name,
                                    std::size_t maxBytes) const {
    std::string win = folder.win.join(name).str();
    if (!plainName(name)) return openInput(win, maxBytes);
    // Tries the name as written inside the folder already resolved, which spares the walk down
    // from the drive's root. A failure other than FileNotFound is final.
    auto opened = openFile(host::pathIn(folder.host, name), win);
    // Not there as written: the case-blind lookup decides.
    if (!opened && opened.error().kind == ErrorKind::FileNotFound) return openInput(win, maxBytes);
    if (!opened) return opened.error();
    if (auto ok = readable(opened->info, win, maxBytes); !ok) return ok.error();
    return InputFile(std::move(opened->fd), stampOf(opened->info), std::move(win));
}

Result<std::vector<std::uint8_t>> System::readFile(std::string_view file,
                                                   std::size_t maxBytes) const {
    auto at = resolve(file);
    if (!at) return at.error();
    const std::string win = at->str();
    auto opened = openFile(at->host, win);
    if (!opened) return opened.error();
    const std::uint64_t size = opened->info.size;
    if (size > maxBytes) {
        return Error{ErrorKind::IoError, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "the file is larger than allowed")};
    }
    std::vector<std::uint8_t> bytes;
    const int err = host::readRest(opened->fd, bytes, static_cast<std::size_t>(size), maxBytes);
    if (err != 0) return errorFromErrno(err, win);
    // The size from opening is only a snapshot and the file may have grown since, so the bytes
    // really read are held to the limit as well.
    if (bytes.size() > maxBytes) {
        return Error{ErrorKind::IoError, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "the file is larger than allowed")};
    }
    return bytes;
}

}  // namespace platform
