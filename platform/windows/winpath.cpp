/*
 * Turns path text into a drive letter with a list of names, and back, without looking at any file.
 * Parsing first settles the drive and the names to start from, taken from the path itself or from
 * the current folder, then appends the remaining names one by one through a single routine that
 * checks, trims and resolves them. The list holds no separators, so the WinPath methods work on
 * whole names. Those methods check nothing and report no errors, and the ones that derive a path
 * return a changed copy.
 */
#include "platform/windows/winpath.h"

#include <cctype>

#include "platform/text/casefold.h"

namespace platform {

namespace {

// Counted in bytes, not characters: a letter stored as two bytes counts twice.
constexpr std::size_t kMaxNameBytes = 255;  // what a host file name can hold

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// isalpha() depends on the locale, so the test against 0x80 keeps the drive to an ASCII letter.
// The cast comes first because a negative char is not a valid argument to isalpha().
bool hasDrive(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])) &&
           static_cast<unsigned char>(p[0]) < 0x80;
}

char upperDrive(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool forbidden(char c) {
    // With a signed char, bytes from 0x80 up would be negative and be refused as control
    // characters. Unsigned, they pass, so names beyond ASCII are accepted.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20) return true;  // control characters, NUL included
    switch (c) {
        case '<':
        case '>':
        // The drive's own colon is cut off before names are checked, so a colon found here lies
        // inside a name, as in "file:stream".
        case ':':
        case '"':
        case '|':
        case '?':
        case '*':
            return true;
        default:
            return false;
    }
}

Error badName(std::string_view path, const char* why) {
    return Error{ErrorKind::BadFileName, std::string(path), why};
}

// Appends the names of `rest` to `names`, resolving "." and ".." and dropping
// trailing dots and spaces as a full path name does on Windows.
Result<void> appendNames(std::string_view rest, std::vector<std::string>& names,
                         std::string_view whole) {
    std::size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && isSeparator(rest[i])) ++i;
        std::size_t end = i;
        while (end < rest.size() && !isSeparator(rest[end])) ++end;
        std::string_view name = rest.substr(i, end - i);
        i = end;
        if (name.empty() || name == ".") continue;
        // ".." also removes names that were in the list beforehand, so it can climb out of the
        // current folder. At the root it does nothing: "a\..\..\b" on an empty list ends as just
        // "b".
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        for (char c : name) {
            if (forbidden(c))
                return badName(whole,
                               QT_TRANSLATE_NOOP("platform::Reason",
                                                 "the name holds a character Windows forbids"));
        }
        while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
        if (name.empty()) continue;  // "..." and the like name the folder itself
        // Measured after trimming, so dropped dots and spaces do not count towards the limit.
        if (name.size() > kMaxNameBytes)
            return badName(
                whole, QT_TRANSLATE_NOOP("platform::Reason", "a name is too long for the host"));
        names.emplace_back(name);
    }
    return {};
}

// The current folder is a full path made by this program; it is split, not
// checked again.
Result<WinPath> splitFull(std::string_view folder) {
    if (!hasDrive(folder))
        return badName(
            folder, QT_TRANSLATE_NOOP("platform::Reason", "the current folder is not a full path"));
    WinPath out;
    out.drive = upperDrive(folder[0]);
    // The current folder goes through the same checks as a typed path, and an error here names
    // that folder, not the path being parsed.
    auto r = appendNames(folder.substr(2), out.names, folder);
    if (!r) return r.error();
    return out;
}

}  // namespace

std::string WinPath::str() const {
    std::string out{drive, ':', '\\'};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += '\\';
        out += names[i];
    }
    return out;
}

// A drive or leading separator in `relative` has no special meaning: "\x" adds "x" below this
// folder. Nothing is trimmed or refused, and an empty `relative` gives this folder back.
WinPath WinPath::join(std::string_view relative) const {
    WinPath out = *this;
    std::size_t i = 0;
    while (i < relative.size()) {
        std::size_t end = i;
        while (end < relative.size() && !isSeparator(relative[end])) ++end;
        const std::string_view name = relative.substr(i, end - i);
        i = end + 1;
        if (name.empty() || name == ".") continue;
        if (name != "..") {
            out.names.emplace_back(name);
        } else if (!out.names.empty()) {
            out.names.pop_back();
        }
    }
    return out;
}

WinPath WinPath::parent() const {
    WinPath out = *this;
    if (!out.names.empty()) out.names.pop_back();
    return out;
}

std::string WinPath::leaf() const {
    return names.empty() ? std::string() : names.back();
}

bool WinPath::isChildOf(const WinPath& folder) const {
    // A path with no more names than `folder` is the folder itself or lies outside it. Drives are
    // compared exactly, which relies on both letters being upper case.
    if (drive != folder.drive || names.size() <= folder.names.size()) return false;
    for (std::size_t i = 0; i < folder.names.size(); ++i) {
        // Whole names are compared, so "C:\skins2\a" is not taken to lie inside "C:\skins", as a
        // comparison of text prefixes would have it.
        if (!sameName(names[i], folder.names[i])) return false;
    }
    return true;
}

// The current folder is read only when the path needs it: "C:\x" parses even with an unusable one,
// while "x" then fails with that folder's error.
Result<WinPath> parseWinPath(std::string_view path, std::string_view currentFolder) {
    if (path.empty())
        return badName(path, QT_TRANSLATE_NOOP("platform::Reason", "the path is empty"));
    WinPath out;
    std::string_view rest = path;
    if (hasDrive(path)) {
        out.drive = upperDrive(path[0]);
        rest = path.substr(2);
        if (rest.empty() || !isSeparator(rest[0])) {
            // "C:x": relative to the drive's current folder, which is the
            // process's one on its drive and the root elsewhere.
            if (hasDrive(currentFolder) && upperDrive(currentFolder[0]) == out.drive) {
                auto cur = splitFull(currentFolder);
                if (!cur) return cur.error();
                out.names = std::move(cur->names);
            }
        }
    } else if (rest.size() >= 2 && isSeparator(rest[0]) && isSeparator(rest[1])) {
        return Error{ErrorKind::PathNotFound, std::string(path),
                     QT_TRANSLATE_NOOP("platform::Reason", "network paths are not supported")};
    } else {
        auto cur = splitFull(currentFolder);
        if (!cur) return cur.error();
        out = std::move(*cur);
        if (isSeparator(rest[0])) out.names.clear();  // "\x": root of the current drive
    }
    auto r = appendNames(rest, out.names, path);
    if (!r) return r.error();
    return out;
}

}  // namespace platform
