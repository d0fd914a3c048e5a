// Adding skins from ZIP archives: the job is platform's (ArchiveAdd); the
// model says which skins an unpacked archive holds and what they are named.
#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/archive/archive_add.h"
#include "platform/archive/staging.h"
#include "platform/bitmap/bmp.h"
#include "platform/text/casefold.h"
#include "setup/chooser.h"

namespace setup {
namespace {

using platform::Error;
using platform::ErrorKind;
using platform::ResolvedPath;
using platform::Result;

// A skin found in the unpacked archive: its folders below the archive's root
// (none for the root itself) and the bitmaps it lists.
struct FoundSkin {
    std::vector<std::string> parts;
    ResolvedPath folder;
    std::vector<std::string> bitmaps;
};

// Every folder holding bitmaps, the root first, then depth first in name
// order. Hidden folders and files (a Mac's "__MACOSX/._x.bmp" among them) do
// not count, as the chooser never shows them.
Result<void> findSkins(const platform::System& system, const ResolvedPath& folder,
                       std::vector<std::string>& parts, std::vector<FoundSkin>& found) {
    // An archive's names come from the system that made it: a leading dot
    // hid them there (".git", a Mac's "._x.bmp"), whatever this one shows.
    const auto dotted = [](const std::string& name) { return name.starts_with('.'); };
    auto bitmaps = system.files(folder, kBitmapPattern);
    if (!bitmaps) return bitmaps.error();
    std::erase_if(*bitmaps, dotted);
    if (!bitmaps->empty()) found.push_back({parts, folder, std::move(*bitmaps)});
    auto subfolders = system.subfolders(folder);
    if (!subfolders) return subfolders.error();
    for (const std::string& sub : *subfolders) {
        if (dotted(sub)) continue;
        parts.push_back(sub);
        auto deeper = findSkins(system, folder.child(sub), parts, found);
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
    auto file = system.openInput(skin.folder, *face, SIZE_MAX);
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
std::string skinName(const FoundSkin& skin, const platform::WinPath& archive) {
    std::string name = skin.parts.empty() ? archive.leaf() : skin.parts.back();
    if (skin.parts.empty()) {
        const std::size_t dot = name.find_last_of('.');
        if (dot != std::string::npos && dot > 0) name.resize(dot);
    }
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name.empty() ? "skin" : name;
}

// The skins an unpacked archive holds, each named, or why it is refused.
Result<std::vector<platform::ArchiveSkin>> skinsIn(const platform::System& system,
                                                   const ResolvedPath& root,
                                                   const platform::WinPath& archive) {
    const std::string label = archive.str();
    std::vector<FoundSkin> found;
    std::vector<std::string> parts;
    if (auto listed = findSkins(system, root, parts, found); !listed) return listed.error();
    if (found.empty())
        return Error{ErrorKind::BadArchive, label,
                     QT_TRANSLATE_NOOP("platform::Reason", "it holds no bitmap (*.bmp)")};
    std::vector<platform::ArchiveSkin> skins;
    for (const FoundSkin& skin : found) {
        if (auto face = checkFace(system, skin, label); !face) return face.error();
        skins.push_back({skin.parts, skinName(skin, archive)});
    }
    return skins;
}

}  // namespace

void Chooser::removeArchiveLeftovers() const {
    std::call_once(*swept_, [this] {
        const auto skins = system_.resolve(folders_.skins);
        if (!skins) return;
        if (skinsLeftovers_) return platform::removeStaleStaging(skins->host, *skinsLeftovers_);
        if (auto listed = system_.list(*skins))
            platform::removeStaleStaging(skins->host, platform::stagingNames(*listed));
    });
}

Result<std::vector<std::string>> Chooser::addSkinArchive(std::string_view archive) const {
    auto added = addSkinArchives({std::string(archive)});
    if (!added) return added.error();
    if (!added->refused.empty()) return added->refused.front();
    return std::move(added->skins);
}

Result<AddedArchives> Chooser::addSkinArchives(const std::vector<std::string>& archives,
                                               platform::Progress* progress) const {
    // The looks' names and the pack's marker are ours whether or not they
    // are there: an archive's skin under them would stand in for the
    // simulator's own bitmaps, be overwritten by the next apply, or say the
    // pack was unpacked.
    const platform::ArchiveAddInputs inputs{
        archives,
        folders_.skins,
        {std::string(kPreviousLook), std::string(kOriginalLook), std::string(kPackMarker)},
        [this](const ResolvedPath& root, const platform::WinPath& archive) {
            return skinsIn(system_, root, archive);
        }};
    platform::Progress none;
    auto added = platform::ArchiveAdd(system_).run(inputs, progress != nullptr ? *progress : none);
    if (!added) return added.error();
    return AddedArchives{std::move(added->skins), std::move(added->refused)};
}

}  // namespace setup
