// The profile lookup, one row per rule it follows, then files that are not
// INI files at all.
#include "platform/windows/profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <random>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// UTF-16 with its byte-order mark.
std::string utf16(std::u16string_view text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
        const char hi = static_cast<char>(u >> 8);
        const char lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

struct Row {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    std::string expected;
    std::size_t bufferSize = 255;
};

const std::string k300(300, 'v');

const Row kRows[] = {
    {"PlainLookup", "[Directories]\r\nquvex=bmps\r\nskins=looks\r\n", "Directories", "skins",
     "looks"},
    {"Utf8Bom", "\xEF\xBB\xBF[D]\nk=\xC3\x84rger\n", "D", "k", "\xC3\x84rger"},
    {"Utf16LeBom", utf16(u"[D]\r\nk=\u00C4rger \u20AC \U0001F600\r\n", false), "D", "k",
     "\xC3\x84rger \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"Utf16BeBom", utf16(u"[D]\nk=\u00C4rger\n", true), "D", "k", "\xC3\x84rger"},
    {"Windows1252WithoutBom", "[D]\nk=\xC4rger \x80 \x81\n", "D", "k",
     "\xC3\x84rger \xE2\x82\xAC \xC2\x81"},
    {"Utf8BytesWithoutBomAre1252", "[D]\nk=\xC3\xA9\n", "D", "k", "\xC3\x83\xC2\xA9"},
    {"CrLineEnds", "[D]\rk=cr\rz=1", "D", "k", "cr"},
    {"LfLineEnds", "[D]\nk=lf\n", "D", "k", "lf"},
    {"NoFinalNewline", "[D]\r\nk=end", "D", "k", "end"},
    {"LongLinesAreFine", "[D]\nk=" + std::string(5000, 'x') + "\nj=after\n", "D", "j", "after"},
    {"TrimmedEverywhere", " \t[ D ]\x1A\n\v\f k \t= \t v w \x1A\x0B\f\n", "D", "k", "v w"},
    {"SectionNameRunsToLastBracket", "[a]b] tail\nk=v\n", "a]b", "k", "v"},
    {"BracketWithoutCloseIsAKey", "[D]\n[open\nk=v\n", "D", "k", "v"},
    {"BracketLineKeyHasNoValue", "[D]\n[open\n[open=1\n", "D", "[open", "def"},
    {"FirstEqualsSplits", "[D]\nk=a=b\n", "D", "k", "a=b"},
    {"KeyWithoutValueGivesDefault", "[D]\nk\nk=later\n", "D", "k", "def"},
    {"EmptyValueIsNotTheDefault", "[D]\nk=\n", "D", "k", ""},
    {"NoCommentLines", "[D]\n;k=semi\n#k=hash\n", "D", ";k", "semi"},
    {"NoTrailingComments", "[D]\nk=bmps ; old\n", "D", "k", "bmps ; old"},
    {"SectionAndKeyIgnoreCase", "[DiReCtOrIeS]\nQuVeX=x\n", "directories", "QUVEX", "x"},
    {"CaseBeyondAscii", "\xEF\xBB\xBF[\xC3\x84rger]\n\xC3\xBC=x\n", "\xC3\xA4RGER", "\xC3\x9C",
     "x"},
    {"CaseBeyondAsciiIn1252", "[\xC4rger]\nk=x\n", "\xC3\xA4rger", "K", "x"},
    {"OnlyFirstSectionSearched", "[D]\na=1\n[E]\nb=0\n[d]\nb=2\n", "D", "b", "def"},
    {"FirstMatchingKeyWins", "[D]\nk=1\nK=2\n", "D", "k", "1"},
    {"KeysBeforeAnySectionIgnored", "k=v\n[D]\n", "D", "k", "def"},
    {"OtherSectionsKeysUnseen", "[E]\nk=v\n[D]\nj=w\n", "D", "k", "def"},
    {"MissingSection", "[E]\nk=v\n", "D", "k", "def"},
    {"DoubleQuotesStripped", "[D]\nk=\" a b \"\n", "D", "k", " a b "},
    {"SingleQuotesStripped", "[D]\nk='v'\n", "D", "k", "v"},
    {"UnmatchedQuotesKept", "[D]\nk=\"v'\n", "D", "k", "\"v'"},
    {"LoneQuoteKept", "[D]\nk=\"\n", "D", "k", "\""},
    {"TwoQuotesGiveEmpty", "[D]\nk=''\n", "D", "k", ""},
    {"NulEndsValue", "[D]\nk=ab\0cd\n"s, "D", "k", "ab"},
    {"NulEndsKeyName", "[D]\nk\0junk=v\n"s, "D", "k", "v"},
    {"NulEndsSectionName", "[D\0junk]\nk=v\n"s, "D", "k", "v"},
    {"CutToBufferSizeMinusOne", "[D]\nk=" + k300 + "\n", "D", "k", std::string(254, 'v')},
    {"CutCountsCharactersNotBytes", "[D]\nk=" + std::string(300, '\xE9') + "\n", "D", "k",
     [] {
         std::string s;
         for (int i = 0; i < 254; ++i) s += "\xC3\xA9";
         return s;
     }()},
    {"CutKeepsSurrogatePairsWhole", utf16(u"[D]\nk=ab\U0001F600c\n", false), "D", "k",
     "ab\xF0\x9F\x98\x80", 4},
    {"DefaultIsCutToo", "", "D", "k", "de", 3},
    {"BufferOfOneGivesNothing", "[D]\nk=v\n", "D", "k", "", 1},
    {"BufferOfZeroGivesNothing", "[D]\nk=v\n", "D", "k", "", 0},
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class ProfileRule : public ::testing::TestWithParam<Row> {};

TEST_P(ProfileRule, GivesTheExpectedValue) {
    const Row& r = GetParam();
    EXPECT_EQ(platform::profileStringFromBytes(r.file, r.section, r.key, "def", r.bufferSize),
              r.expected);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileRule, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.name); });

class ProfileFile : public ::testing::Test {
  protected:
    fs::path write(const char* name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }
    std::string lookup(const fs::path& file) {
        return platform::profileString(file, "Directories", "quvex", "def", 255);
    }
    qs_test::TempFolder folder_{"qs-ini"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(ProfileFile, ReadsTheFileFromDisk) {
    EXPECT_EQ(lookup(write("skins.ini", "[Directories]\r\nquvex = \"img\" \r\n")), "img");
}

TEST_F(ProfileFile, TenMegabytesAreReadToTheEnd) {
    std::string big;
    while (big.size() < (10u << 20)) big += "[Other]\r\nkey=" + std::string(100, 'x') + "\r\n";
    EXPECT_EQ(lookup(write("big.ini", big + "[Directories]\r\nquvex=far\r\n")), "far");
}

TEST_F(ProfileFile, WhatIsNotAnIniFileGivesTheDefault) {
    std::string binary(64 << 10, '\0');
    std::mt19937 random(7);
    for (char& c : binary) c = static_cast<char>(random());
    // A real entry, then zeros (sparse) past the 64 MB we read at most.
    const fs::path huge = write("huge.ini", "[Directories]\r\nquvex=found\r\n");
    fs::resize_file(huge, (64u << 20) + 1);
    const fs::path fifo = dir_ / "fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder.ini");

    for (const fs::path& file : {dir_ / "missing.ini", write("empty.ini", ""),
                                 write("binary.ini", binary), huge, fifo, dir_ / "folder.ini"}) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(lookup(file), "def");
    }
}

}  // namespace
