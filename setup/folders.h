// Where the simulator keeps its files, worked out from the program's own
// folder and the skins.ini beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/windows/system.h"

namespace setup {

// The two values of skins.ini's [Directories] section; nullopt for a value
// that is missing or blank.
struct Settings {
    std::optional<std::string> bitmapFolder;  // key "quvex"
    std::optional<std::string> skinsFolder;   // key "skins"
};

struct Folders {
    // The simulator's base folder, the text the bitmap folder is named from
    // ("C:\quvex\"): its program runs from inside it. Empty when the bitmap
    // folder cannot be worked out.
    std::string base;
    // The simulator's bitmap folder; empty when it cannot be worked out.
    std::string bitmaps;
    // The skins folder.
    std::string skins;
    // Where the lists open at start-up: its drive is selected first, then
    // the folder itself.
    std::string listStart;
};

// Reads skins.ini in the program's folder; nullopt when it cannot be opened
// for reading (missing, a folder, unreadable), which takes the fallback.
std::optional<Settings> readSettings(const platform::System& system, const std::string& programDir);

// The folders for a program in programDir (a full Windows path). The folder
// above them is the programDir up to the first "quvex" (case-sensitive, even
// inside a longer name), else C:\quvex. Without settings the program's own
// folder is the skins folder, and the bitmap folder is "bmps" beside the
// first "skins" in programDir (unknown without one).
Folders resolveFolders(std::string_view programDir, const std::optional<Settings>& settings);

}  // namespace setup
