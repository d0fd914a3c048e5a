#include "platform/windows/drives.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// "c:" (any case) names a drive; Wine's "c::" raw devices and "com1" do not.
bool driveEntryName(const std::string& name, char& letter) {
    if (name.size() != 2 || name[1] != ':') return false;
    const auto c = static_cast<unsigned char>(name[0]);
    if (c >= 0x80 || !std::isalpha(c)) return false;
    letter = static_cast<char>(std::toupper(c));
    return true;
}

fs::path rootOf(const fs::path& entry) {
    std::error_code ec;
    if (!fs::is_symlink(entry, ec)) return entry;
    const fs::path target = fs::read_symlink(entry, ec);
    if (ec) return entry;
    if (target.is_absolute()) return target;
    return (entry.parent_path() / target).lexically_normal();
}

bool sameFile(const fs::path& a, const fs::path& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return "/";
}

}  // namespace

std::string Drive::name() const {
    return {static_cast<char>(std::tolower(static_cast<unsigned char>(letter))), ':'};
}

DriveTable DriveTable::fromPrefix(const fs::path& prefix) {
    DriveTable table;
    std::error_code ec;
    for (fs::directory_iterator it(prefix / "dosdevices", ec), end; !ec && it != end;
         it.increment(ec)) {
        char letter = 0;
        if (!driveEntryName(it->path().filename().string(), letter)) continue;
        if (table.find(letter) != nullptr) continue;  // "c:" and "C:" both present
        table.drives_.push_back(Drive{letter, rootOf(it->path())});
    }
    const bool rootMapped = std::any_of(table.drives_.begin(), table.drives_.end(),
                                        [](const Drive& d) { return sameFile(d.root, "/"); });
    if (!rootMapped) {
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
    if (const char* p = std::getenv("WINEPREFIX"); p != nullptr && *p != '\0') {
        return fromPrefix(p);
    }
    return fromPrefix(homeFolder() / ".wine");
}

const Drive* DriveTable::find(char letter) const {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const Drive& d : drives_) {
        if (d.letter == up) return &d;
    }
    return nullptr;
}

bool DriveTable::isReady(char letter) const {
    const Drive* d = find(letter);
    if (d == nullptr) return false;
    struct stat st;
    return ::stat(d->root.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(d->root.c_str(), R_OK | X_OK) == 0;
}

Result<fs::path> DriveTable::hostRoot(char letter) const {
    const Drive* d = find(letter);
    const std::string win{static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), ':',
                          '\\'};
    if (d == nullptr)
        return Error{ErrorKind::PathNotFound, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "no such drive")};
    if (!isReady(letter)) {
        return Error{
            ErrorKind::DeviceUnavailable, win,
            QT_TRANSLATE_NOOP("platform::Reason", "the drive's folder is missing or unreadable")};
    }
    return d->root;
}

std::optional<DriveTable::Location> DriveTable::locate(const fs::path& hostPath) const {
    std::error_code ec;
    const fs::path canon = fs::weakly_canonical(fs::absolute(hostPath, ec), ec);
    if (ec) return std::nullopt;

    struct Key {
        dev_t dev;
        ino_t ino;
        char letter;
    };
    std::vector<Key> roots;
    for (const Drive& d : drives_) {
        struct stat st;
        if (::stat(d.root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            roots.push_back({st.st_dev, st.st_ino, d.letter});
        }
    }
    // Walking up from the path finds the deepest drive root first, which is
    // the longest match; identity by device and inode, never by spelling.
    fs::path below;
    for (fs::path at = canon;; at = at.parent_path()) {
        struct stat st;
        if (::stat(at.c_str(), &st) == 0) {
            for (const Key& k : roots) {  // in letter order: the first letter wins a tie
                if (k.dev == st.st_dev && k.ino == st.st_ino) return Location{k.letter, below};
            }
        }
        if (at == at.parent_path()) break;
        below = below.empty() ? at.filename() : at.filename() / below;
    }
    return std::nullopt;
}

}  // namespace platform
