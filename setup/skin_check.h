// What OK would do to the simulator's bitmaps, found before it is pressed:
// every bitmap of a skin is checked as the simulator would load it, and
// compared with the one of the same name it would replace.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/system.h"

namespace setup {

// What the simulator lays out by: a bitmap's size and the kind of its pixels.
struct BitmapShape {
    int width = 0, height = 0, bits = 0;
    bool paletted = false;
    bool operator==(const BitmapShape&) const = default;
};

// Does not decode as a Windows bitmap (or cannot be read): OK is refused.
struct BrokenBitmap {
    std::string name;
    std::string reason;
};

// Decodes, but its size or kind is not that of the bitmap it replaces.
struct DifferentBitmap {
    std::string name;
    BitmapShape skin, current;
};

struct SkinCheck {
    std::vector<BrokenBitmap> broken;      // in the listing's order
    std::vector<DifferentBitmap> differs;  // in the listing's order
    std::vector<std::string> keeps;        // the bitmap folder's, missing from the skin
    std::vector<std::string> adds;         // the skin's, missing from the bitmap folder
    std::size_t replaces = 0;              // names both hold
    // False when the bitmap folder could not be listed: nothing was compared.
    bool compared = false;

    bool applies() const { return broken.empty(); }
};

// Checks the bitmaps `names` of `folder` (full Windows path) against the
// bitmap folder (names compare without regard to case). Uncompressed files
// are checked from their headers and size; compressed ones are read whole.
// A bitmap of the bitmap folder that is broken itself is replaced without a
// word about its shape. No names, no check (the bitmap folder is not read).
SkinCheck checkSkin(const platform::System& system, std::string_view folder,
                    const std::vector<std::string>& names, std::string_view bitmapFolder);

// The shape of one bitmap file, or why it is broken.
platform::Result<BitmapShape> checkBitmap(const platform::System& system, std::string_view file);

}  // namespace setup
