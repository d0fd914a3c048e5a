// A pack unpacked whole or not at all, on StagingFolder: what a kill leaves
// is only a hidden folder, which the next run removes before it starts over.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/archive/staging.h"
#include "platform/archive/zip_extractor.h"
#include "platform/host/hostio.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// Everything unpacked, and the folders holding it, on the medium.
Result<void> makeDurable(const fs::path& staged, const std::vector<std::string>& top,
                         const std::string& win) {
    int err = hostio::syncFileSystem(staged);
    for (std::size_t i = 0; err == 0 && i <= top.size(); ++i) {
        const fs::path dir = i < top.size() ? staged / top[i] : staged;
        std::error_code ec;
        if (i < top.size() && !fs::is_directory(fs::symlink_status(dir, ec))) continue;
        err = hostio::syncFolder(dir);
    }
    if (err != 0) return errorFromErrno(err, win);
    return {};
}

// Moves each entry into place, `marker` last and only when all the others
// are there; an entry already in the destination stays as it is.
Result<void> placeAll(const StagingFolder& staging, const fs::path& dest,
                      const std::vector<std::string>& top, const std::string& marker,
                      const std::string& win) {
    bool hasMarker = false;
    for (const std::string& name : top) {
        if (name == marker) {
            hasMarker = true;
            continue;
        }
        if (hostio::findEntry(dest, name)) continue;
        auto moved = staging.moveIntoPlace(name, name);
        if (!moved && moved.error().kind != ErrorKind::AlreadyExists) return moved.error();
    }
    if (const int err = hostio::syncFolder(dest); err != 0) return errorFromErrno(err, win);
    if (!hasMarker) return {};
    if (auto moved = staging.moveIntoPlace(marker, marker); !moved) return moved.error();
    if (const int err = hostio::syncFolder(dest); err != 0) return errorFromErrno(err, win);
    return {};
}

}  // namespace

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
    auto staging = StagingFolder::make(to->host, to->str());
    if (!staging) return staging.error();
    auto report = extract(from->host, staging->path(), from->str(), to->str(), progress);
    if (!report) return report.error();
    const std::vector<std::string> top = entriesOf(staging->path());
    if (auto durable = makeDurable(staging->path(), top, to->str()); !durable) {
        return durable.error();
    }
    if (stopRequested(progress)) {
        return Error{ErrorKind::Cancelled, from->str(), "the unpacking was cancelled"};
    }
    if (auto placed = placeAll(*staging, to->host, top, marker, to->str()); !placed) {
        return placed.error();
    }
    return report;
}

}  // namespace platform
