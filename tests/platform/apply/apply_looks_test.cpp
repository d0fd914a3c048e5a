// The looks an apply keeps: the previous look (what it replaced) and the
// original look (every bitmap before the first apply), on the bitmap
// folder's file system (moved) and on another (copied), through a sequence
// of applies, killed at every step, and when they cannot be kept.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>

#include <csignal>

#include "platform/apply/look_record.h"
#include "platform/apply/skin_apply.h"
#include "tests/platform/apply/look_scene.h"
#include "tests/support/tmpfs_mount.h"

namespace {

namespace fs = std::filesystem;
using qs_test::appliedBitmaps;
using qs_test::ApplyScene;
using qs_test::bitmaps;
using qs_test::digest;
using qs_test::kLooks;
using qs_test::Looks;
using qs_test::Snapshot;
using qs_test::State;
using qs_test::TempPrefix;
using qs_test::TmpfsMount;

// Every bitmap of the previous look is the one its record names.
void expectRecorded(const fs::path& previous) {
    if (!fs::exists(previous)) return;
    const auto record = platform::apply::journal::LookRecord::read(previous);
    ASSERT_TRUE(record.has_value()) << "no record in " << previous;
    for (const auto& entry : fs::directory_iterator(previous)) {
        if (entry.path().extension() != ".bmp" && entry.path().extension() != ".BMP") continue;
        platform::host::FileInfo info;
        ASSERT_EQ(platform::host::statusOf(entry.path(), platform::host::Links::Keep, info), 0);
        EXPECT_TRUE(record->holds(entry.path(), info)) << entry.path();
    }
}

class LookSequence : public testing::TestWithParam<bool> {};

TEST_P(LookSequence, UndoRedoAndTheOriginalAreEachOneApplyAway) {
    Looks scene(GetParam());
    const Snapshot old = bitmaps(scene.old());
    const Snapshot blue = appliedBitmaps(scene, "Blue"), red = appliedBitmaps(scene, "Red");

    ASSERT_TRUE(scene.apply("Blue").ok());
    EXPECT_EQ(digest(scene.now()), digest(scene.applied("Blue")));
    EXPECT_EQ(scene.state().previous, digest(old));  // all three old bitmaps were replaced
    EXPECT_EQ(scene.state().original, digest(old));

    ASSERT_TRUE(scene.apply("Red").ok());
    EXPECT_EQ(digest(scene.now()), digest(scene.applied("Red")));
    EXPECT_EQ(scene.state().previous, digest(blue));

    ASSERT_TRUE(scene.apply("(previous look)").ok());  // undo
    EXPECT_EQ(digest(scene.now()), digest(scene.applied("Blue")));
    EXPECT_EQ(scene.state().previous, digest(red));

    ASSERT_TRUE(scene.apply("(previous look)").ok());  // redo
    EXPECT_EQ(digest(scene.now()), digest(scene.applied("Red")));
    EXPECT_EQ(scene.state().previous, digest(blue));

    ASSERT_TRUE(scene.apply("(original look)").ok());
    Snapshot back = scene.applied("Red");
    for (const auto& [name, bytes] : old) back[name] = bytes;  // b.bmp and d.bmp stay
    EXPECT_EQ(digest(scene.now()), digest(back));
    Snapshot redReplaced;
    for (const auto& [name, bytes] : old) redReplaced[name] = red.at(name);
    EXPECT_EQ(scene.state().previous, digest(redReplaced));
    EXPECT_EQ(scene.state().original, digest(old));  // never changed
    EXPECT_TRUE(scene.clean());
}

TEST_P(LookSequence, AnApplyThatReplacedNothingLeavesNoPreviousLook) {
    Looks scene(GetParam());
    ASSERT_TRUE(scene.apply("Blue").ok());
    TempPrefix::writeFile(scene.skin("New") / "z.bmp", "a new name");
    ASSERT_TRUE(scene.apply("New").ok());
    EXPECT_FALSE(fs::exists(scene.skin("(previous look)")));
    EXPECT_EQ(scene.state().original, digest(bitmaps(scene.old())));
}

// At the commit the last look's files that no new one replaces go, but
// only while they are still its own: a file the user put under such a name
// during the apply stays, and so does anything that is not a bitmap.
TEST_P(LookSequence, TheLastLooksFilesGoOnlyWhileTheyAreStillItsOwn) {
    Looks scene(GetParam());
    ASSERT_TRUE(scene.apply("Blue").ok());
    const fs::path previous = scene.skin("(previous look)");
    // x.bmp and y.bmp, replaced by a skin of those two, are the last look's.
    TempPrefix::writeFile(scene.bmps() / "x.bmp", "the last look's x");
    TempPrefix::writeFile(scene.bmps() / "y.bmp", "the last look's y");
    TempPrefix::writeFile(scene.skin("XY") / "x.bmp", "x");
    TempPrefix::writeFile(scene.skin("XY") / "y.bmp", "y");
    ASSERT_TRUE(scene.apply("XY").ok());
    TempPrefix::writeFile(previous / "notes.txt", "the user's notes");
    auto child = scene.start("Red", {{"QS_STOP_AT", "place:STOP"}, {"QS_LOOKS", "C:\\Skins"}});
    ASSERT_TRUE(child->waitStopped()) << child->output();
    fs::remove(previous / "y.bmp");
    TempPrefix::writeFile(previous / "y.bmp", "the user's own y, written meanwhile");
    ::kill(child->pid(), SIGCONT);
    ASSERT_EQ(child->wait(), 0) << child->output();
    Snapshot want = appliedBitmaps(scene, "Blue");  // every name taken, whatever it held
    want["y.bmp"] = "the user's own y, written meanwhile";
    want["notes.txt"] = "the user's notes";
    EXPECT_EQ(scene.state().previous, digest(want));  // x.bmp, the last look's own, went
    EXPECT_TRUE(scene.clean());
}

TEST_P(LookSequence, ADeletedOriginalIsTakenAgainFromWhatIsThereNow) {
    Looks scene(GetParam());
    ASSERT_TRUE(scene.apply("Blue").ok());
    fs::remove_all(scene.skin("(original look)"));
    ASSERT_TRUE(scene.apply("Red").ok());
    EXPECT_EQ(scene.state().original, digest(appliedBitmaps(scene, "Blue")));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, LookSequence, testing::Bool(),
                         [](const auto& i) { return i.param ? "Other" : "Same"; });

// The steps of one apply of `skin` with the looks kept, as the child reports.
std::vector<std::string> stepsOf(bool otherFileSystem, bool second) {
    Looks scene(otherFileSystem);
    if (second) {
        EXPECT_TRUE(scene.apply("Red").ok());
    }
    auto child = scene.start("Blue", {{"QS_TRACE", "1"}, {"QS_LOOKS", "C:\\Skins"}});
    EXPECT_EQ(child->wait(), 0) << child->output();
    return ApplyScene::steps(child->output());
}

struct KillCase {
    bool otherFileSystem;
    bool second;  // the looks are there already: the last previous look is replaced
};

class LookKilled : public testing::TestWithParam<KillCase> {};

TEST_P(LookKilled, AfterEveryStepTheNextStartLeavesAllThreeBeforeOrAllThreeAfter) {
    const KillCase c = GetParam();
    const std::vector<std::string> steps = stepsOf(c.otherFileSystem, c.second);
    ASSERT_GT(steps.size(), 22u);
    State before, after;
    {
        Looks scene(c.otherFileSystem);
        if (c.second) {
            ASSERT_TRUE(scene.apply("Red").ok());
        }
        before = scene.state();
        ASSERT_TRUE(scene.apply("Blue").ok());
        after = scene.state();
    }
    bool committed = false;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        committed = committed || steps[k] == "commit";
        SCOPED_TRACE("killed after step " + std::to_string(k + 1) + " (" + steps[k] + ")");
        Looks scene(c.otherFileSystem);
        if (c.second) {
            ASSERT_TRUE(scene.apply("Red").ok());
        }
        auto child = scene.start(
            "Blue", {{"QS_STOP_AT", std::to_string(k + 1) + ":KILL"}, {"QS_LOOKS", "C:\\Skins"}});
        const int status = child->wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << child->output();
        const auto recovered =
            platform::apply::SkinApply(scene.prefix().system()).recover("d:\\BMPS", kLooks);
        ASSERT_TRUE(recovered.ok()) << recovered.error().message();
        EXPECT_EQ(scene.state(), committed ? after : before);
        EXPECT_TRUE(scene.clean());
        expectRecorded(scene.skin("(previous look)"));
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, LookKilled,
                         testing::Values(KillCase{false, false}, KillCase{false, true},
                                         KillCase{true, false}, KillCase{true, true}),
                         [](const auto& i) {
                             return std::string(i.param.otherFileSystem ? "Other" : "Same") +
                                    (i.param.second ? "Replacing" : "First");
                         });

TEST(LookKilled, ARecoveryWithoutTheLooksItNamesRefusesAndTouchesNothing) {
    Looks scene(false);
    auto child = scene.start("Blue", {{"QS_STOP_AT", "place:KILL"}, {"QS_LOOKS", "C:\\Skins"}});
    ASSERT_TRUE(WIFSIGNALED(child->wait()));
    const State killed = scene.state();
    const platform::System system = scene.prefix().system();
    const platform::apply::SkinApply apply(system);
    const std::vector<platform::apply::LookFolders> others = {
        {}, {"C:\\Other\\(previous look)", "C:\\Other\\(original look)"}};
    for (const platform::apply::LookFolders& given : others) {
        const auto r = apply.recover("D:\\bmps", given);
        ASSERT_FALSE(r.ok());
        // The replaced bitmaps went into the previous look the journal names.
        EXPECT_EQ(r.error().kind, platform::ErrorKind::Unfinished);
        EXPECT_TRUE(r.error().aside.starts_with("C:\\Skins\\(previous look)\\.~qs-work-"))
            << r.error().message();
        EXPECT_EQ(scene.state(), killed);
    }
    ASSERT_TRUE(apply.recover("D:\\bmps", kLooks).ok());
    EXPECT_EQ(scene.now(), scene.old());
}

// Where the looks cannot be kept, nothing is written, and the error names
// the folder; without the looks the same apply goes through.
TEST(LooksNotKept, NothingIsWrittenUntilTheCallerSaysToApplyWithoutThem) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TmpfsMount>(const Looks&)> arrange;
    };
    const std::vector<Case> cases = {
        {"read-only skins folder",
         [](const Looks& s) {
             auto m = std::make_unique<TmpfsMount>(s.skins(), 1u << 20);
             ::mount(nullptr, s.skins().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
             return m;
         }},
        {"full medium",
         [](const Looks& s) {
             auto m = std::make_unique<TmpfsMount>(s.skins(), 8192);
             return m;
         }},
        {"cannot be made",
         [](const Looks& s) {
             fs::remove_all(s.skins());
             TempPrefix::writeFile(s.skins(), "a file where the skins folder should be");
             return std::unique_ptr<TmpfsMount>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Looks scene(false);
        const auto mount = c.arrange(scene);
        if (mount) {
            ASSERT_TRUE(mount->mounted());
        }
        const Snapshot skins = TempPrefix::snapshot(scene.skins().parent_path());
        const platform::System system = scene.prefix().system();
        const platform::apply::SkinApply apply(system);
        const std::vector<std::string> names(ApplyScene::kNames);
        // The skin itself comes from D: here, since C:\Skins is what fails.
        for (std::size_t i = 0; i < names.size(); ++i) {
            TempPrefix::writeFile(scene.bmps().parent_path() / "Green" / names[i],
                                  std::string(100 + i, 'g'));
        }
        const auto refused = apply.apply("D:\\Green", names, "D:\\bmps", kLooks);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().kind, platform::ErrorKind::LooksNotKept);
        EXPECT_EQ(refused.error().path, "C:\\Skins") << refused.error().message();
        EXPECT_EQ(scene.now(), scene.old());
        EXPECT_EQ(TempPrefix::snapshot(scene.skins().parent_path()), skins);

        ASSERT_TRUE(apply.apply("D:\\Green", names, "D:\\bmps").ok());
        EXPECT_EQ(bitmaps(scene.now()).at("A.BMP"), std::string(100, 'g'));
    }
}

}  // namespace
