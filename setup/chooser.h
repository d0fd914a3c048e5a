// The skin chooser without its window: where the simulator's folders are,
// which face a folder shows, whether the skin pack is due, and applying a
// skin. It answers with values; the window shows them.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/progress.h"
#include "platform/base/result.h"
#include "platform/windows/system.h"
#include "setup/folders.h"
#include "setup/skin_check.h"

namespace setup {

// The simulator's face picture, in its bitmap folder and in every skin.
inline constexpr std::string_view kFaceName = "ti59-6.bmp";
// What a skin is made of.
inline constexpr std::string_view kBitmapPattern = "*.bmp";
// The skin pack, in the folder the chooser starts from, and the folder of it
// whose presence in the skins folder says it was unpacked.
inline constexpr std::string_view kSkinPack = "skins.zip";
inline constexpr std::string_view kPackMarker = "quvex";
// The looks an apply keeps in the skins folder: what it replaced, and every
// bitmap as it was before the first apply. Ordinary skin folders.
inline constexpr std::string_view kPreviousLook = "(previous look)";
inline constexpr std::string_view kOriginalLook = "(original look)";

// A folder's bitmaps as they were listed: the names a skin applies.
struct BitmapListing {
    std::string folder;  // full Windows path
    std::vector<std::string> names;
};

// The pictures the preview tries in turn, the first that loads being shown.
// Folders to take a face from are listed only when reached, so a face that
// loads at once costs no other folder a read.
class FaceCandidates {
  public:
    using Lister = std::function<platform::Result<BitmapListing>(const std::string&)>;
    FaceCandidates() = default;
    FaceCandidates(std::vector<std::string> faces, std::vector<std::string> folders, Lister lister)
        : faces_(std::move(faces)), folders_(std::move(folders)), lister_(std::move(lister)) {}

    std::optional<std::string> next();

  private:
    std::vector<std::string> faces_;    // tried first, in order
    std::vector<std::string> folders_;  // then their faces, in order, those with bitmaps
    Lister lister_;
    std::size_t face_ = 0, folder_ = 0;
};

// What the window shows for the folder open in the directory list.
struct FolderView {
    BitmapListing listing;  // the file list: the bitmaps OK applies
    FaceCandidates faces;   // the preview
    // False until a folder was listed: the file list keeps what it shows.
    bool listed = false;
    // What OK would do with the listing, as the files were when it was made.
    SkinCheck check;
    bool canApply() const { return !listing.names.empty(); }
};

// What adding archives came to.
struct AddedArchives {
    std::vector<std::string> skins;        // the new skins' full Windows paths, in order
    std::vector<platform::Error> refused;  // one per archive not added, naming it and why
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

    // The directory list opened a folder and listed it: its bitmaps become
    // what OK applies.
    FolderView openFolder(const platform::FolderListing& listed);
    // The same at start-up, when the lists passed through `passed` (oldest
    // first) and stopped at the last, `listed`: the preview shows the
    // simulator's face, else the face of the last folder passed that has
    // bitmaps (what showing each in turn would have left). When that is the
    // skins folder, its listing is also the one the sweep of leftovers takes.
    FolderView startView(const std::vector<std::string>& passed,
                         const platform::FolderListing& listed);
    const FolderView& view() const { return view_; }
    // The listing's bitmaps checked against the bitmap folder as they are now.
    SkinCheck checkListing(const BitmapListing& listing) const;

    // The face a listed folder shows: its own when it holds bitmaps, else the
    // simulator's; none when the bitmap folder is unknown (it must not turn
    // into the root of the current drive).
    std::optional<std::string> faceFor(const BitmapListing& listing) const;
    std::optional<std::string> simulatorFace() const;

    // The pack is unpacked once: until the skins folder holds "quvex".
    bool skinPackDue() const;
    // Unpacks skins.zip from the current folder into the skins folder whole
    // or not at all, "quvex" last; a look already there stays as it is.
    // Safe to call from a worker thread; `progress` may cancel it.
    platform::Result<void> unpackSkinPack(platform::Progress* progress = nullptr) const;

    // Adds the skins a ZIP archive (Windows path) holds to the skins folder
    // and answers their full Windows paths, in the archive's order. Every
    // folder of the archive that holds bitmaps is one skin, named after that
    // folder, however deep it lies; bitmaps at its root are one named after
    // the archive. A name taken in the skins folder (in any case) gets a free
    // variant, "blue (2)". An archive with no bitmap, a damaged entry, an
    // entry that would land outside, or a face that is no bitmap is refused
    // with an error naming the archive and the reason, and leaves nothing.
    // Unpacked into a hidden folder first, each skin is then moved into
    // place whole and on the medium before this returns. Touches no state
    // of the chooser, so it may run on any thread.
    platform::Result<std::vector<std::string>> addSkinArchive(std::string_view archive) const;
    // The same for several archives as one job: each is unpacked and checked
    // first, and only then are the skins of those not refused moved into
    // place, so `progress` can cancel (Cancelled) up to the first move and
    // the skins folder is left as it was; from that move on it finishes.
    // A refused archive does not stop the others.
    platform::Result<AddedArchives> addSkinArchives(const std::vector<std::string>& archives,
                                                    platform::Progress* progress = nullptr) const;
    // What a killed addSkinArchive or unpacking left in the skins folder
    // goes: once a run, whenever the window has time (it may be a large
    // tree), and first of all when the pack is unpacked. Later calls do
    // nothing.
    void removeArchiveLeftovers() const;

    bool bitmapFolderKnown() const { return !folders_.bitmaps.empty(); }
    // Copies the listed bitmaps into the simulator's bitmap folder, all or
    // nothing; the listing's folder becomes the chosen skin, and the folders
    // stay as worked out at start. Fails without trying (NotConfigured) when
    // the bitmap folder is unknown. The copy
    // touches nothing of the chooser once started, so it may run on a
    // worker thread; `progress` may cancel it up to its commit point.
    // Unless told not to, the same step keeps the look it replaces, and the
    // original look once, in the skins folder worked out at start; when it
    // cannot, nothing is written (LooksNotKept) and the caller may ask
    // whether to apply without them.
    enum class KeepLooks { Yes, No };
    platform::Result<void> applySkin(const BitmapListing& listing,
                                     platform::Progress* progress = nullptr,
                                     KeepLooks keep = KeepLooks::Yes);
    // Where the looks are kept (full Windows paths); empty when the skins
    // folder is unknown.
    const std::string& previousLook() const { return previousLook_; }
    const std::string& originalLook() const { return originalLook_; }
    // The same for the bitmaps a folder holds now.
    platform::Result<void> applySkin(std::string_view folder);
    // Whether the simulator runs now: a program started from inside its base
    // folder, this one left out. It may be asked from any thread.
    bool simulatorRunning() const;
    // The folder of the last skin OK was pressed for; empty before.
    const std::string& chosenSkin() const { return chosenSkin_; }

  private:
    const platform::System& system_;
    Folders folders_;
    std::string previousLook_, originalLook_;
    std::string chosenSkin_;
    FolderView view_;
    // The leftovers are swept once: the flag lives apart, so that the
    // chooser can still be moved.
    std::unique_ptr<std::once_flag> swept_ = std::make_unique<std::once_flag>();
    // Our staging folders in the skins folder, when the start listed it.
    std::optional<std::vector<std::string>> skinsLeftovers_;
};

}  // namespace setup
