// Any bytes as skins.ini. For a few section/key pairs and buffer sizes the
// lookup returns valid UTF-8 of exactly min(bufferSize - 1, whole value)
// characters, a prefix of what an unbounded buffer gives, and never a line
// break or NUL (those end a value in the file). The same bytes read from a
// file give the same answers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/windows/profile.h"

namespace {

struct Query {
    std::string_view section;
    std::string_view key;
};

// Names the seeds use, in other cases, non-ASCII and empty.
constexpr Query kQueries[] = {
    {"Directories", "quvex"},
    {"directories", "SKINS"},
    {"GRÜN", "ä"},
    {"", ""},
    {"a", ";b"},
    {"x y", "k"},
};
constexpr std::size_t kBuffers[] = {0, 1, 2, 3, 7, 260};
// Multi-byte characters, so counting bytes instead of characters shows.
constexpr std::string_view kDefault = "dé€\xF0\x9F\x98\x80";

using fuzzsupport::require;

std::filesystem::path folder;
std::filesystem::path iniFile;

void removeFolder() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
}

void checkQuery(std::string_view bytes, const Query& q) {
    const std::string whole = platform::profileStringFromBytes(
        bytes, q.section, q.key, kDefault, std::numeric_limits<std::size_t>::max());
    const auto wholeChars = fuzzsupport::utf8Length(whole);
    require(wholeChars.has_value(), "the value is valid UTF-8", whole);
    require(whole.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
            "the value holds no CR, LF or NUL", whole);

    for (const std::size_t buffer : kBuffers) {
        const std::string got =
            platform::profileStringFromBytes(bytes, q.section, q.key, kDefault, buffer);
        const auto chars = fuzzsupport::utf8Length(got);
        require(chars.has_value(), "a cut value is valid UTF-8", got);
        const std::size_t room = buffer == 0 ? 0 : buffer - 1;
        require(*chars == std::min(room, *wholeChars),
                "a cut value has min(bufferSize - 1, length) characters",
                "buffer " + std::to_string(buffer) + ": '" + got + "' of '" + whole + "'");
        require(whole.starts_with(got), "a cut value is a prefix of the whole value", got);
    }
}

void checkFromFile(std::string_view bytes) {
    {
        std::ofstream out(iniFile, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        require(out.good(), "harness: the file could be written", iniFile.string());
    }
    // Reading is the same for every query; one shows whether it differs.
    const Query& q = kQueries[0];
    require(platform::profileString(iniFile, q.section, q.key, kDefault, 260) ==
                platform::profileStringFromBytes(bytes, q.section, q.key, kDefault, 260),
            "a file gives what its bytes give");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = fuzzsupport::makeTempFolder("qs-fuzz-profile");
    iniFile = folder / "skins.ini";
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const Query& q : kQueries) checkQuery(bytes, q);
    checkFromFile(bytes);
    return 0;
}
