#include "setup/skin_setup.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/archive.h"
#include "platform/profile.h"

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
std::optional<std::string> presentValue(const std::string& looked) {
    std::string buffer = looked;
    buffer.push_back('\0');
    if (buffer.size() < kProfileBuffer) buffer.resize(kProfileBuffer, ' ');
    const std::string trimmed = trimSpaces(buffer);
    if (trimmed.size() <= 1) return std::nullopt;
    return trimSpaces(std::string_view(buffer).substr(0, trimmed.size() - 1));
}

struct Settings {
    std::optional<std::string> bitmapFolder;
    std::optional<std::string> skinsFolder;
};

// nullopt diverts start-up to the fallback path.
std::optional<Settings> readSettings(const platform::System& system, const std::string& iniPath) {
    if (!system.probeOpen(iniPath)) return std::nullopt;
    auto host = system.toHost(iniPath);
    if (!host) return std::nullopt;
    auto lookup = [&](std::string_view key) {
        return presentValue(platform::profileString(*host, kSection, key, "", kProfileBuffer));
    };
    return Settings{lookup("quvex"), lookup("skins")};
}

}  // namespace

void SkinSetup::ReadSkinSettings() {
    const std::string programDir = system_.programDir();
    const std::size_t p = findWord(programDir, "quvex");
    const std::string baseDir =
        p > 0 ? programDir.substr(0, p + 4) + "\\" : std::string("c:\\quvex\\");

    const auto settings = readSettings(system_, programDir + "\\skins.ini");
    if (!settings) {
        // Without settings the executable's own folder is taken as the skins folder.
        platform::ignoreFailure(window_.selectDrive(programDir.front()));
        platform::ignoreFailure(window_.setDirPath(programDir));
        if (const std::size_t q = findWord(programDir, "skins"); q > 0) {
            BmpDir = programDir.substr(0, q - 1) + "bmps";
        }
        SkinsDir = programDir;
    } else {
        BmpDir = baseDir + settings->bitmapFolder.value_or("bmps");
        SkinsDir = baseDir + settings->skinsFolder.value_or("skins");
        platform::ignoreFailure(window_.selectDrive(SkinsDir.front()));
        platform::ignoreFailure(window_.setDirPath(SkinsDir));
    }
    // An unknown bitmap folder must not turn into the root of the current drive.
    if (BmpDir.empty()) return;
    // An apply killed half-way is finished or undone before anything shows
    // the folder's face. Should that fail, the next apply tries again under
    // its lock and reports it.
    platform::ignoreFailure(system_.recoverApply(BmpDir));
    platform::ignoreFailure(window_.loadPreview(BmpDir + "\\ti59-6.bmp"));
}

void SkinSetup::UnpackSkinPack() {
    if (window_.probeFolder(SkinsDir + "\\quvex")) return;
    {
        platform::ZipExtractor zip(system_);
        platform::ignoreFailure(zip.UnPack("skins.zip", SkinsDir + "\\"));
    }
    window_.refreshDirList();
}

}  // namespace setup
