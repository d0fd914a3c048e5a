// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer keeps the input as a crash), a UTF-8 reader of our own so the
// code under test is not its own judge, and throw-away temp folders.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzzsupport {

[[noreturn]] inline void violated(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "\n*** property violated: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    if (!detail.empty()) {
        std::fprintf(stderr, "*** %.*s\n", static_cast<int>(detail.size()), detail.data());
    }
    std::abort();
}

inline void require(bool holds, std::string_view what, std::string_view detail = {}) {
    if (!holds) violated(what, detail);
}

// Code points in strict UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF), or nothing when the bytes are not UTF-8.
inline std::optional<std::size_t> utf8Length(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t cp = 0;
        std::uint32_t least = 0;
        if ((lead & 0xE0) == 0xC0) {
            len = 2, cp = lead & 0x1Fu, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            len = 3, cp = lead & 0x0Fu, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            len = 4, cp = lead & 0x07u, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (s.size() - i < len) return std::nullopt;
        for (std::size_t k = 1; k < len; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        i += len;
    }
    return count;
}

// A new empty folder under `parent` (TMPDIR, else /tmp, when empty).
inline std::filesystem::path makeTempFolder(const std::string& stem,
                                            std::filesystem::path parent = {}) {
    if (parent.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        parent = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    std::string pattern = (parent / (stem + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        violated("harness: cannot make a temp folder", pattern);
    return pattern;
}

// True when `inner` lies in `outer` or is it, by path components.
inline bool within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty() && std::next(o) == outer.end()) break;  // trailing separator
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

inline std::filesystem::path canonicalOrDie(const std::filesystem::path& p) {
    std::error_code ec;
    auto c = std::filesystem::weakly_canonical(p, ec);
    if (ec) violated("harness: weakly_canonical failed", p.string() + ": " + ec.message());
    return c;
}

}  // namespace fuzzsupport
