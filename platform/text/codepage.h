// Text conversions the platform layer needs to read files written on
// Windows: the 8-bit code pages of INI files and ZIP names, UTF-16, and
// checked UTF-8. Every result is valid UTF-8; what cannot be decoded
// becomes U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// What decodeUtf8 gives for an ill-formed sequence.
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;
// One well-formed, shortest-form sequence at s[i], else kInvalidCodePoint
// with one byte consumed.
char32_t decodeUtf8(std::string_view s, std::size_t& i);
// Appends a code point; a surrogate or one beyond U+10FFFF becomes U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

bool isValidUtf8(std::string_view bytes);
// Valid UTF-8 left as it is, each ill-formed byte replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view bytes);
// Windows-1252; its five unassigned bytes map to the C1 controls, as
// Windows itself converts them.
std::string windows1252ToUtf8(std::string_view bytes);
// IBM PC code page 437, the ZIP format's default for names.
std::string cp437ToUtf8(std::string_view bytes);
// UTF-16 without its byte-order mark; an unpaired surrogate becomes U+FFFD
// and an odd last byte is dropped.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian);
// Length in bytes of the first maxChars code points of valid UTF-8.
std::size_t utf8PrefixBytes(std::string_view utf8, std::size_t maxChars);

}  // namespace platform
