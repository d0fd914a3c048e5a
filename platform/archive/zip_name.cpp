/*
 * Turns the name bytes of a ZIP entry into a list of names to create below a folder, or into a
 * BadFileName error that carries the whole name. Bytes become UTF-8 first, checks on the whole
 * name come next, and each part is then checked as it is split off. Accepted paths also serve to
 * divide an archive among readers: one pass narrows down the folders the entries share, and that
 * count decides how deep each entry's key goes. The count must be final before keys are made,
 * since another count gives the same entry another key.
 */
#include "platform/archive/zip_name.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "platform/host/hostio.h"
#include "platform/text/casefold.h"
#include "platform/text/codepage.h"

namespace platform {

namespace {

Error refuse(std::string_view name, const char* why) {
    return Error{ErrorKind::BadFileName, std::string(name), why};
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// "aux .tar.gz" is cut at its first dot to "aux ", trimmed to "aux" and raised to "AUX", so it
// counts as a device.
bool isDeviceName(std::string_view part) {
    // The device names stay reserved with any extension and trailing blanks.
    std::string stem(part.substr(0, part.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(), upper);
    static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
    if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end()) return true;
    // The length test comes first so that stem[3] exists; it also lets COM10 through, and the
    // digit range does the same for COM0.
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

const char* partProblem(std::string_view part) {
    // Tested before the trailing dot, which would refuse ".." as well but with a less exact
    // reason.
    if (part == "..")
        return QT_TRANSLATE_NOOP("platform::Reason", "the name leads out of the folder");
    for (char c : part) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
            return QT_TRANSLATE_NOOP("platform::Reason",
                                     "the name holds a character Windows forbids");
        }
    }
    // back() needs a part that is not empty; parseEntryName skips empty ones before calling.
    if (part.back() == '.' || part.back() == ' ')
        return QT_TRANSLATE_NOOP("platform::Reason", "the name ends in a dot or a space");
    if (isDeviceName(part))
        return QT_TRANSLATE_NOOP("platform::Reason", "the name is a device name");
    if (host::ownName(part)) {
        return QT_TRANSLATE_NOOP("platform::Reason",
                                 "the name is one this program keeps for its own files");
    }
    return nullptr;
}

bool hasDriveLetter(std::string_view name) {
    const char c = upper(name.empty() ? '\0' : name[0]);
    return name.size() >= 2 && c >= 'A' && c <= 'Z' && name[1] == ':';
}

}  // namespace

std::string entryNameToUtf8(std::string_view raw) {
    return isValidUtf8(raw) ? std::string(raw) : cp437ToUtf8(raw);
}

Result<EntryPath> parseEntryName(std::string_view utf8Name) {
    if (utf8Name.empty())
        return refuse(utf8Name, QT_TRANSLATE_NOOP("platform::Reason", "the name is empty"));
    if (utf8Name[0] == '/' || utf8Name[0] == '\\')
        return refuse(utf8Name, QT_TRANSLATE_NOOP("platform::Reason", "the name is absolute"));
    // partProblem would refuse the colon too; asking here first gives the clearer reason.
    if (hasDriveLetter(utf8Name))
        return refuse(utf8Name,
                      QT_TRANSLATE_NOOP("platform::Reason", "the name has a drive letter"));
    EntryPath path;
    std::string_view rest = utf8Name;
    while (!rest.empty()) {
        const std::size_t sep = rest.find_first_of("/\\");
        const std::string_view part = rest.substr(0, sep);
        // Without a further separator the whole rest is used up, which ends the loop.
        rest.remove_prefix(sep == std::string_view::npos ? rest.size() : sep + 1);
        if (part.empty() || part == ".") continue;
        if (const char* why = partProblem(part)) return refuse(utf8Name, why);
        path.names.emplace_back(part);
    }
    // Reached by names such as "." or "./", which hold characters but no part worth keeping.
    if (path.names.empty())
        return refuse(utf8Name, QT_TRANSLATE_NOOP("platform::Reason", "the name is empty"));
    const char last = utf8Name.back();
    path.endsWithSeparator = last == '/' || last == '\\';
    return path;
}

Result<EntryPath> parseHeaderName(const char* raw) {
    if (raw == nullptr)
        return Error{ErrorKind::BadFileName,
                     {},
                     QT_TRANSLATE_NOOP("platform::Reason", "an entry name is unreadable")};
    return parseEntryName(entryNameToUtf8(raw));
}

void SharedFolders::add(const EntryPath& path, bool folder) {
    // A file's own name is not a folder, so it is left off; the test for no names keeps 0 - 1 from
    // wrapping round.
    const std::size_t in = path.names.size() - (folder || path.names.empty() ? 0 : 1);
    if (first_) {
        names_.assign(path.names.begin(), path.names.begin() + static_cast<std::ptrdiff_t>(in));
        first_ = false;
        return;
    }
    const auto end = path.names.begin() + static_cast<std::ptrdiff_t>(in);
    // The list can only shrink: "a/b/x" leaves a, b, and "a/c/y" then cuts it to a. Giving both
    // ends stops the comparison at the shorter list.
    const auto differ = std::mismatch(names_.begin(), names_.end(), path.names.begin(), end);
    names_.erase(differ.first, names_.end());
}

std::string readerKey(const EntryPath& path, std::size_t shared) {
    std::string key;
    for (std::size_t i = 0; i < std::min(shared + 1, path.names.size()); ++i) {
        // No name holds a "/", so ending each with one keeps "ab", "c" apart from "a", "bc".
        key += foldName(path.names[i]) + '/';
    }
    return key;
}

std::size_t ReaderShares::of(const std::string& key, std::uint64_t size) {
    auto [it, added] = owner_.try_emplace(key, 0);
    if (added) {
        std::size_t least = 0;
        for (std::size_t r = 1; r < bytes_.size(); ++r) {
            // Strictly less, so a full tie stays with the lower index and the choice is
            // repeatable. With bytes 10, 4, 4 and keys 1, 2, 1 the third reader wins.
            if (std::tie(bytes_[r], keys_[r]) < std::tie(bytes_[least], keys_[least])) least = r;
        }
        it->second = least;
        ++keys_[least];
    }
    // Every entry adds its size, also under a known key, while a key is counted once.
    bytes_[it->second] += size;
    return it->second;
}

}  // namespace platform
