// Windows compares file names by upper-casing each character; we do the same
// so that "Ärger" and "ärger" name one file, as they would there.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Upper-cases every code point of a UTF-8 name. Bytes that are not valid
// UTF-8 pass through unchanged, so any name still has a key.
std::string foldName(std::string_view utf8);

// True when two UTF-8 names are the same name on Windows.
bool sameName(std::string_view a, std::string_view b);

// Case-insensitive match of a name against a wildcard pattern ("*.bmp", "a?c").
// "?" is one character; "*.*" matches every name. No 8.3 short names: "*.bmp"
// never matches "a.bmpx".
bool matchesPattern(std::string_view name, std::string_view pattern);

}  // namespace platform
