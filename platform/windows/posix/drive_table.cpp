// The drive table of a Wine-style prefix: what a Windows program run under
// Wine on this host sees as its drives.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "platform/host/host.h"
#include "platform/windows/drives.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// "c:" (any case) names a drive; Wine's "c::" raw devices and "com1" do not.
bool driveEntryName(const std::string& name, char& letter) {
    if (name.size() != 2 || name[1] != ':') return false;
    const auto c = static_cast<unsigned char>(name[0]);
    // What isalpha() says above 0x7F depends on the locale, so those bytes are refused first and
    // letter stays within A to Z.
    if (c >= 0x80 || !std::isalpha(c)) return false;
    letter = static_cast<char>(std::toupper(c));
    return true;
}

// Follows one link only and does not ask whether the target exists, so a drive whose folder is
// absent keeps its configured root. An entry that is no link, or whose link cannot be read, is its
// own root.
fs::path rootOf(const fs::path& entry) {
    std::error_code ec;
    if (!fs::is_symlink(entry, ec)) return entry;
    const fs::path target = fs::read_symlink(entry, ec);
    if (ec) return entry;
    if (target.is_absolute()) return target;
    // A relative target counts from the folder that holds the link: "../drive_c" in /p/dosdevices
    // becomes /p/drive_c.
    return (entry.parent_path() / target).lexically_normal();
}

// False when either path cannot be reached, so a drive with a dead root does not count as holding
// "/".
bool sameFile(const fs::path& a, const fs::path& b) {
    host::FileInfo ia, ib;
    return host::statusOf(a, host::Links::Follow, ia) == 0 &&
           host::statusOf(b, host::Links::Follow, ib) == 0 && ia.id == ib.id;
}

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return "/";
}

}  // namespace

DriveTable DriveTable::fromPrefix(const fs::path& prefix) {
    DriveTable table;
    std::error_code ec;
    // Without a dosdevices folder the loop body does not run, and the table ends up with just Z:
    // for "/".
    for (fs::directory_iterator it(prefix / "dosdevices", ec), end; !ec && it != end;
         it.increment(ec)) {
        char letter = 0;
        if (!driveEntryName(host::textOf(it->path().filename()), letter)) continue;
        if (table.find(letter) != nullptr) continue;  // "c:" and "C:" both present
        table.drives_.push_back(Drive{letter, rootOf(it->path())});
    }
    const bool rootMapped = std::any_of(table.drives_.begin(), table.drives_.end(),
                                        [](const Drive& d) { return sameFile(d.root, "/"); });
    if (!rootMapped) {
        // With Z: and Y: taken the host root gets X:; with all 26 letters taken it gets none.
        for (char letter = 'Z'; letter >= 'A'; --letter) {
            if (table.find(letter) == nullptr) {
                table.drives_.push_back(Drive{letter, "/"});
                break;
            }
        }
    }
    std::sort(table.drives_.begin(), table.drives_.end(),
              [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    return table;
}

DriveTable DriveTable::fromEnvironment() {
    // An empty WINEPREFIX counts as unset.
    if (const char* p = std::getenv("WINEPREFIX"); p != nullptr && *p != '\0') {
        return fromPrefix(p);
    }
    return fromPrefix(homeFolder() / ".wine");
}

}  // namespace platform
