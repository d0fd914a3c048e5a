// A pack unpacked whole or not at all. The pack is unpacked into a hidden
// StagingFolder; then each look is filled in place (StagingFolder::
// fillInPlace): a folder of its name holds our filling mark until its last
// file is in, so a folder found with that mark is ours and unfinished, and
// the next run removes it with the staging folder before it starts over.
#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive/staging.h"
#include "platform/archive/zip_extractor.h"
#include "platform/host/hostio.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Everything unpacked on the medium before anything is moved.
int makeDurable(const fs::path& staged) {
    int err = host::syncFileSystem(staged);
    if (err == 0) err = host::syncFolder(staged);
    return err;
}

// Folders and files at the top of the staging folder, in name order.
std::vector<std::pair<std::string, bool>> topEntries(const fs::path& staged) {
    std::vector<std::pair<std::string, bool>> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(staged, ec)) {
        found.emplace_back(host::textOf(e.path().filename()),
                           e.is_directory(ec) && !e.is_symlink(ec));
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Each entry into place, `marker` last and only once the others are; an
// entry already in the destination (in any case) stays as it is. Each look
// is filled in place under the filling mark, which a kill leaves in it.
Result<void> placeAll(const StagingFolder& staging, const fs::path& dest, const std::string& win,
                      const std::string& marker) {
    const auto top = topEntries(staging.path());
    bool hasMarker = false;
    std::vector<StagingFolder::Move> looks;
    for (const auto& [name, folder] : top) {
        if (name == marker) hasMarker = true;
        if (name == marker || host::findEntry(dest, name)) continue;
        if (folder) {
            looks.emplace_back(name, name);
        } else if (const int err = host::renameFile(host::pathIn(staging.path(), name),
                                                    host::pathIn(dest, name));
                   err != 0) {
            return errorFromErrno(err, win);
        }
    }
    if (auto placed = staging.fillInPlace(looks); !placed) return placed.error();
    if (auto synced = staging.syncMoves(); !synced) return synced.error();
    if (!hasMarker) return {};
    if (auto placed = staging.fillInPlace(marker, marker); !placed) return placed.error();
    return staging.syncMoves();
}

}  // namespace

bool ZipExtractor::unpackedWhole(const std::string& destination, const std::string& marker) const {
    const auto to = system_.resolve(destination);
    if (!to) return false;
    const auto found = host::findEntry(to->host, marker);
    if (!found) return false;
    host::FileInfo info;
    const fs::path dir = host::pathIn(to->host, *found);
    return host::statusOf(dir, host::Links::Follow, info) == 0 && info.kind == host::Kind::Folder &&
           !beingFilled(dir);
}

Result<ExtractReport> ZipExtractor::run(const PackInputs& inputs, Progress& progress) const {
    const auto from = system_.resolve(inputs.archive);
    if (!from) return from.error();
    const auto to = system_.resolve(inputs.destination);
    if (!to) return to.error();
    // No pack, nothing made: not even the skins folder.
    host::FileInfo info;
    if (const host::Status err = host::statusOf(from->host, host::Links::Follow, info)) {
        return host::notFoundOrErrno(err, from->host, from->str());
    }
    std::error_code ec;
    fs::create_directories(to->host, ec);
    if (ec) return errorFromErrno(ec.value(), to->str());
    auto staging = StagingFolder::make(*to);
    if (!staging) return staging.error();
    auto report = unzip({from->host, staging->path(), from->str(), to->str()}, progress);
    if (!report) return report.error();
    if (const int err = makeDurable(staging->path()); err != 0) {
        return errorFromErrno(err, to->str());
    }
    // From here on the unpacking finishes: a cancel would leave looks in
    // place without the marker, for the next start to keep as they are.
    if (!progress.passCommitPoint()) {
        return Error{ErrorKind::Cancelled, from->str(),
                     QT_TRANSLATE_NOOP("platform::Reason", "the unpacking was cancelled")};
    }
    if (auto placed = placeAll(*staging, to->host, to->str(), inputs.marker); !placed) {
        return placed.error();
    }
    return report;
}

}  // namespace platform
