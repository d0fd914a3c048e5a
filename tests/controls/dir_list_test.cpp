// Directory list: what setPath() does to the path, the list index and the
// change event, and how refresh() differs from a change.
#include "controls/dir_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/prefix_fixture.h"

namespace {

using controls::DirList;
using platform::ErrorKind;
using qs_test::TempPrefix;

// C:\quvex\{bmps,skins\{Blue,green,Red}}, a file C:\quvex\readme.txt and
// D:\games; the process runs in C:\quvex.
class DirListTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so prefix_ already exists when makeSystem() fills
    // it, and the folders are on disk when list_ is built. The handler goes in last, so only
    // events after construction reach changes_.
    DirListTest() : system_(makeSystem(prefix_)), list_(system_) {
        // Path and index are read from the list inside the event, so a test can check the state a
        // handler would find there, not just the state after setPath() returns.
        list_.setChangeHandler([this] {
            ++changes_;
            seenPaths_.push_back(list_.path());
            seenIndex_.push_back(list_.listIndex());
        });
    }

    // Static because it runs in the initializer list, before system_ and list_ exist; it may touch
    // nothing but the prefix passed in.
    static platform::System makeSystem(const TempPrefix& prefix) {
        const auto c = prefix.root('c');
        // The mixed case is deliberate: byte order would give Blue, Red, green, while the tests
        // expect Blue, green, Red, so the sort has to ignore case.
        for (const char* skin : {"Blue", "green", "Red"})
            TempPrefix::makeFolder(c / "quvex/skins" / skin);
        TempPrefix::makeFolder(c / "quvex/bmps");
        TempPrefix::writeFile(c / "quvex/readme.txt", "text");
        TempPrefix::makeFolder(prefix.root('d') / "games");
        return prefix.system(c / "quvex");
    }

    // Returns the whole list from top to bottom. In C:\quvex the first loop reads -1 (C:\quvex),
    // then -2 (C:\), and stops at -3, which is empty; inserting at the front puts the root first.
    // The subfolders then follow from index 0.
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        // The loop ends only because entryPath() gives an empty string above the root; there is no
        // count of the open folders to use as a bound.
        for (int i = -1; !list_.entryPath(i).empty(); --i)
            out.insert(out.begin(), list_.entryPath(i));
        for (int i = 0; i < list_.subfolderCount(); ++i) out.push_back(list_.entryPath(i));
        return out;
    }

    // Keep these three in this order: system_ is made from prefix_ and list_ from system_, and
    // they are destroyed in reverse.
    TempPrefix prefix_;
    platform::System system_;
    DirList list_;
    int changes_ = 0;
    std::vector<std::string> seenPaths_;
    std::vector<int> seenIndex_;
};

TEST_F(DirListTest, StartsOnTheProcessCurrentFolder) {
    EXPECT_EQ(list_.path(), "C:\\quvex");
    EXPECT_EQ(list_.listIndex(), -1);
    // readme.txt lies in the same folder but is not expected here, since only folders are entries.
    EXPECT_EQ(entries(), (std::vector<std::string>{"C:\\", "C:\\quvex", "C:\\quvex\\bmps",
                                                   "C:\\quvex\\skins"}));
}

struct SetPathCase {
    const char* name;
    const char* input;
    const char* path;  // expected path afterwards
    int changes;
    // Empty means setPath() must succeed; otherwise it must fail with this kind.
    std::optional<ErrorKind> error;
};

class DirListSetPath : public DirListTest, public ::testing::WithParamInterface<SetPathCase> {};

// On failure the old path must stand and no event may be raised. The index ends at -1, the open
// folder, in success and failure alike.
TEST_P(DirListSetPath, ChangesPathAndRaisesEventOnlyOnChange) {
    const SetPathCase& c = GetParam();
    auto result = list_.setPath(c.input);
    if (c.error) {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, *c.error) << result.error().message();
    } else {
        // The message is only evaluated when the assertion fails, so error() is not called on a
        // successful result.
        EXPECT_TRUE(result.ok()) << result.error().message();
    }
    EXPECT_EQ(list_.path(), c.path);
    EXPECT_EQ(changes_, c.changes);
    EXPECT_EQ(list_.listIndex(), -1);
    // The handler ran after the list was rebuilt, not before.
    for (const std::string& seen : seenPaths_) EXPECT_EQ(seen, c.path);
    // Without an event both vectors are empty and these loops check nothing; the changes_ count
    // above covers that case.
    for (int seen : seenIndex_) EXPECT_EQ(seen, -1);
}

