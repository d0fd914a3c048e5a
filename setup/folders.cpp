#include "setup/folders.h"

#include <cstddef>

#include "platform/windows/profile.h"

namespace setup {
namespace {

constexpr std::size_t kProfileBuffer = 255;
constexpr std::string_view kSection = "Directories";

// Exact, case-sensitive search: 1-based position of the first occurrence, 0 when absent.
std::size_t findWord(std::string_view text, std::string_view word) {
    const auto at = text.find(word);
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string trimSpaces(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

// The lookup fills a space-padded buffer and terminates the value with a NUL;
// a value counts as present when the trimmed buffer holds more than that NUL.
// The value is the trimmed text without its NUL: cut from the untrimmed
// buffer, a leading blank would cost the value its last character.
std::optional<std::string> presentValue(const std::string& looked) {
    std::string buffer = looked;
    buffer.push_back('\0');
    if (buffer.size() < kProfileBuffer) buffer.resize(kProfileBuffer, ' ');
    const std::string trimmed = trimSpaces(buffer);
    if (trimmed.size() <= 1) return std::nullopt;
    return trimSpaces(std::string_view(trimmed).substr(0, trimmed.size() - 1));
}

}  // namespace

std::optional<Settings> readSettings(const platform::System& system,
                                     const std::string& programDir) {
    const auto program = system.fullPath(programDir);
    if (!program) return std::nullopt;
    const std::string iniPath = program->join("skins.ini").str();
    // Read once for both keys. A file that opens but is no profile (a folder,
    // one too large) is there with every key missing, as the lookup reads it.
    auto bytes = system.readFile(iniPath, platform::kMaxProfileBytes);
    if (!bytes && !system.probeOpen(iniPath)) return std::nullopt;
    const std::string_view text =
        bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())
              : std::string_view();
    auto lookup = [&](std::string_view key) {
        return presentValue(
            platform::profileStringFromBytes(text, kSection, key, "", kProfileBuffer));
    };
    return Settings{lookup("quvex"), lookup("skins")};
}

Folders resolveFolders(std::string_view programDir, const std::optional<Settings>& settings) {
    Folders out;
    if (!settings) {
        if (const std::size_t q = findWord(programDir, "skins"); q > 0) {
            out.base = std::string(programDir.substr(0, q - 1));
            out.bitmaps = out.base + "bmps";
        }
        out.skins = std::string(programDir);
        out.listStart = out.skins;
        return out;
    }
    const std::size_t p = findWord(programDir, "quvex");
    out.base = p > 0 ? std::string(programDir.substr(0, p + 4)) + "\\" : std::string("c:\\quvex\\");
    out.bitmaps = out.base + settings->bitmapFolder.value_or("bmps");
    out.skins = out.base + settings->skinsFolder.value_or("skins");
    out.listStart = out.skins;
    return out;
}

}  // namespace setup
