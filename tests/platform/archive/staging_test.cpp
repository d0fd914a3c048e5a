// Unpacking into a hidden folder first: only whole folders reach the
// destination, never over anything, and leftovers of a run that died go.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "platform/archive/staging.h"
#include "platform/base/faults.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using platform::StagingFolder;

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Staging, MovesWholeFoldersIntoPlaceAndRemovesTheRest) {
    qs_test::TempFolder temp;
    fs::create_directory(temp.path() / "Blue");
    {
        auto staging = StagingFolder::make(temp.path(), "C:\\skins");
        ASSERT_TRUE(staging.ok());
        for (const char* name : {"red", "blue", "half"}) {
            fs::create_directory(staging->path() / name);
            std::ofstream(staging->path() / name / "ti59-6.bmp") << name;
        }
        ASSERT_TRUE(staging->moveIntoPlace("red", "red").ok());
        const auto taken = staging->moveIntoPlace("blue", "blue");
        ASSERT_FALSE(taken.ok());
        EXPECT_EQ(taken.error().kind, platform::ErrorKind::AlreadyExists);
        EXPECT_EQ(taken.error().path, "C:\\skins\\blue");
        ASSERT_TRUE(staging->moveIntoPlace("blue", "blue (2)").ok());
    }
    EXPECT_EQ(entries(temp.path()), (std::vector<std::string>{"Blue", "blue (2)", "red"}));
    EXPECT_TRUE(fs::is_empty(temp.path() / "Blue"));
    std::ifstream red(temp.path() / "red" / "ti59-6.bmp");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(red), {}), "red");
}

TEST(Staging, LeftoversGoButALiveRunsFolderStays) {
    qs_test::TempFolder temp;
    // What a killed run leaves: a staging folder nobody holds, with content.
    const fs::path left = temp.path() / ".~qs-staging-1-7.tmp";
    fs::create_directories(left / "blue");
    std::ofstream(left / "blue" / "half.bmp") << "cut";
    // Names like ours that are not ours stay.
    fs::create_directory(temp.path() / ".~qs-staging-notes");
    fs::create_directory(temp.path() / "quvex");

    auto live = StagingFolder::make(temp.path(), "C:\\skins");
    ASSERT_TRUE(live.ok());
    platform::removeStaleStaging(temp.path());

    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::is_directory(live->path()));
    EXPECT_TRUE(fs::is_directory(temp.path() / ".~qs-staging-notes"));
    EXPECT_TRUE(fs::is_directory(temp.path() / "quvex"));
}

// A folder a run was filling file by file (where renaming a folder drops its
// contents) carries a mark: one whose run died goes, one held by a live run
// stays, and a skin that merely holds a hidden file stays.
TEST(Staging, HalfFilledFoldersOfDeadRunsGo) {
    qs_test::TempFolder temp;
    const std::string mark = ".~qs-filling.tmp";
    fs::create_directories(temp.path() / "dead");
    std::ofstream(temp.path() / "dead" / mark) << "";
    std::ofstream(temp.path() / "dead" / "half.bmp") << "cut";
    fs::create_directories(temp.path() / "live");
    std::ofstream(temp.path() / "live" / mark) << "";
    fs::create_directories(temp.path() / "whole");
    std::ofstream(temp.path() / "whole" / ".hidden.bmp") << "kept";
    const int held = ::open((temp.path() / "live" / mark).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    platform::removeStaleStaging(temp.path());
    ::close(held);

    EXPECT_EQ(entries(temp.path()), (std::vector<std::string>{"live", "whole"}));
    EXPECT_EQ(entries(temp.path() / "whole"), (std::vector<std::string>{".hidden.bmp"}));
}

// Two looks, red and blue, each with a file and a folder holding another.
void putRedAndBlue(const fs::path& dir) {
    for (const char* name : {"red", "blue"}) {
        fs::create_directories(dir / name / "deeper");
        std::ofstream(dir / name / "a.bmp") << name;
        std::ofstream(dir / name / "deeper" / "b.bmp") << "b";
    }
}

// Filled in place file by file (as where renaming a folder drops what it
// holds): the folder stands whole without the mark once done; a file that
// cannot be moved takes the whole folder out again.
TEST(Staging, FillingInPlaceLeavesAWholeFolderOrNone) {
    qs_test::TempFolder temp;
    auto staging = StagingFolder::make(temp.path(), "C:\\skins");
    ASSERT_TRUE(staging.ok());
    putRedAndBlue(staging->path());

    ASSERT_TRUE(staging->fillInPlace("red", "Red").ok());
    {
        const platform::faults::ScopedFault fault(platform::faults::Operation::Rename, 2, EIO);
        const auto failed = staging->fillInPlace("blue", "blue");
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().path, "C:\\skins\\blue");
    }
    const auto taken = staging->fillInPlace("blue", "RED");
    ASSERT_FALSE(taken.ok());

    EXPECT_EQ(entries(temp.path() / "Red"), (std::vector<std::string>{"a.bmp", "deeper"}));
    EXPECT_EQ(entries(temp.path() / "Red" / "deeper"), (std::vector<std::string>{"b.bmp"}));
    EXPECT_FALSE(fs::exists(temp.path() / "blue"));
    EXPECT_FALSE(platform::beingFilled(temp.path() / "Red"));
}

// Several at once, as a pack's looks are placed: a file that cannot be moved
// in the last folder takes every folder of the batch out again.
TEST(Staging, FillingSeveralInPlaceLeavesAllOrNone) {
    qs_test::TempFolder temp;
    auto staging = StagingFolder::make(temp.path(), "C:\\skins");
    ASSERT_TRUE(staging.ok());
    putRedAndBlue(staging->path());
    const std::vector<StagingFolder::Move> both = {{"red", "Red"}, {"blue", "blue"}};
    {
        const platform::faults::ScopedFault fault(platform::faults::Operation::Rename, 3, EIO);
        const auto failed = staging->fillInPlace(both);
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().path, "C:\\skins\\blue");
    }
    EXPECT_FALSE(fs::exists(temp.path() / "Red"));
    EXPECT_FALSE(fs::exists(temp.path() / "blue"));

    auto again = StagingFolder::make(temp.path(), "C:\\skins");
    ASSERT_TRUE(again.ok());
    putRedAndBlue(again->path());
    ASSERT_TRUE(again->fillInPlace(both).ok());
    for (const char* name : {"Red", "blue"}) {
        EXPECT_EQ(entries(temp.path() / name), (std::vector<std::string>{"a.bmp", "deeper"}));
        EXPECT_EQ(entries(temp.path() / name / "deeper"), (std::vector<std::string>{"b.bmp"}));
        EXPECT_FALSE(platform::beingFilled(temp.path() / name));
    }
}

TEST(Staging, AMissingParentIsAnError) {
    qs_test::TempFolder temp;
    auto staging = StagingFolder::make(temp.path() / "gone", "C:\\gone");
    ASSERT_FALSE(staging.ok());
    EXPECT_EQ(staging.error().kind, platform::ErrorKind::PathNotFound);
    EXPECT_EQ(staging.error().path, "C:\\gone");
}

}  // namespace
