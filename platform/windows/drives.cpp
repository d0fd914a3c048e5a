/*
 * Maps drive letters to host folders and back. Lookups by letter go through find(), and hostRoot()
 * adds a fresh isReady() check on each call. locate() goes the other way, from a host path upwards
 * to the nearest folder that is some drive's root. Letters are held in upper case, which find()
 * depends on, and the drives are sorted, which settles ties in locate().
 */
#include "platform/windows/drives.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

#include "platform/host/host.h"

namespace platform {

namespace fs = std::filesystem;

std::string Drive::name() const {
    return {static_cast<char>(std::tolower(static_cast<unsigned char>(letter))), ':'};
}

DriveTable DriveTable::fromDrives(std::vector<Drive> drives) {
    DriveTable table;
    for (Drive& d : drives) {
        // Upper-cased before the find() below, which compares with stored letters as they stand;
        // so 'c' after 'C' is dropped as a duplicate.
        d.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(d.letter)));
        if (table.find(d.letter) == nullptr) table.drives_.push_back(std::move(d));
    }
    std::sort(table.drives_.begin(), table.drives_.end(),
              [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    return table;
}

// The pointer leads into drives_, so it must not outlive the table or a change to it.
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
    host::FileInfo info;
    return host::statusOf(d->root, host::Links::Follow, info) == 0 &&
           info.kind == host::Kind::Folder && host::mayEnter(d->root);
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
    // The path may end in names that do not exist yet; weakly_canonical resolves the links in the
    // part that does.
    const fs::path canon = fs::weakly_canonical(fs::absolute(hostPath, ec), ec);
    if (ec) return std::nullopt;

    struct Key {
        host::FileId id;
        char letter;
    };
    std::vector<Key> roots;
    for (const Drive& d : drives_) {
        host::FileInfo info;
        if (host::statusOf(d.root, host::Links::Follow, info) == 0 &&
            info.kind == host::Kind::Folder) {
            roots.push_back({info.id, d.letter});
        }
    }
    // Walking up from the path finds the deepest drive root first, which is
    // the longest match; identity by device and inode, never by spelling.
    fs::path below;
    for (fs::path at = canon;; at = at.parent_path()) {
        host::FileInfo info;
        if (host::statusOf(at, host::Links::Follow, info) == 0) {
            for (const Key& k : roots) {  // in letter order: the first letter wins a tie
                if (k.id == info.id) return Location{k.letter, below};
            }
        }
        if (at == at.parent_path()) break;
        // Collects the names passed on the way up: with C: on /w/c, the path /w/c/new/a.txt gives
        // "new/a.txt". The first name is set apart because joining it with an empty path would add
        // a trailing separator.
        below = below.empty() ? at.filename() : at.filename() / below;
    }
    return std::nullopt;
}

}  // namespace platform
