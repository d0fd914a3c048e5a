// The seed corpora: a handful of valid and edge inputs per fuzz target,
// written by our own code so nothing in the corpus comes from elsewhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace seeds {

using Bytes = std::vector<std::uint8_t>;

void writeFile(const std::filesystem::path& p, const Bytes& bytes);
void writeFile(const std::filesystem::path& p, std::string_view text);

void writeProfiles(const std::filesystem::path& dir);
void writeWinPaths(const std::filesystem::path& dir);
void writeBitmaps(const std::filesystem::path& dir);
void writeArchives(const std::filesystem::path& dir);

}  // namespace seeds