// Relative input resolves against C:\quvex, so "skins\red" opens C:\quvex\skins\Red. "c:" names
// the folder already shown and gives 0 changes, while "D:" opens another one and gives 1. A drive
// that exists but is not ready and a letter with no drive must report different kinds.
const SetPathCase kSetPathCases[] = {
    {"FullPath", "C:\\quvex\\skins", "C:\\quvex\\skins", 1, {}},
    {"OtherCaseTakesDiskNames", "c:/QUVEX//SKINS\\", "C:\\quvex\\skins", 1, {}},
    {"RelativeToCurrentFolder", "skins\\red", "C:\\quvex\\skins\\Red", 1, {}},
    {"DotDot", "C:\\quvex\\skins\\..\\bmps", "C:\\quvex\\bmps", 1, {}},
    {"Root", "C:\\", "C:\\", 1, {}},
    {"BareDriveOpensItsCurrentFolder", "D:", "D:\\", 1, {}},
    {"BareCurrentDriveIsTheCurrentFolder", "c:", "C:\\quvex", 0, {}},
    {"SameFolderOtherCaseNoEvent", "C:\\QuVeX", "C:\\quvex", 0, {}},
    {"MissingFolder", "C:\\quvex\\nothere", "C:\\quvex", 0, ErrorKind::PathNotFound},
    {"MissingBelowMissing", "C:\\no\\such", "C:\\quvex", 0, ErrorKind::PathNotFound},
    {"FileIsNoFolder", "C:\\quvex\\readme.txt", "C:\\quvex", 0, ErrorKind::PathNotFound},
    {"DriveNotReady", "E:\\", "C:\\quvex", 0, ErrorKind::DeviceUnavailable},
    {"NoSuchDrive", "Q:\\", "C:\\quvex", 0, ErrorKind::PathNotFound},
    {"BadName", "C:\\a|b", "C:\\quvex", 0, ErrorKind::BadFileName},
};

// The name field becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DirListSetPath, ::testing::ValuesIn(kSetPathCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Going up from -1, each step is one parent. The rows for -4 and 3 lie just past the two ends and
// must give an empty path.
TEST_F(DirListTest, ListIndexCountsUpFromOpenFolderAndSubfoldersFromZero) {
    ASSERT_TRUE(list_.setPath("C:\\quvex\\skins").ok());
    const std::vector<std::pair<int, std::string>> expected = {
        {-4, ""},
        {-3, "C:\\"},
        {-2, "C:\\quvex"},
        {-1, "C:\\quvex\\skins"},
        {0, "C:\\quvex\\skins\\Blue"},
        {1, "C:\\quvex\\skins\\green"},
        {2, "C:\\quvex\\skins\\Red"},
        {3, ""},
    };
    for (const auto& [index, path] : expected) EXPECT_EQ(list_.entryPath(index), path) << index;
    EXPECT_EQ(list_.subfolderCount(), 3);
}

// A root has no parent, so the upper part is one entry long and -2 is already past its end.
TEST_F(DirListTest, AtRootTheOpenFolderIsTheFirstEntry) {
    ASSERT_TRUE(list_.setPath("D:\\").ok());
    EXPECT_EQ(list_.entryPath(-1), "D:\\");
    EXPECT_EQ(list_.entryPath(-2), "");
    EXPECT_EQ(list_.entryPath(0), "D:\\games");
}

