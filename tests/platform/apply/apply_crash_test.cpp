// An apply killed (SIGKILL) right after each of its steps, in a real
// process, then the recovery the next start runs: the bitmap folder must be
// exactly the old skin or exactly the new one, with nothing of ours left and
// the strangers' files as they were.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "platform/apply/skin_apply.h"
#include "tests/platform/apply/apply_scene.h"

namespace {

namespace fs = std::filesystem;
using qs_test::ApplyScene;
using qs_test::Snapshot;
using qs_test::TempPrefix;

// The steps of one whole apply of Blue, in order, as the child reports them.
std::vector<std::string> stepsOfAnApply() {
    ApplyScene scene;
    auto child = scene.start("Blue", {{"QS_TRACE", "1"}});
    const int status = child->wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << child->output();
    EXPECT_EQ(scene.now(), scene.applied("Blue"));
    return ApplyScene::steps(child->output());
}

TEST(ApplyKilled, AfterEveryStepTheNextStartLeavesTheOldOrTheNewSkinWhole) {
    const std::vector<std::string> steps = stepsOfAnApply();
    // lock, journal, work folder, a stage per file, placing, durable, an
    // aside per replaced file, then a place per file, commit, a drop per
    // replaced file, done.
    ASSERT_EQ(steps.size(), 23u);
    ASSERT_EQ(steps.front(), "lock");
    ASSERT_EQ(steps[2], "work");
    ASSERT_EQ(steps[8], "placing");
    ASSERT_EQ(steps[9], "durable");
    const std::vector<std::string> moves(steps.begin() + 10, steps.begin() + 18);
    EXPECT_EQ(moves, (std::vector<std::string>{"aside", "aside", "aside", "place", "place", "place",
                                               "place", "place"}));
    ASSERT_EQ(steps[17], "place");  // the other tests stop at 18: every file in place
    ASSERT_EQ(steps[18], "commit");
    bool committed = false;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        committed = committed || steps[k] == "commit";
        SCOPED_TRACE("killed after step " + std::to_string(k + 1) + " (" + steps[k] + ")");
        ApplyScene scene;
        auto child = scene.start("Blue", {{"QS_STOP_AT", std::to_string(k + 1) + ":KILL"}});
        const int status = child->wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << child->output();

        const auto recovered = platform::SkinApply(scene.prefix().system()).recover("d:\\BMPS");
        ASSERT_TRUE(recovered.ok()) << recovered.error().message();
        EXPECT_EQ(scene.now(), committed ? scene.applied("Blue") : scene.old());
    }
}

TEST(ApplyKilled, ARecoveryKilledAfterEachFileItPutBackIsFinishedByTheNext) {
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("recovery killed after putting back " + std::to_string(k) + " of 5");
        ApplyScene scene;
        auto apply = scene.start("Blue", {{"QS_STOP_AT", "18:KILL"}});  // all in place
        ASSERT_TRUE(WIFSIGNALED(apply->wait()));
        auto recovery = scene.start("", {{"QS_STOP_AT", std::to_string(k) + ":KILL"}});
        ASSERT_TRUE(WIFSIGNALED(recovery->wait())) << recovery->output();
        ASSERT_TRUE(platform::SkinApply(scene.prefix().system()).recover("D:\\bmps").ok());
        EXPECT_EQ(scene.now(), scene.old());
    }
}

TEST(ApplyKilled, ANewApplyFinishesTheKilledOneFirstThenAppliesItsOwn) {
    ApplyScene scene;
    auto killed = scene.start("Blue", {{"QS_STOP_AT", "place:KILL"}});
    ASSERT_TRUE(WIFSIGNALED(killed->wait()));
    ASSERT_NE(scene.now(), scene.old());  // a mix, with our files in it
    auto next = scene.start("Red", {});
    const int status = next->wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << next->output();
    EXPECT_EQ(scene.now(), scene.applied("Red"));
}

// The journal is cut short as a kill while writing it would leave it.
TEST(ApplyKilled, WhileWritingTheJournalRecoveryJustRemovesIt) {
    ApplyScene first;
    auto child = first.start("Blue", {{"QS_STOP_AT", "journal:KILL"}});
    ASSERT_TRUE(WIFSIGNALED(child->wait()));
    const fs::path journal = first.bmps() / ".~qs-apply-journal.tmp";
    const std::string whole = TempPrefix::readFile(journal);
    ASSERT_GT(whole.size(), 40u);
    for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
        SCOPED_TRACE("journal cut at " + std::to_string(cut));
        ApplyScene scene;
        TempPrefix::writeFile(scene.bmps() / ".~qs-apply-journal.tmp", whole.substr(0, cut));
        ASSERT_TRUE(platform::SkinApply(scene.prefix().system()).recover("D:\\bmps").ok());
        EXPECT_EQ(scene.now(), scene.old());
    }
}

TEST(ApplyKilled, AStrangersFileUnderTheJournalsNameIsLeftAlone) {
    ApplyScene scene;
    TempPrefix::writeFile(scene.bmps() / ".~qs-apply-journal.tmp", "not ours\nA.BMP\n");
    const Snapshot before = scene.now();
    const auto recovered = platform::SkinApply(scene.prefix().system()).recover("D:\\bmps");
    EXPECT_FALSE(recovered.ok());
    EXPECT_EQ(scene.now(), before);
    auto apply = scene.start("Blue", {});
    const int status = apply->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(apply->output().find("D:\\bmps"), std::string::npos) << apply->output();
    EXPECT_EQ(scene.now(), before);
}

}  // namespace
