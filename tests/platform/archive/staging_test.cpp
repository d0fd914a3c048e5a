// Unpacking into a hidden folder first: only whole folders reach the
// destination, never over anything, and leftovers of a run that died go.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>

#include "platform/archive/staging.h"
#include "platform/base/faults.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using platform::StagingFolder;

// The sweep over what a listing of `parent` gives it.
void sweep(const fs::path& parent) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(parent)) names.push_back(e.path().filename());
    platform::removeStaleStaging(parent, names);
}

// A host folder under the Windows name errors give it.
platform::ResolvedPath at(const fs::path& host, const char* win) {
    return {*platform::parseWinPath(win, win), host};
}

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
        auto staging = StagingFolder::make(at(temp.path(), "C:\\skins"));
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

    auto live = StagingFolder::make(at(temp.path(), "C:\\skins"));
    ASSERT_TRUE(live.ok());
    sweep(temp.path());

    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::is_directory(live->path()));
    EXPECT_TRUE(fs::is_directory(temp.path() / ".~qs-staging-notes"));
    EXPECT_TRUE(fs::is_directory(temp.path() / "quvex"));
}

// A mark or a note is ours only when a run of ours wrote it: planted ones,
// of any type, remove nothing and never block, and a live run's folder stays.
TEST(Staging, PlantedMarksAndNotesRemoveNothing) {
    qs_test::TempFolder temp;
    const fs::path parent = temp.path();
    const std::string mark = ".~qs-filling.tmp", note = ".~qs-fill-note-1-1.tmp";
    auto skin = [&](const std::string& name) {
        fs::create_directories(parent / name);
        std::ofstream(parent / name / "ti59-6.bmp") << "the user's " << name;
        return parent / name;
    };
    std::ofstream(skin("file-mark") / mark) << "";
    fs::create_directory(skin("folder-mark") / mark);
    ASSERT_EQ(::mkfifo((skin("fifo-mark") / mark).c_str(), 0600), 0);
    fs::create_symlink(parent / "file-mark" / mark, skin("link-mark") / mark);
    // A dead run's staging folder whose note is not ours names a folder
    // holding our mark; another's note, a FIFO, names nothing.
    std::ofstream(skin("named-by-a-stranger") / mark) << "";
    const fs::path strangers = parent / ".~qs-staging-1-1.tmp";
    fs::create_directory(strangers);
    std::ofstream(strangers / note) << std::string("not ours\0T\0named-by-a-stranger\0", 31);
    const fs::path fifoNote = parent / ".~qs-staging-1-2.tmp";
    fs::create_directory(fifoNote);
    ASSERT_EQ(::mkfifo((fifoNote / note).c_str(), 0600), 0);
    // A folder of ours holding more than we moved there stays whole.
    auto live = StagingFolder::make(at(parent, "C:\\skins"));
    ASSERT_TRUE(live.ok());
    fs::create_directories(live->path() / "red");
    std::ofstream(live->path() / "red" / "a.bmp") << "red";
    ASSERT_TRUE(live->fillInPlace("red", "red").ok());
    std::ofstream(parent / "red" / mark) << "";
    std::ofstream(parent / "red" / "mine.bmp") << "the user's own, put in since";
    const auto before = [&] {
        std::vector<std::string> all;
        for (const auto& e : fs::recursive_directory_iterator(parent)) {
            if (!e.path().string().starts_with((parent / ".~qs-staging-").string()))
                all.push_back(fs::relative(e.path(), parent));
        }
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto was = before();

    sweep(parent);

    EXPECT_EQ(before(), was);
    EXPECT_FALSE(fs::exists(strangers));
    EXPECT_FALSE(fs::exists(fifoNote));
    EXPECT_TRUE(fs::is_directory(live->path()));
    for (const char* name : {"folder-mark", "fifo-mark", "link-mark"}) {
        EXPECT_FALSE(platform::beingFilled(parent / name)) << name;
    }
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
    auto staging = StagingFolder::make(at(temp.path(), "C:\\skins"));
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
    auto staging = StagingFolder::make(at(temp.path(), "C:\\skins"));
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

    auto again = StagingFolder::make(at(temp.path(), "C:\\skins"));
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
    auto staging = StagingFolder::make(at(temp.path() / "gone", "C:\\gone"));
    ASSERT_FALSE(staging.ok());
    EXPECT_EQ(staging.error().kind, platform::ErrorKind::PathNotFound);
    EXPECT_EQ(staging.error().path, "C:\\gone");
}

}  // namespace

namespace kill_test {

// A kill at the nth step of filling red and blue in place.
std::atomic<int> gKillAt{0};
void killAtStep(platform::faults::Step step) {
    using platform::faults::Step;
    if (step != Step::Filled && step != Step::Tidied) return;
    if (gKillAt.fetch_sub(1) == 1) ::kill(::getpid(), SIGKILL);
}

// Runs `work` in a child killed at its nth step; true when it was killed.
bool killedAt(int n, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        gKillAt = n;
        platform::faults::setStepHook(killAtStep);
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace kill_test

// Killed at every step of filling two folders in place, and the next start
// killed at every step of removing what was left: each folder is whole or
// absent once a start is done, with nothing of ours left.
TEST(Staging, AKillAtAnyMomentOfFillingLeavesEachFolderWholeOrAbsent) {
    bool finished = false;
    int kills = 0;
    for (int n = 1; !finished && n < 100; ++n) {
        for (int m = 1;; ++m) {
            qs_test::TempFolder temp;
            finished = !kill_test::killedAt(n, [&] {
                auto staging = StagingFolder::make(at(temp.path(), "C:\\skins"));
                putRedAndBlue(staging->path());
                static_cast<void>(staging->fillInPlace({{"red", "Red"}, {"blue", "blue"}}));
                std::fflush(nullptr);
                ::_exit(0);
            });
            kills += finished ? 0 : 1;
            const bool tidyKilled = kill_test::killedAt(m, [&] { sweep(temp.path()); });
            sweep(temp.path());
            SCOPED_TRACE("filling killed at step " + std::to_string(n) + ", the start at " +
                         std::to_string(m));
            for (const std::string& name : entries(temp.path())) {
                ASSERT_TRUE(name == "Red" || name == "blue") << name;
                EXPECT_EQ(entries(temp.path() / name),
                          (std::vector<std::string>{"a.bmp", "deeper"}));
                EXPECT_EQ(entries(temp.path() / name / "deeper"),
                          (std::vector<std::string>{"b.bmp"}));
            }
            if (finished || !tidyKilled) break;
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(kills, 8);
}
