// A pack unpacked whole or not at all. The pack is unpacked into a hidden
// StagingFolder; then each look is moved into place. fusefat loses what a
// folder holds when the folder is renamed, so a look is moved file by file
// into a new folder of its name, which holds our filling mark until its last
// file is in; a folder found with that mark is ours and unfinished, and the
// next run removes it with the staging folder before it starts over.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/archive/staging.h"
#include "platform/archive/zip_extractor.h"
#include "platform/host/hostio.h"

namespace platform {

namespace fs = std::filesystem;
using hostio::TempKind;

namespace {

struct Entry {
    std::string name;
    bool folder;
};

std::vector<Entry> entriesOf(const fs::path& dir) {
    std::vector<Entry> found;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return found;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        const bool folder =
            e->d_type == DT_DIR || (e->d_type == DT_UNKNOWN &&
                                    ::lstat((dir / name).c_str(), &st) == 0 && S_ISDIR(st.st_mode));
        found.push_back({name, folder});
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return found;
}

bool filling(const fs::path& dir) {
    struct stat st;
    return ::lstat(hostio::tempName(dir, TempKind::Filling).c_str(), &st) == 0;
}

// Folders of ours that a killed run left half-filled.
void removeUnfinished(const fs::path& dest) {
    for (const Entry& e : entriesOf(dest)) {
        if (e.folder && filling(dest / e.name))
            static_cast<void>(hostio::removeTree(dest / e.name));
    }
}

// Moves what `from` holds into `to`, an existing folder; 0 or errno. The
// folders moved into are noted, for syncing.
int moveContents(const fs::path& from, const fs::path& to, std::vector<fs::path>& made) {
    for (const Entry& e : entriesOf(from)) {
        int err = 0;
        if (e.folder) {
            if (::mkdir((to / e.name).c_str(), 0777) != 0 && errno != EEXIST) return errno;
            made.push_back(to / e.name);
            err = moveContents(from / e.name, to / e.name, made);
        } else {
            err = hostio::renameFile(from / e.name, to / e.name);
        }
        if (err != 0) return err;
    }
    return 0;
}

// One look into place under its name, whole: a kill leaves the mark in it.
int placeLook(const fs::path& staged, const fs::path& dest, const std::string& name) {
    const fs::path to = dest / name;
    if (::mkdir(to.c_str(), 0777) != 0) return errno;
    const fs::path mark = hostio::tempName(to, TempKind::Filling);
    const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    std::vector<fs::path> made = {to};
    int err = moveContents(staged / name, to, made);
    // The data is on the medium already; the names go there before the mark goes.
    for (const fs::path& dir : made) {
        if (err == 0) err = hostio::syncFolder(dir);
    }
    if (err == 0 && ::unlink(mark.c_str()) != 0) err = errno;
    if (err == 0) err = hostio::syncFolder(to);
    return err;
}

// Everything unpacked on the medium before anything is moved.
int makeDurable(const fs::path& staged) {
    int err = hostio::syncFileSystem(staged);
    if (err == 0) err = hostio::syncFolder(staged);
    return err;
}

// Each entry into place, `marker` last and only once the others are; an
// entry already in the destination (in any case) stays as it is.
int placeAll(const fs::path& staged, const fs::path& dest, const std::string& marker) {
    const std::vector<Entry> top = entriesOf(staged);
    const auto last =
        std::find_if(top.begin(), top.end(), [&](const Entry& e) { return e.name == marker; });
    for (const Entry& e : top) {
        if (e.name == marker || hostio::findEntry(dest, e.name)) continue;
        const int err = e.folder ? placeLook(staged, dest, e.name)
                                 : hostio::renameFile(staged / e.name, dest / e.name);
        if (err != 0) return err;
    }
    if (const int err = hostio::syncFolder(dest); err != 0) return err;
    if (last == top.end()) return 0;
    if (const int err = placeLook(staged, dest, marker); err != 0) return err;
    return hostio::syncFolder(dest);
}

}  // namespace

bool ZipExtractor::unpackedWhole(const std::string& destination, const std::string& marker) const {
    const auto to = system_.resolve(destination);
    if (!to) return false;
    const auto found = hostio::findEntry(to->host, marker);
    if (!found) return false;
    struct stat st;
    const fs::path dir = to->host / *found;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !filling(dir);
}

Result<ExtractReport> ZipExtractor::unpackWhole(const std::string& archive,
                                                const std::string& destination,
                                                const std::string& marker, Progress* progress) {
    const auto from = system_.resolve(archive);
    if (!from) return from.error();
    const auto to = system_.resolve(destination);
    if (!to) return to.error();
    // No pack, nothing made: not even the skins folder.
    struct stat st;
    if (::stat(from->host.c_str(), &st) != 0) {
        return hostio::notFoundOrErrno(errno, from->host, from->str());
    }
    std::error_code ec;
    fs::create_directories(to->host, ec);
    if (ec) return errorFromErrno(ec.value(), to->str());
    removeStaleStaging(to->host);
    removeUnfinished(to->host);
    auto staging = StagingFolder::make(to->host, to->str());
    if (!staging) return staging.error();
    auto report = extract(from->host, staging->path(), from->str(), to->str(), progress);
    if (!report) return report.error();
    if (const int err = makeDurable(staging->path()); err != 0) {
        return errorFromErrno(err, to->str());
    }
    if (stopRequested(progress)) {
        return Error{ErrorKind::Cancelled, from->str(), "the unpacking was cancelled"};
    }
    // From here on the unpacking finishes: a cancel would leave looks in
    // place without the marker, for the next start to keep as they are.
    if (progress != nullptr) static_cast<void>(progress->passCommitPoint());
    if (const int err = placeAll(staging->path(), to->host, marker); err != 0) {
        return errorFromErrno(err, to->str());
    }
    return report;
}

}  // namespace platform
