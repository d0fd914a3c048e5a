// The INI profile lookup, matching what the Windows profile API does with the
// files our users already have (see the README for the rules we follow).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// No INI file is larger; a larger one reads as a missing file.
inline constexpr std::size_t kMaxProfileBytes = 64u << 20;

// Value of key in section of an INI file, or defaultValue when the file, the
// section or the key is missing. At most bufferSize - 1 characters of the
// file's text are returned, converted to UTF-8. Never fails: an unreadable
// file is a missing file, and so is anything but a regular file or a file
// over 64 MB (no INI file is that large; it is never read into memory).
std::string profileString(const std::filesystem::path& hostFile, std::string_view section,
                          std::string_view key, std::string_view defaultValue,
                          std::size_t bufferSize);

// Same, on the file's bytes already in memory (what the fuzzer drives).
std::string profileStringFromBytes(std::string_view bytes, std::string_view section,
                                   std::string_view key, std::string_view defaultValue,
                                   std::size_t bufferSize);

}  // namespace platform
