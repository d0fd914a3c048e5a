// The skin chooser without its window: where the simulator's folders are,
// which face a folder shows, whether the skin pack is due, and applying a
// skin. It answers with values; the window shows them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/system.h"
#include "setup/folders.h"

namespace setup {

// The simulator's face picture, in its bitmap folder and in every skin.
inline constexpr std::string_view kFaceName = "ti59-6.bmp";
// What a skin is made of.
inline constexpr std::string_view kBitmapPattern = "*.bmp";

// A folder's bitmaps as they were listed: the names a skin applies.
struct BitmapListing {
    std::string folder;  // full Windows path
    std::vector<std::string> names;
};

class Chooser {
  public:
    explicit Chooser(const platform::System& system) : system_(system) {}

    // Reads skins.ini beside the program (once), works out the folders and
    // finishes or undoes an apply to the bitmap folder that was killed.
    const Folders& start();
    const Folders& folders() const { return folders_; }

    // The folder's bitmaps, hidden ones left out, sorted without regard to case.
    platform::Result<BitmapListing> listBitmaps(std::string_view folder) const;

    // The face a listed folder shows: its own when it holds bitmaps, else the
    // simulator's; none when the bitmap folder is unknown (it must not turn
    // into the root of the current drive).
    std::optional<std::string> faceFor(const BitmapListing& listing) const;
    std::optional<std::string> simulatorFace() const;

    // The pack is unpacked once: until the skins folder holds "quvex".
    bool skinPackDue() const;
    // Unpacks skins.zip from the current folder into the skins folder.
    platform::Result<void> unpackSkinPack() const;

    bool bitmapFolderKnown() const { return !folders_.bitmaps.empty(); }
    // Copies the listed bitmaps into the simulator's bitmap folder, all or
    // nothing; the listing's folder becomes the skins folder. Fails without
    // trying when the bitmap folder is unknown.
    platform::Result<void> applySkin(const BitmapListing& listing);
    // The same for the bitmaps a folder holds now.
    platform::Result<void> applySkin(std::string_view folder);

  private:
    const platform::System& system_;
    Folders folders_;
};

}  // namespace setup
