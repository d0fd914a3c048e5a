/*
 * Holds the state behind choosing a skin: the resolved folders, the view of the open folder and
 * the skin last chosen. start() comes first, since it fills in the folders the other methods work
 * from. Opening a folder turns one listing into its bitmaps, their check and a sequence of
 * pictures to try as the face, and applying hands such a listing to SkinApply. Errors of listing,
 * unpacking and applying go back to the caller as results.
 */
#include "setup/chooser.h"

#include <utility>

#include "platform/apply/skin_apply.h"
#include "platform/archive/staging.h"
#include "platform/archive/zip_extractor.h"
#include "platform/text/casefold.h"

namespace setup {

namespace {

// `name` in a folder the model made full (a listing's): it always parses.
std::string inFullFolder(const std::string& folder, std::string_view name) {
    // The folder serves as its own current folder, since a full path needs no other. Should it not
    // parse after all, it is returned without the name added.
    const auto at = platform::parseWinPath(folder, folder);
    return at ? at->join(name).str() : folder;
}

// A listing's bitmaps, as listBitmaps() lists them.
BitmapListing bitmapsOf(const platform::FolderListing& listed) {
    BitmapListing out{listed.folder.str(), {}};
    for (const std::string& name : listed.files) {
        if (platform::matchesPattern(name, kBitmapPattern)) out.names.push_back(name);
    }
    return out;
}

}  // namespace

// The look folders must be set before the recovery, which is given their paths. They keep their
// earlier values when the skins folder has no full path.
const Folders& Chooser::start() {
    const std::string programDir = system_.programDir();
    folders_ = resolveFolders(programDir, readSettings(system_, programDir));
    if (const auto home = system_.fullPath(folders_.skins)) {
        previousLook_ = home->join(kPreviousLook).str();
        originalLook_ = home->join(kOriginalLook).str();
    }
    // An apply killed half-way is finished or undone before anything lists
    // the bitmap folder or shows its face. Should that fail, the next apply
    // tries again under its lock and reports it.
    if (bitmapFolderKnown())
        platform::ignoreFailure(platform::apply::SkinApply(system_).recover(
            folders_.bitmaps, platform::apply::LookFolders{previousLook_, originalLook_}));
    return folders_;
}

platform::Result<BitmapListing> Chooser::listBitmaps(std::string_view folder) const {
    auto full = system_.fullPath(folder);
    if (!full) return full.error();
    auto names = system_.files(full->str(), kBitmapPattern);
    if (!names) return names.error();
    return BitmapListing{full->str(), std::move(*names)};
}

// Hands out the ready paths first, then lists the folders one at a time, and only when asked. A
// folder that cannot be listed or holds no bitmap is skipped. The path returned is only a
// candidate: the folder has some bitmap, but whether one is named kFaceName is not checked here.
std::optional<std::string> FaceCandidates::next() {
    if (face_ < faces_.size()) return faces_[face_++];
    while (folder_ < folders_.size()) {
        // The position moves on before the listing's result is known, so a failing folder is not
        // tried again by the next call.
        auto listed = lister_(folders_[folder_++]);
        if (listed && !listed->names.empty()) return inFullFolder(listed->folder, kFaceName);
    }
    return std::nullopt;
}

FolderView Chooser::openFolder(const platform::FolderListing& listed) {
    view_.listed = true;
    // Set before the check and the face, which are both worked out from it.
    view_.listing = bitmapsOf(listed);
    view_.check = checkListing(view_.listing);
    std::vector<std::string> faces;
    if (auto face = faceFor(view_.listing)) faces.push_back(std::move(*face));
    // The empty lister is never called: next() uses it only for folders, and none are given.
    view_.faces = FaceCandidates(std::move(faces), {}, {});
    return view_;
}

FolderView Chooser::startView(const std::vector<std::string>& passed,
                              const platform::FolderListing& listed) {
    // With nothing passed, the view stays as it was and `listed` is not used.
    if (passed.empty()) return view_;
    if (const auto skins = system_.fullPath(folders_.skins);
        skins && platform::sameName(skins->str(), listed.folder.str())) {
        skinsLeftovers_ = platform::stagingNames(listed);
    }
    openFolder(listed);
    std::vector<std::string> faces;
    if (auto face = simulatorFace()) faces.push_back(std::move(*face));
    // A copy, so that opening another folder later does not change what the lister answers. The
    // lister also keeps `this`, so this Chooser must outlive the candidates and their copies.
    const BitmapListing opened = view_.listing;
    auto lister = [this, opened](const std::string& folder) {
        return folder == opened.folder ? platform::Result<BitmapListing>(opened)
                                       : listBitmaps(folder);
    };
    // Replaces the faces openFolder() has just set. The simulator's face comes first, then the
    // passed folders from last to first: A, B, C are tried as C, B, A.
    view_.faces = FaceCandidates(std::move(faces), {passed.rbegin(), passed.rend()}, lister);
    return view_;
}

SkinCheck Chooser::checkListing(const BitmapListing& listing) const {
    return checkSkin(system_, listing.folder, listing.names, folders_.bitmaps);
}

std::optional<std::string> Chooser::simulatorFace() const {
    if (folders_.bitmaps.empty()) return std::nullopt;
    const auto folder = system_.fullPath(folders_.bitmaps);
    if (!folder) return std::nullopt;
    return folder->join(kFaceName).str();
}

// A folder without bitmaps shows the simulator's own face, and has none when the bitmap folder is
// unset or has no full path.
std::optional<std::string> Chooser::faceFor(const BitmapListing& listing) const {
    if (listing.names.empty()) return simulatorFace();
    return inFullFolder(listing.folder, kFaceName);
}

// Asks with the same folder and marker that unpackSkinPack() unpacks with. Change them together,
// or a finished unpacking would not be recognised here.
bool Chooser::skinPackDue() const {
    return !platform::ZipExtractor(system_).unpackedWhole(folders_.skins, std::string(kPackMarker));
}

platform::Result<void> Chooser::unpackSkinPack(platform::Progress* progress) const {
    // A look a killed unpacking was filling goes first, or it would stay half.
    removeArchiveLeftovers();
    // Takes the place of a null `progress`, because run() needs an object to report to.
    platform::Progress none;
    auto unpacked = platform::ZipExtractor(system_).run(
        {std::string(kSkinPack), folders_.skins, std::string(kPackMarker)},
        progress != nullptr ? *progress : none);
    if (!unpacked) return unpacked.error();
    return {};
}

platform::Result<void> Chooser::applySkin(const BitmapListing& listing,
                                          platform::Progress* progress, KeepLooks keep) {
    // Comes before chosenSkin_ is set, so a call refused here leaves the earlier choice in place.
    if (!bitmapFolderKnown()) {
        return platform::Error{
            platform::ErrorKind::NotConfigured,
            {},
            QT_TRANSLATE_NOOP("platform::Reason", "the simulator's bitmap folder is not known")};
    }
    // Remembered even when the copy fails. Never the skins folder: adding an
    // archive after a failed OK would unpack into the chosen skin.
    chosenSkin_ = listing.folder;
    platform::Progress none;
    return platform::apply::SkinApply(system_).run(
        {listing.folder, listing.names, folders_.bitmaps,
         keep == KeepLooks::Yes ? platform::apply::LookFolders{previousLook_, originalLook_}
                                : platform::apply::LookFolders{}},
        progress != nullptr ? *progress : none);
}

// False can also mean that the base folder is not known or the system does not say what runs.
bool Chooser::simulatorRunning() const {
    return !folders_.base.empty() && !system_.programsRunningIn(folders_.base).empty();
}

// Lists the folder afresh. If that fails, nothing is applied and the remembered skin stays as it
// was.
platform::Result<void> Chooser::applySkin(std::string_view folder) {
    auto listing = listBitmaps(folder);
    if (!listing) return listing.error();
    return applySkin(*listing);
}

}  // namespace setup