TEST_F(DirListTest, SettingTheShownFolderPutsTheHighlightBackWithoutEvent) {
    // Index 1 is C:\quvex\skins, after bmps at 0. Highlighting it does not open it, so the path
    // stays C:\quvex and no event is raised.
    list_.setListIndex(1);
    ASSERT_EQ(list_.listIndex(), 1);
    ASSERT_TRUE(list_.setPath("C:\\quvex").ok());
    EXPECT_EQ(list_.listIndex(), -1);
    EXPECT_EQ(changes_, 0);
}

// Setting skins runs the handler, which sets Blue and so runs it again, giving 2 events. The outer
// setPath() must not put skins back once the inner call has returned.
TEST_F(DirListTest, HandlerMaySetThePathAgain) {
    list_.setChangeHandler([this] {
        ++changes_;
        // This condition ends the recursion: in the nested call the path is Blue, so nothing more
        // is set.
        if (list_.path() == "C:\\quvex\\skins") {
            EXPECT_TRUE(list_.setPath("C:\\quvex\\skins\\Blue").ok());
        }
    });
    ASSERT_TRUE(list_.setPath("C:\\quvex\\skins").ok());
    EXPECT_EQ(list_.path(), "C:\\quvex\\skins\\Blue");
    EXPECT_EQ(changes_, 2);
}

TEST_F(DirListTest, RefreshShowsNewFoldersWithoutEventAndKeepsTheHighlight) {
    ASSERT_TRUE(list_.setPath("C:\\quvex\\skins").ok());
    list_.setListIndex(2);  // Red
    const auto skins = prefix_.root('c') / "quvex/skins";
    TempPrefix::makeFolder(skins / "Amber");
    // remove() deletes a directory only when it is empty, which holds for the skin folders made by
    // the fixture.
    std::filesystem::remove(skins / "green");
    EXPECT_EQ(list_.subfolderCount(), 3) << "the list reads the folder only on a change";

    list_.refresh();
    // The one event comes from setPath() above; refresh() adds none.
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(list_.path(), "C:\\quvex\\skins");
    EXPECT_EQ(entries(), (std::vector<std::string>{
                             "C:\\", "C:\\quvex", "C:\\quvex\\skins", "C:\\quvex\\skins\\Amber",
                             "C:\\quvex\\skins\\Blue", "C:\\quvex\\skins\\Red"}));
    // The highlight is checked by the folder it names, because an index alone could point at
    // another folder once the entries change.
    EXPECT_EQ(list_.entryPath(list_.listIndex()), "C:\\quvex\\skins\\Red");
}

// With Blue gone, green moves up to index 0. The highlight must fall back to -1 and not pass
// silently to the folder that took the slot.
TEST_F(DirListTest, RefreshMovesTheHighlightToTheOpenFolderWhenItsFolderWentAway) {
    ASSERT_TRUE(list_.setPath("C:\\quvex\\skins").ok());
    list_.setListIndex(0);  // Blue
    std::filesystem::remove(prefix_.root('c') / "quvex/skins/Blue");
    list_.refresh();
    EXPECT_EQ(list_.listIndex(), -1);
    EXPECT_EQ(list_.subfolderCount(), 2);
}

// When the open folder can't be read, refresh() leaves path and entries alone, so the parent is
// still found at -2. The single event is the one from setPath().
TEST_F(DirListTest, RefreshOfAVanishedFolderKeepsTheList) {
    ASSERT_TRUE(list_.setPath("C:\\quvex\\skins\\green").ok());
    std::filesystem::remove(prefix_.root('c') / "quvex/skins/green");
    list_.refresh();
    EXPECT_EQ(list_.path(), "C:\\quvex\\skins\\green");
    EXPECT_EQ(list_.entryPath(-2), "C:\\quvex\\skins");
    EXPECT_EQ(changes_, 1);
}

TEST_F(DirListTest, HiddenFoldersAreLeftOut) {
    // Made before setPath(), since the list reads the disk when a folder is opened. The count must
    // stay at the three visible skins.
    TempPrefix::hide(TempPrefix::makeFolder(prefix_.root('c') / "quvex/skins/.cache"));
    ASSERT_TRUE(list_.setPath("C:\\quvex\\skins").ok());
    EXPECT_EQ(list_.subfolderCount(), 3);
}

}  // namespace
