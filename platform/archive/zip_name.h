// How a ZIP entry's name becomes names below the extraction folder. Kept
// apart from the extractor so the rules can be read (and fuzzed) alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace platform {

struct EntryPath {
    std::vector<std::string> names;  // folders, then the entry's own name
    bool endsWithSeparator = false;  // "dir/" or "dir\": names a folder
};

// Header bytes of a name without the UTF-8 flag: kept when they are valid
// UTF-8 (what zip tools on Unix write), else read as CP437 as ZIP defines.
std::string entryNameToUtf8(std::string_view raw);

// Splits on "/" and "\", dropping empty and "." parts. Refused
// (BadFileName, path = the name): an empty name, an absolute name, a drive
// letter, a ".." part, and any part Windows could not hold (<>:"|?*,
// control characters, device names such as CON or LPT1, a trailing dot or
// space, which Windows would silently drop).
Result<EntryPath> parseEntryName(std::string_view utf8Name);

}  // namespace platform
