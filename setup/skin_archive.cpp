// Adding skins from a ZIP archive: unpacked whole into a hidden folder of the
// skins folder, checked there, then each skin moved into place.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/archive/staging.h"
#include "platform/archive/zip_extractor.h"
#include "platform/base/faults.h"
#include "platform/bitmap/bmp.h"
#include "platform/text/casefold.h"
#include "setup/chooser.h"

namespace setup {
namespace {

using platform::Error;
using platform::ErrorKind;
using platform::Progress;
using platform::Result;

// The archive's root inside the staging folder: a folder of its own, so that
// bitmaps at the root can be moved into place like any other skin.
constexpr const char* kUnpacked = "archive";
// Past this many variants of one name something else is wrong.
constexpr int kMaxVariants = 1000;

std::string join(const std::string& folder, const std::string& name) {
    return folder.ends_with('\\') ? folder + name : folder + "\\" + name;
}

// A skin found in the unpacked archive: its folders below the archive's root
// (none for the root itself) and the bitmaps it lists.
struct FoundSkin {
    std::vector<std::string> parts;
    std::string folder;  // full Windows path, inside the staging folder
    std::vector<std::string> bitmaps;
};

// Every folder holding bitmaps, the root first, then depth first in name
// order. Hidden folders and files (a Mac's "__MACOSX/._x.bmp" among them) do
// not count, as the chooser never shows them.
Result<void> findSkins(const platform::System& system, const std::string& folder,
                       std::vector<std::string>& parts, std::vector<FoundSkin>& found) {
    auto bitmaps = system.files(folder, kBitmapPattern);
    if (!bitmaps) return bitmaps.error();
    if (!bitmaps->empty()) found.push_back({parts, folder, std::move(*bitmaps)});
    auto subfolders = system.subfolders(folder);
    if (!subfolders) return subfolders.error();
    for (const std::string& sub : *subfolders) {
        parts.push_back(sub);
        auto deeper = findSkins(system, join(folder, sub), parts, found);
        parts.pop_back();
        if (!deeper) return deeper;
    }
    return {};
}

// A face that is there must be a bitmap the preview can decode; the headers
// are checked by the one parser the decoder trusts.
Result<void> checkFace(const platform::System& system, const FoundSkin& skin,
                       const std::string& archive) {
    const auto face =
        std::find_if(skin.bitmaps.begin(), skin.bitmaps.end(),
                     [](const std::string& n) { return platform::sameName(n, kFaceName); });
    if (face == skin.bitmaps.end()) return {};
    std::string named;
    for (const std::string& part : skin.parts) named += part + "\\";
    named += *face;
    auto file = system.openInput(join(skin.folder, *face), SIZE_MAX);
    if (!file) return Error{ErrorKind::BadArchive, archive, named + " cannot be read"};
    std::array<std::uint8_t, platform::kBmpHeadBytes> head{};
    const std::size_t size = std::min<std::uint64_t>(file->size(), head.size());
    auto read = file->readAt(0, std::span(head.data(), size));
    if (!read) return Error{ErrorKind::BadArchive, archive, named + " cannot be read"};
    auto info =
        platform::inspectBmp(std::span<const std::uint8_t>(head.data(), size), file->size());
    if (!info) {
        return Error{ErrorKind::BadArchive, archive,
                     named + " is not a bitmap: " + info.error().reason};
    }
    return {};
}

// The name a skin takes: its folder's, or the archive's without ".zip" for
// bitmaps at the root, less the trailing dots and spaces Windows drops.
std::string skinName(const FoundSkin& skin, const std::string& archive) {
    std::string name =
        skin.parts.empty() ? archive.substr(archive.find_last_of('\\') + 1) : skin.parts.back();
    if (skin.parts.empty()) {
        const std::size_t dot = name.find_last_of('.');
        if (dot != std::string::npos && dot > 0) name.resize(dot);
    }
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name.empty() ? "skin" : name;
}

// Names for the skins, in order: each its own or the first free variant,
// "blue (2)", "blue (3)"..., free in the skins folder and among the names
// given before it, in any case. The looks' names and the pack's marker are
// ours whether or not they are there: an archive's skin under them would
// stand in for the simulator's own bitmaps, be overwritten by the next
// apply, or say the pack was unpacked.
std::vector<std::string> freeNames(const platform::System& system, const std::string& skins,
                                   const std::vector<FoundSkin>& found, const std::string& label) {
    std::vector<std::string> names;
    std::set<std::string> given;
    for (const std::string_view ours : {kPreviousLook, kOriginalLook, kPackMarker}) {
        given.insert(platform::foldName(ours));
    }
    for (const FoundSkin& skin : found) {
        const std::string base = skinName(skin, label);
        for (int n = 1;; ++n) {
            std::string name = n == 1 ? base : base + " (" + std::to_string(n) + ")";
            const auto there = system.resolve(join(skins, name));
            std::error_code ec;
            const bool taken = n < kMaxVariants &&
                               (given.contains(platform::foldName(name)) ||
                                (there && std::filesystem::symlink_status(there->host, ec).type() !=
                                              std::filesystem::file_type::not_found));
            if (taken) continue;
            given.insert(platform::foldName(name));
            names.push_back(std::move(name));
            break;
        }
    }
    return names;
}

// Moves a skin into the skins folder under its name; when another took the
// name since, under the next variant that is free. The move itself never
// replaces anything.
Result<std::string> moveSkin(const platform::StagingFolder& staging, const FoundSkin& skin,
                             const std::string& name) {
    std::string from = kUnpacked;
    for (const std::string& part : skin.parts) from += "/" + part;
    for (int n = 1; n <= kMaxVariants; ++n) {
        std::string target = n == 1 ? name : name + " (" + std::to_string(n) + ")";
        auto moved = staging.moveIntoPlace(from, target);
        if (moved) return target;
        if (moved.error().kind != ErrorKind::AlreadyExists) return moved.error();
    }
    return Error{ErrorKind::AlreadyExists, name,
                 QT_TRANSLATE_NOOP("platform::Reason", "every variant of the name is taken")};
}

// Refuses an archive the extractor skipped any entry of: a skin is added
// whole or not at all.
Result<void> checkUnpacked(const platform::ExtractReport& report, const std::string& archive) {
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
    platform::StagingFolder staging;
    std::vector<FoundSkin> found;
};

Result<Unpacked> unpackChecked(const platform::System& system, std::string_view archive,
                               const platform::ResolvedPath& skins, Progress* progress) {
    const auto from = system.resolve(archive);
    if (!from) return from.error();
    std::string label = from->str();
    auto staging = platform::StagingFolder::make(skins.host, skins.str());
    if (!staging) return staging.error();
    const std::string root = join(join(skins.str(), staging->name()), kUnpacked);
    auto unpacked = platform::ZipExtractor(system).unpack(label, root, progress);
    if (!unpacked) return Error{unpacked.error().kind, label, unpacked.error().reason};
    if (auto whole = checkUnpacked(*unpacked, label); !whole) return whole.error();

    std::vector<FoundSkin> found;
    std::vector<std::string> parts;
    if (auto listed = findSkins(system, root, parts, found); !listed) return listed.error();
    if (found.empty())
        return Error{ErrorKind::BadArchive, label,
                     QT_TRANSLATE_NOOP("platform::Reason", "it holds no bitmap (*.bmp)")};
    for (const FoundSkin& skin : found) {
        if (auto face = checkFace(system, skin, label); !face) return face.error();
    }
    return Unpacked{std::move(label), std::move(*staging), std::move(found)};
}

// The skins of one archive into place, deepest first: a skin inside another
// leaves before its parent moves. Answers their full Windows paths.
Result<std::vector<std::string>> moveSkins(const platform::System& system, const std::string& skins,
                                           const Unpacked& archive) {
    const std::vector<std::string> names = freeNames(system, skins, archive.found, archive.label);
    std::vector<std::string> added(archive.found.size());
    for (std::size_t i = archive.found.size(); i-- > 0;) {
        auto target = moveSkin(archive.staging, archive.found[i], names[i]);
        if (!target) {
            const Error& e = target.error();
            return Error{e.kind, archive.label, e.path + ": " + e.reason};
        }
        added[i] = join(skins, *target);
        platform::faults::step(platform::faults::Step::Moved);
    }
    return added;
}

// What the archives weigh together, for the progress bar: the extractor
// counts the bytes it reads of each.
std::uint64_t totalBytes(const platform::System& system, const std::vector<std::string>& archives) {
    std::uint64_t total = 0;
    for (const std::string& archive : archives) {
        std::error_code ec;
        if (const auto at = system.resolve(archive)) {
            const auto size = std::filesystem::file_size(at->host, ec);
            if (!ec) total += size;
        }
    }
    return total;
}

Error cancelled(const std::string& skins) {
    return Error{ErrorKind::Cancelled, skins,
                 QT_TRANSLATE_NOOP("platform::Reason", "adding the skins was cancelled")};
}

}  // namespace

void Chooser::removeArchiveLeftovers() const {
    if (auto skins = system_.toHost(folders_.skins)) platform::removeStaleStaging(*skins);
}

Result<std::vector<std::string>> Chooser::addSkinArchive(std::string_view archive) const {
    auto added = addSkinArchives({std::string(archive)});
    if (!added) return added.error();
    if (!added->refused.empty()) return added->refused.front();
    return std::move(added->skins);
}

Result<AddedArchives> Chooser::addSkinArchives(const std::vector<std::string>& archives,
                                               Progress* progress) const {
    const auto skins = system_.resolve(folders_.skins);
    if (!skins) return skins.error();
    std::error_code ec;
    const bool made = std::filesystem::create_directories(skins->host, ec);
    if (ec) return platform::errorFromErrno(ec.value(), skins->str());
    // A skins folder made for nothing goes again; only an empty one goes.
    struct Unmake {
        const std::filesystem::path* folder;
        ~Unmake() {
            std::error_code ignored;
            if (folder != nullptr) std::filesystem::remove(*folder, ignored);
        }
    } unmake{made ? &skins->host : nullptr};

    if (progress != nullptr) progress->setTotals(0, totalBytes(system_, archives));
    AddedArchives result;
    std::vector<Unpacked> ready;
    for (const std::string& archive : archives) {
        auto unpacked = unpackChecked(system_, archive, *skins, progress);
        if (platform::stopRequested(progress)) return cancelled(skins->str());
        if (!unpacked) {
            result.refused.push_back(std::move(unpacked.error()));
        } else {
            ready.push_back(std::move(*unpacked));
        }
        platform::faults::step(platform::faults::Step::Unpacked);
    }
    if (ready.empty()) return result;
    // One sync for every archive: their hidden folders share the file system.
    if (auto synced = ready.front().staging.syncToMedium(); !synced) return synced.error();
    // From the first move on, the job finishes: a cancel would leave some
    // skins in place and not others.
    if (progress != nullptr && !progress->passCommitPoint()) return cancelled(skins->str());
    unmake.folder = nullptr;
    for (const Unpacked& archive : ready) {
        auto moved = moveSkins(system_, skins->str(), archive);
        if (!moved) {
            result.refused.push_back(std::move(moved.error()));
            continue;
        }
        result.skins.insert(result.skins.end(), moved->begin(), moved->end());
    }
    if (auto synced = ready.front().staging.syncMoves(); !synced) return synced.error();
    return result;
}

}  // namespace setup
