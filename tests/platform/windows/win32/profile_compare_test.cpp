// The system's own GetPrivateProfileStringA (through profileString) against
// our parser (profileStringFromBytes, what Linux uses) on every rule of the
// profile lookup, each written to a real file. Where the system answers
// otherwise, the row is named below with the system's answer and why.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/windows/profile.h"
#include "tests/platform/windows/profile_rows.h"

namespace {

namespace fs = std::filesystem;
using profile_rows::kRows;
using profile_rows::Row;

struct Differs {
    std::string system;  // what GetPrivateProfileStringA gives
    const char* why;
};

// Found by running every row under Wine 8.0.
const std::map<std::string, Differs>& differences() {
    static const char* const kAnsi =
        "the A call answers in the ANSI code page (1252 here): a character beyond it is '?'";
    static const char* const kWineCase =
        "Wine compares section and key names without regard to case in ASCII only";
    static const std::map<std::string, Differs> rows = {
        {"Utf16LeBom", {"\xC3\x84rger \xE2\x82\xAC ??", kAnsi}},
        {"CutKeepsSurrogatePairsWhole", {"ab?", kAnsi}},
        {"CaseBeyondAscii", {"def", kWineCase}},
        {"CaseBeyondAsciiIn1252", {"def", kWineCase}},
    };
    return rows;
}

class SystemProfile : public ::testing::TestWithParam<Row> {
  protected:
    static fs::path write(const Row& r) {
        const fs::path dir =
            fs::temp_directory_path() / ("qs-profile-" + std::to_string(::GetCurrentProcessId()));
        fs::create_directories(dir);
        const fs::path file = dir / (std::string(r.name) + ".ini");
        std::ofstream(file, std::ios::binary) << r.file;
        return file;
    }
};

TEST_P(SystemProfile, AgreesWithOurParser) {
    const Row& r = GetParam();
    const fs::path file = write(r);
    const std::string system = platform::profileString(file, r.section, r.key, "def", r.bufferSize);
    const std::string ours =
        platform::profileStringFromBytes(r.file, r.section, r.key, "def", r.bufferSize);
    fs::remove(file);
    EXPECT_EQ(ours, r.expected);
    if (const auto it = differences().find(r.name); it != differences().end()) {
        EXPECT_EQ(system, it->second.system) << it->second.why;
    } else {
        EXPECT_EQ(system, ours);
    }
}

INSTANTIATE_TEST_SUITE_P(Profile, SystemProfile, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
