// File list: which names it lists for a pattern, and what it keeps when its
// folder cannot be read.
#include "controls/file_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/prefix_fixture.h"

namespace {

using controls::FileList;
using platform::ErrorKind;
using qs_test::TempPrefix;

// C:\skin holds a.bmp, B.BMP, c.Bmp, notes.txt, README, the hidden
// .thumbs.bmp and a folder named folder.bmp; D:\ holds d.bmp. The process
// runs in C:\skin.
class FileListTest : public ::testing::Test {
  protected:
    // The files are written while system_ is being built, before list_ exists, so the list's first
    // reading already finds them.
    FileListTest() : system_(makeSystem(prefix_)), list_(system_) {}

    static platform::System makeSystem(const TempPrefix& prefix) {
        const auto skin = prefix.root('c') / "skin";
        // The names differ in case to test both sorting and matching, and README has no extension,
        // to test what "*.*" takes in.
        for (const char* name : {"a.bmp", "B.BMP", "c.Bmp", "notes.txt", "README", ".thumbs.bmp"}) {
            TempPrefix::writeFile(skin / name, "x");
        }
        TempPrefix::hide(skin / ".thumbs.bmp");
        // The folder's name matches "*.bmp", so a list that failed to tell folders from files
        // would show it.
        TempPrefix::makeFolder(skin / "folder.bmp");
        TempPrefix::writeFile(prefix.root('d') / "d.bmp", "x");
        return prefix.system(skin);
    }

    // Reads the names through listCount() and name(), in list order, so comparing the result
    // checks the sorting too.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int i = 0; i < list_.listCount(); ++i) out.push_back(list_.name(i));
        return out;
    }

    TempPrefix prefix_;
    platform::System system_;
    FileList list_;
};

using Names = std::vector<std::string>;

// "*.*" has to match README although that name holds no dot. The hidden file and the folder must
// stay out.
TEST_F(FileListTest, StartsOnTheCurrentFolderWithEveryVisibleFile) {
    EXPECT_EQ(list_.path(), "C:\\skin");
    EXPECT_EQ(list_.pattern(), "*.*");
    EXPECT_EQ(names(), (Names{"a.bmp", "B.BMP", "c.Bmp", "notes.txt", "README"}));
    EXPECT_EQ(list_.count(), list_.listCount()) << "shown rows follow the names";
}

struct PatternCase {
    const char* name;
    const char* pattern;
    Names expected;
};

class FileListPattern : public FileListTest, public ::testing::WithParamInterface<PatternCase> {};

// Each case starts from a list filled with "*.*"; setPattern() must reread the folder by itself,
// as no setPath() follows.
TEST_P(FileListPattern, ListsMatchingFilesWithoutRegardToCase) {
    list_.setPattern(GetParam().pattern);
    EXPECT_EQ(names(), GetParam().expected);
}

// "?" stands for exactly one character, and all three bitmaps have a one-letter base name. "*.dib"
// must empty the list: no match in a readable folder is a valid result, unlike a folder that can't
// be read.
const PatternCase kPatternCases[] = {
    {"Bmp", "*.bmp", {"a.bmp", "B.BMP", "c.Bmp"}},
    {"UpperBmp", "*.BMP", {"a.bmp", "B.BMP", "c.Bmp"}},
    {"OneCharName", "?.bmp", {"a.bmp", "B.BMP", "c.Bmp"}},
    {"NoMatch", "*.dib", {}},
    {"EmptyMeansAll", "", {"a.bmp", "B.BMP", "c.Bmp", "notes.txt", "README"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileListPattern, ::testing::ValuesIn(kPatternCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The pattern is set first and must survive the change of folder.
TEST_F(FileListTest, BareDriveListsThatDrivesCurrentFolder) {
    list_.setPattern("*.bmp");
    ASSERT_TRUE(list_.setPath("d:").ok());
    EXPECT_EQ(list_.path(), "D:\\");
    EXPECT_EQ(names(), (Names{"d.bmp"}));
}

TEST_F(FileListTest, FolderThatCannotBeReadKeepsEntriesAndPath) {
    list_.setPattern("*.bmp");
    const auto other = TempPrefix::makeFolder(prefix_.root('c') / "Other");
    TempPrefix::writeFile(other / "x.bmp", "x");
    // Asked for as "other", the folder is reported as "Other", the spelling on disk.
    ASSERT_TRUE(list_.setPath("C:\\other").ok());
    EXPECT_EQ(list_.path(), "C:\\Other");
    std::filesystem::remove_all(other);

    // Three ways to fail: the shown folder itself has vanished, the folder never existed, or the
    // drive isn't ready. Each must leave the path and the last good entries in place.
    for (const char* gone : {"C:\\Other", "C:\\never", "E:\\"}) {
        auto result = list_.setPath(gone);
        ASSERT_FALSE(result.ok()) << gone;
        EXPECT_EQ(list_.path(), "C:\\Other") << gone;
        EXPECT_EQ(names(), (Names{"x.bmp"})) << gone;
    }
    EXPECT_EQ(list_.setPath("C:\\never").error().kind, ErrorKind::PathNotFound);
    EXPECT_EQ(list_.setPath("E:\\").error().kind, ErrorKind::DeviceUnavailable);
}

// The new pattern is stored although the folder can't be reread, so x.bmp stays listed while the
// pattern is already "*.txt".
TEST_F(FileListTest, NewPatternOnAVanishedFolderKeepsTheEntries) {
    const auto other = TempPrefix::makeFolder(prefix_.root('c') / "other");
    TempPrefix::writeFile(other / "x.bmp", "x");
    ASSERT_TRUE(list_.setPath("C:\\other").ok());
    std::filesystem::remove_all(other);
    list_.setPattern("*.txt");
    EXPECT_EQ(list_.pattern(), "*.txt");
    EXPECT_EQ(names(), (Names{"x.bmp"}));
}

// Valid indexes run from 0 to listCount() - 1; these are the nearest ones outside on either side.
TEST_F(FileListTest, NameOutsideTheListIsEmpty) {
    EXPECT_EQ(list_.name(-1), "");
    EXPECT_EQ(list_.name(list_.listCount()), "");
}

}  // namespace
