// The profile lookup, one row per rule it follows, then files that are not
// INI files at all.
#include "platform/windows/profile.h"
#include "tests/platform/windows/profile_rows.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <random>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using profile_rows::kRows;
using profile_rows::Row;

class ProfileRule : public ::testing::TestWithParam<Row> {};

TEST_P(ProfileRule, GivesTheExpectedValue) {
    const Row& r = GetParam();
    // The default must stay "def", because rows in the table spell it out as their expected value.
    EXPECT_EQ(platform::profileStringFromBytes(r.file, r.section, r.key, "def", r.bufferSize),
              r.expected);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileRule, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.name); });

class ProfileFile : public ::testing::Test {
  protected:
    fs::path write(const char* name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its path is returned. Binary mode keeps the line ends as given.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }
    std::string lookup(const fs::path& file) {
        return platform::profileString(file, "Directories", "quvex", "def", 255);
    }
    qs_test::TempFolder folder_{"qs-ini"};
    // Initialised from folder_, so it must be declared after it.
    const fs::path& dir_ = folder_.path();
};

TEST_F(ProfileFile, ReadsTheFileFromDisk) {
    EXPECT_EQ(lookup(write("skins.ini", "[Directories]\r\nquvex = \"img\" \r\n")), "img");
}

TEST_F(ProfileFile, TenMegabytesAreReadToTheEnd) {
    // Each round adds 115 bytes, and the wanted section comes only after at least 10 MiB of
    // others; a lookup that stopped early would give "def".
    std::string big;
    while (big.size() < (10u << 20)) big += "[Other]\r\nkey=" + std::string(100, 'x') + "\r\n";
    EXPECT_EQ(lookup(write("big.ini", big + "[Directories]\r\nquvex=far\r\n")), "far");
}

TEST_F(ProfileFile, WhatIsNotAnIniFileGivesTheDefault) {
    std::string binary(64 << 10, '\0');
    // The fixed seed gives the same bytes on every run.
    std::mt19937 random(7);
    for (char& c : binary) c = static_cast<char>(random());
    // A real entry, then zeros (sparse) past the 64 MB we read at most.
    const fs::path huge = write("huge.ini", "[Directories]\r\nquvex=found\r\n");
    // One byte over the limit. If the start were parsed anyway, the answer would be "found".
    fs::resize_file(huge, (64u << 20) + 1);
    const fs::path fifo = dir_ / "fifo.ini";
    // Asserted because a missing file gives "def" too, which would hide that the FIFO was not
    // tried. Nothing writes to it, so a blocking open would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder.ini");

    for (const fs::path& file : {dir_ / "missing.ini", write("empty.ini", ""),
                                 write("binary.ini", binary), huge, fifo, dir_ / "folder.ini"}) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(lookup(file), "def");
    }
}

}  // namespace
