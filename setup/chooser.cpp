#include "setup/chooser.h"

#include <utility>

#include "platform/archive.h"

namespace setup {

const Folders& Chooser::start() {
    const std::string programDir = system_.programDir();
    folders_ = resolveFolders(programDir, readSettings(system_, programDir));
    // An apply killed half-way is finished or undone before anything lists
    // the bitmap folder or shows its face. Should that fail, the next apply
    // tries again under its lock and reports it.
    if (bitmapFolderKnown()) platform::ignoreFailure(system_.recoverApply(folders_.bitmaps));
    return folders_;
}

platform::Result<BitmapListing> Chooser::listBitmaps(std::string_view folder) const {
    auto full = system_.fullPath(folder);
    if (!full) return full.error();
    auto names = system_.files(full->str(), kBitmapPattern);
    if (!names) return names.error();
    return BitmapListing{full->str(), std::move(*names)};
}

std::optional<std::string> Chooser::simulatorFace() const {
    if (folders_.bitmaps.empty()) return std::nullopt;
    return folders_.bitmaps + "\\" + std::string(kFaceName);
}

std::optional<std::string> Chooser::faceFor(const BitmapListing& listing) const {
    if (listing.names.empty()) return simulatorFace();
    return listing.folder + "\\" + std::string(kFaceName);
}

bool Chooser::skinPackDue() const {
    return !system_.folderExists(folders_.skins + "\\quvex");
}

platform::Result<void> Chooser::unpackSkinPack() const {
    platform::ZipExtractor zip(system_);
    auto unpacked = zip.UnPack("skins.zip", folders_.skins + "\\");
    if (!unpacked) return unpacked.error();
    return {};
}

platform::Result<void> Chooser::applySkin(const BitmapListing& listing) {
    if (!bitmapFolderKnown()) {
        return platform::Error{
            platform::ErrorKind::PathNotFound, {}, "the simulator's bitmap folder is not known"};
    }
    // The skin's folder is remembered even when the copy fails, as the
    // chosen folder.
    folders_.skins = listing.folder;
    return system_.copyFilesAllOrNothing(listing.folder, listing.names, folders_.bitmaps);
}

platform::Result<void> Chooser::applySkin(std::string_view folder) {
    auto listing = listBitmaps(folder);
    if (!listing) return listing.error();
    return applySkin(*listing);
}

}  // namespace setup
