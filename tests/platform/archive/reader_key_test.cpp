// When two readers share an archive, names that could meet on the disk must
// go to one reader, or the two would each make their own folder for "Blue"
// and "blue", or race a file against the folder another entry needs there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive/zip_name.h"

namespace {

using platform::EntryPath;
using platform::readerKey;
using platform::SharedFolders;

struct Entry {
    const char* name;
    bool folder = false;
};

struct Case {
    const char* title;
    std::vector<Entry> entries;
    std::size_t shared;                                     // folders all entries lie in
    std::vector<std::pair<const char*, const char*>> meet;  // must go to one reader
    std::vector<std::pair<const char*, const char*>> part;  // may go to two
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.title;
}

EntryPath parsed(const char* name) {
    auto path = platform::parseEntryName(name);
    if (!path) throw std::runtime_error(std::string("unparsed: ") + name);
    return *path;
}

class ReaderKey : public ::testing::TestWithParam<Case> {};

TEST_P(ReaderKey, NamesThatCouldMeetGoToOneReader) {
    const Case& c = GetParam();
    SharedFolders shared;
    for (const Entry& e : c.entries) shared.add(parsed(e.name), e.folder);
    ASSERT_EQ(shared.count(), c.shared);
    const auto key = [&](const char* name) { return readerKey(parsed(name), shared.count()); };
    for (const auto& [a, b] : c.meet) EXPECT_EQ(key(a), key(b)) << a << " and " << b;
    for (const auto& [a, b] : c.part) EXPECT_NE(key(a), key(b)) << a << " and " << b;
}

const Case kCases[] = {
    {"LooksOfAPack",
     {{"./look0/", true}, {"look0/a.bmp"}, {"look1/a.bmp"}, {"quvex/ti59-6.bmp"}},
     0,
     {{"look0/", "look0/a.bmp"}, {"look1/a.bmp", "Look1/b.bmp"}},
     {{"look0/a.bmp", "look1/a.bmp"}, {"look1/a.bmp", "quvex/ti59-6.bmp"}}},
    {"SkinsBelowOneFolder",
     {{"pack/", true},
      {"pack/Blue/a.bmp"},
      {"pack/blue/B.bmp"},
      {"pack/red"},
      {"pack/RED/x.bmp"},
      {"pack/green/g.bmp"}},
     1,
     {{"pack/Blue/a.bmp", "pack/blue/B.bmp"}, {"pack/red", "pack/RED/x.bmp"}},
     {{"pack/Blue/a.bmp", "pack/green/g.bmp"}}},
    {"TopFolderInTwoCases",
     {{"Pack/a/x.bmp"}, {"pack/b/y.bmp"}},
     0,
     {{"Pack/a/x.bmp", "pack/b/y.bmp"}},
     {}},
    {"FilesOfOneFolder",
     {{"skin/a.bmp"}, {"skin/A.BMP"}, {"skin/b.bmp"}},
     1,
     {{"skin/a.bmp", "skin/A.BMP"}},
     {{"skin/a.bmp", "skin/b.bmp"}}},
    {"FileWhereAFolderGoes",
     {{"face.bmp"}, {"Face.bmp/x.bmp"}, {"blue/a.bmp"}},
     0,
     {{"face.bmp", "Face.bmp/x.bmp"}},
     {{"face.bmp", "blue/a.bmp"}}},
    {"SharedUpToACaseVariant",
     {{"a/b/c/1.bmp"}, {"a/b/c/2.bmp"}, {"a/b/C/3.bmp"}, {"a/b/d/4.bmp"}},
     2,
     {{"a/b/c/1.bmp", "a/b/C/3.bmp"}},
     {{"a/b/c/1.bmp", "a/b/d/4.bmp"}}},
};

INSTANTIATE_TEST_SUITE_P(Zip, ReaderKey, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.title); });

// Seven looks of 60 files: each look stays with one reader, and the two
// end within a look of each other, whether the archive lists its folders
// first (as bsdtar writes them) or only with their files.
TEST(ReaderShares, ShareAPackEvenly) {
    constexpr std::uint64_t kFile = 200'000;
    for (const bool foldersFirst : {true, false}) {
        SCOPED_TRACE(foldersFirst ? "folders first" : "no folder entries");
        platform::ReaderShares shares(2);
        std::vector<std::uint64_t> bytes(2);
        const auto look = [](int i) { return "look" + std::to_string(i) + "/"; };
        if (foldersFirst) {
            for (int i = 0; i < 7; ++i) shares.of(look(i), 0);
        }
        for (int i = 0; i < 7; ++i) {
            const std::size_t first = shares.of(look(i), kFile);
            bytes[first] += kFile;
            for (int f = 1; f < 60; ++f) {
                ASSERT_EQ(shares.of(look(i), kFile), first) << look(i);
                bytes[first] += kFile;
            }
        }
        EXPECT_GT(bytes[0], 0u);
        EXPECT_GT(bytes[1], 0u);
        const std::uint64_t apart = bytes[0] > bytes[1] ? bytes[0] - bytes[1] : bytes[1] - bytes[0];
        EXPECT_LE(apart, 60 * kFile);
    }
}

// Files of one folder, each its own key, of sizes that vary.
TEST(ReaderShares, ShareFilesOfOneFolderByTheirBytes) {
    platform::ReaderShares shares(2);
    std::vector<std::uint64_t> bytes(2);
    std::uint64_t largest = 0;
    for (std::uint64_t i = 0; i < 200; ++i) {
        const std::uint64_t size = 1000 + (i * 7919) % 50'000;
        largest = std::max(largest, size);
        bytes[shares.of("skin/" + std::to_string(i) + ".bmp/", size)] += size;
    }
    const std::uint64_t apart = bytes[0] > bytes[1] ? bytes[0] - bytes[1] : bytes[1] - bytes[0];
    EXPECT_LE(apart, largest);
}

}  // namespace
