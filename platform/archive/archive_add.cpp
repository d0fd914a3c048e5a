// The archives' skins reach the skins folder only from our own staging
// folder, so everything below it is worked on by host path.
#include "platform/archive/archive_add.h"

#include <set>
#include <system_error>
#include <utility>

#include "platform/archive/staging.h"
#include "platform/archive/unzip.h"
#include "platform/base/faults.h"
#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The archive's root inside the staging folder: a folder of its own, so that
// bitmaps at the root can be moved into place like any other skin.
constexpr const char* kUnpacked = "archive";
// Past this many variants of one name something else is wrong.
constexpr int kMaxVariants = 1000;

std::string variant(const std::string& name, int n) {
    return n == 1 ? name : name + " (" + std::to_string(n) + ")";
}

// Names for the skins, in order: each its own or the first free variant,
// free in the skins folder and among the names given before it, in any case.
std::vector<std::string> freeNames(const fs::path& skins, const std::vector<ArchiveSkin>& found,
                                   const std::vector<std::string>& reserved) {
    std::vector<std::string> names;
    std::set<std::string> given;
    for (const std::string& ours : reserved) given.insert(foldName(ours));
    for (const ArchiveSkin& skin : found) {
        for (int n = 1;; ++n) {
            std::string name = variant(skin.name, n);
            const bool taken = n < kMaxVariants && (given.contains(foldName(name)) ||
                                                    host::findEntry(skins, name).has_value());
            if (taken) continue;
            given.insert(foldName(name));
            names.push_back(std::move(name));
            break;
        }
    }
    return names;
}

// Moves a skin into the skins folder under its name; when another took the
// name since, under the next variant that is free.
Result<std::string> moveSkin(const StagingFolder& staging, const ArchiveSkin& skin,
                             const std::string& name) {
    std::string from = kUnpacked;
    for (const std::string& part : skin.parts) from += "/" + part;
    for (int n = 1; n <= kMaxVariants; ++n) {
        std::string target = variant(name, n);
        auto moved = staging.moveIntoPlace(from, target);
        if (moved) return target;
        if (moved.error().kind != ErrorKind::AlreadyExists) return moved.error();
    }
    return Error{ErrorKind::AlreadyExists, name,
                 QT_TRANSLATE_NOOP("platform::Reason", "every variant of the name is taken")};
}

// Refuses an archive the extractor skipped any entry of: a skin is added
// whole or not at all.
Result<void> checkUnpacked(const ExtractReport& report, const std::string& archive) {
    if (report.skipped.empty()) return {};
    const Error& first = report.skipped.front();
    std::string reason = first.reason;
    if (!first.path.empty() && first.path != archive) reason = first.path + ": " + reason;
    return Error{first.kind, archive, reason};
}

// One archive unpacked into a hidden folder of its own and checked: its
// skins are ready to move into place.
struct Unpacked {
    std::string label;  // the archive, as errors name it
    StagingFolder staging;
    std::vector<ArchiveSkin> found;
};

Result<Unpacked> unpackChecked(const System& system, const std::string& archive,
                               const ResolvedPath& skins, const ArchiveAddInputs& inputs,
                               Progress& progress) {
    const auto from = system.resolve(archive);
    if (!from) return from.error();
    std::string label = from->str();
    auto staging = StagingFolder::make(skins);
    if (!staging) return staging.error();
    const ResolvedPath root{skins.win.join(staging->name()).join(kUnpacked),
                            host::pathIn(staging->path(), kUnpacked)};
    auto unpacked = unzip({from->host, root.host, label, root.str()}, progress);
    if (!unpacked) return Error{unpacked.error().kind, label, unpacked.error().reason};
    if (auto whole = checkUnpacked(*unpacked, label); !whole) return whole.error();
    auto found = inputs.skinsIn(root, from->win);
    if (!found) return found.error();
    return Unpacked{std::move(label), std::move(*staging), std::move(*found)};
}

// The skins of one archive into place, deepest first: a skin inside another
// leaves before its parent moves. Answers their full Windows paths.
Result<std::vector<std::string>> moveSkins(const ResolvedPath& skins, const Unpacked& archive,
                                           const std::vector<std::string>& reserved) {
    const std::vector<std::string> names = freeNames(skins.host, archive.found, reserved);
    std::vector<std::string> added(archive.found.size());
    for (std::size_t i = archive.found.size(); i-- > 0;) {
        auto target = moveSkin(archive.staging, archive.found[i], names[i]);
        if (!target) {
            const Error& e = target.error();
            return Error{e.kind, archive.label, e.path + ": " + e.reason};
        }
        added[i] = skins.win.join(*target).str();
        faults::step(faults::Step::Moved);
    }
    return added;
}

// What the archives weigh together, for the progress bar: the extractor
// counts the bytes it reads of each.
std::uint64_t totalBytes(const System& system, const std::vector<std::string>& archives) {
    std::uint64_t total = 0;
    for (const std::string& archive : archives) {
        std::error_code ec;
        if (const auto at = system.resolve(archive)) {
            const auto size = fs::file_size(at->host, ec);
            if (!ec) total += size;
        }
    }
    return total;
}

Error cancelled(const std::string& skins) {
    return Error{ErrorKind::Cancelled, skins,
                 QT_TRANSLATE_NOOP("platform::Reason", "adding the skins was cancelled")};
}

// A skins folder made for nothing goes again; only an empty one goes.
struct Unmake {
    const fs::path* folder;
    ~Unmake() {
        std::error_code ignored;
        if (folder != nullptr) fs::remove(*folder, ignored);
    }
};

}  // namespace

Result<ArchivesAdded> ArchiveAdd::run(const ArchiveAddInputs& inputs, Progress& progress) const {
    const auto skins = system_.resolve(inputs.skins);
    if (!skins) return skins.error();
    std::error_code ec;
    const bool made = fs::create_directories(skins->host, ec);
    if (ec) return errorFromErrno(ec.value(), skins->str());
    Unmake unmake{made ? &skins->host : nullptr};

    progress.setTotals(0, totalBytes(system_, inputs.archives));
    ArchivesAdded result;
    std::vector<Unpacked> ready;
    for (const std::string& archive : inputs.archives) {
        auto unpacked = unpackChecked(system_, archive, *skins, inputs, progress);
        if (stopRequested(&progress)) return cancelled(skins->str());
        if (!unpacked) {
            result.refused.push_back(std::move(unpacked.error()));
        } else {
            ready.push_back(std::move(*unpacked));
        }
        faults::step(faults::Step::Unpacked);
    }
    if (ready.empty()) return result;
    // One sync for every archive: their hidden folders share the file system.
    if (auto synced = ready.front().staging.syncToMedium(); !synced) return synced.error();
    // From the first move on, the job finishes: a cancel would leave some
    // skins in place and not others.
    if (!progress.passCommitPoint()) return cancelled(skins->str());
    unmake.folder = nullptr;
    for (const Unpacked& archive : ready) {
        auto moved = moveSkins(*skins, archive, inputs.reserved);
        if (!moved) {
            result.refused.push_back(std::move(moved.error()));
            continue;
        }
        result.skins.insert(result.skins.end(), moved->begin(), moved->end());
    }
    if (auto synced = ready.front().staging.syncMoves(); !synced) return synced.error();
    return result;
}

}  // namespace platform
