// Our own profile parser: the lookup on a POSIX host, and what the real one
// is compared with under Wine. The structure characters
// ([ ] = quotes, blanks, CR, LF, NUL) are ASCII in every encoding we accept
// once UTF-16 is turned into UTF-8, so lines are split on the raw text and
// only the names and the value found are converted.
#include "platform/windows/profile.h"

#include "platform/text/casefold.h"
#include "platform/text/codepage.h"

namespace platform {

namespace {

enum class Encoding { Ansi, Utf8 };

struct Text {
    std::string owned;  // UTF-16 converted to UTF-8; empty otherwise
    std::string_view view;
    Encoding encoding;
};

Text decodeBom(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return {{}, bytes.substr(3), Encoding::Utf8};
    const bool le = bytes.starts_with("\xFF\xFE");
    if (le || bytes.starts_with("\xFE\xFF")) {
        Text t{utf16ToUtf8(bytes.substr(2), !le), {}, Encoding::Utf8};
        t.view = t.owned;
        return t;
    }
    return {{}, bytes, Encoding::Ansi};
}

std::string toUtf8(std::string_view piece, Encoding encoding) {
    return encoding == Encoding::Utf8 ? sanitizeUtf8(piece) : windows1252ToUtf8(piece);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == '\x1A';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A NUL ends the name or value it is in; blanks before it are trimmed too.
std::string_view nameOrValue(std::string_view s) {
    return trim(s.substr(0, s.find('\0')));
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::string limit(std::string utf8, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    utf8.resize(utf8PrefixBytes(utf8, bufferSize - 1));
    return utf8;
}

// The raw value of key in the first section of that name, if it has one.
struct Lookup {
    bool found = false;
    std::string_view value;
};

Lookup find(const Text& text, std::string_view section, std::string_view key) {
    std::string_view rest = text.view;
    bool seenSection = false;
    bool inSection = false;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        const std::string_view line = trim(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty()) continue;
        const std::size_t close = line.front() == '[' ? line.rfind(']') : std::string_view::npos;
        if (close != std::string_view::npos) {
            if (inSection) return {};
            const auto name = nameOrValue(line.substr(1, close - 1));
            if (!seenSection && sameName(toUtf8(name, text.encoding), section)) {
                seenSection = inSection = true;
            }
            continue;
        }
        if (!inSection) continue;
        const std::size_t eq = line.find('=');
        if (!sameName(toUtf8(nameOrValue(line.substr(0, eq)), text.encoding), key)) continue;
        if (eq == std::string_view::npos) return {};  // a key without a value
        return {true, nameOrValue(line.substr(eq + 1))};
    }
    return {};
}

}  // namespace

std::string profileStringFromBytes(std::string_view bytes, std::string_view section,
                                   std::string_view key, std::string_view defaultValue,
                                   std::size_t bufferSize) {
    const Text text = decodeBom(bytes);
    const Lookup hit = find(text, section, key);
    if (!hit.found) return limit(std::string(defaultValue), bufferSize);
    return limit(toUtf8(unquote(hit.value), text.encoding), bufferSize);
}

}  // namespace platform
