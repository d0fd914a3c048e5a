#include "platform/text/casefold.h"

#include "platform/text/codepage.h"
#include "platform/text/upper.h"

#include <vector>

namespace platform {

namespace {

constexpr char32_t kInvalid = kInvalidCodePoint;

char32_t upper(char32_t cp) {
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 0x20 : cp;
    return text::upperCase(cp);
}

// Folded code points; an invalid byte becomes a value no character has, so
// it only ever matches the same byte.
std::vector<char32_t> foldedPoints(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        const char32_t cp = decodeUtf8(s, i);
        out.push_back(cp == kInvalid ? 0x110000 + static_cast<unsigned char>(s[at]) : upper(cp));
    }
    return out;
}

bool matchOne(const std::vector<char32_t>& name, const std::vector<char32_t>& pat) {
    // Greedy match with one backtrack point: linear enough for file names.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == U'?' || pat[p] == name[n])) {
            ++n, ++p;
        } else if (p < pat.size() && pat[p] == U'*') {
            starP = p++, starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1, n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == U'*') ++p;
    return p == pat.size();
}

}  // namespace

std::string foldName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t at = i;
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp == kInvalid) {
            out += utf8[at];
        } else {
            appendUtf8(out, upper(cp));
        }
    }
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() == b.size() && a == b) return true;
    return foldedPoints(a) == foldedPoints(b);
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
    // "*.*" means every name, with or without a dot, as on Windows.
    if (pattern == "*.*") pattern = "*";
    return !pattern.empty() && matchOne(foldedPoints(name), foldedPoints(pattern));
}

}  // namespace platform
