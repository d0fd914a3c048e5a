// An apply killed (SIGKILL) right after each of its steps, in a real
// process, then the recovery the next start runs: the bitmap folder must be
// exactly the old skin or exactly the new one, with nothing of ours left and
// the strangers' files as they were.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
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

        const auto recovered =
            platform::apply::SkinApply(scene.prefix().system()).recover("d:\\BMPS");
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
        ASSERT_TRUE(platform::apply::SkinApply(scene.prefix().system()).recover("D:\\bmps").ok());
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
        ASSERT_TRUE(platform::apply::SkinApply(scene.prefix().system()).recover("D:\\bmps").ok());
        EXPECT_EQ(scene.now(), scene.old());
    }
}

TEST(ApplyKilled, AStrangersFileUnderTheJournalsNameIsLeftAlone) {
    ApplyScene scene;
    TempPrefix::writeFile(scene.bmps() / ".~qs-apply-journal.tmp", "not ours\nA.BMP\n");
    const Snapshot before = scene.now();
    const auto recovered = platform::apply::SkinApply(scene.prefix().system()).recover("D:\\bmps");
    EXPECT_FALSE(recovered.ok());
    EXPECT_EQ(scene.now(), before);
    auto apply = scene.start("Blue", {});
    const int status = apply->wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(apply->output().find("D:\\bmps"), std::string::npos) << apply->output();
    EXPECT_EQ(scene.now(), before);
}

// A look of 200 bitmaps, the looks kept: killed once every replaced bitmap
// went aside, the folder holds little but the journal, which names them all.
class LargeLook {
  public:
    static constexpr int kBitmaps = 200;

    LargeLook() : skins_(tp_.root('c') / "Skins"), bmps_(tp_.root('d') / "bmps") {
        for (int i = 0; i < kBitmaps; ++i) {
            names_.push_back("key" + std::to_string(i) + ".bmp");
            const auto rgb = static_cast<std::uint32_t>(i);
            TempPrefix::writeFile(skins_ / "Big" / names_.back(),
                                  TempPrefix::bmpBytes(64, 64, rgb << 8));
            TempPrefix::writeFile(bmps_ / names_.back(), TempPrefix::bmpBytes(64, 64, rgb));
        }
        TempPrefix::writeFile(bmps_ / "readme.txt", "a stranger's");
        old_ = now();
    }

    // The bitmap folder and the skins folder, looks included.
    std::pair<Snapshot, Snapshot> now() const {
        return {TempPrefix::snapshot(bmps_), TempPrefix::snapshot(skins_)};
    }
    const std::pair<Snapshot, Snapshot>& old() const { return old_; }

    std::unique_ptr<qs_test::ChildProcess> start(const qs_test::ChildProcess::Env& env) const {
        std::vector<std::string> args = {QS_APPLY_CHILD, tp_.prefix().string(), "C:\\Skins\\Big",
                                         "D:\\bmps"};
        args.insert(args.end(), names_.begin(), names_.end());
        qs_test::ChildProcess::Env all = env;
        all.emplace_back("QS_LOOKS", "C:\\Skins");
        return std::make_unique<qs_test::ChildProcess>(args, all);
    }

    platform::Result<void> recover() const {
        return platform::apply::SkinApply(tp_.system())
            .recover("D:\\bmps", {"C:\\Skins\\(previous look)", "C:\\Skins\\(original look)"});
    }

  private:
    TempPrefix tp_;
    fs::path skins_, bmps_;
    std::vector<std::string> names_;
    std::pair<Snapshot, Snapshot> old_;
};

TEST(ApplyKilled, ALargeLookKilledBetweenAsidesAndPlacesComesBackWhole) {
    std::vector<std::string> steps;
    {
        LargeLook whole;
        auto child = whole.start({{"QS_TRACE", "1"}});
        const int status = child->wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << child->output();
        steps = ApplyScene::steps(child->output());
    }
    const auto firstPlace = std::find(steps.begin(), steps.end(), "place");
    ASSERT_NE(firstPlace, steps.end());
    ASSERT_EQ(std::count(steps.begin(), firstPlace, "aside"), LargeLook::kBitmaps);
    ASSERT_EQ(*(firstPlace - 1), "aside");
    const auto lastAside = static_cast<std::size_t>(firstPlace - steps.begin());
    for (const auto& [moment, step] : {std::pair{"the last aside", lastAside},
                                       std::pair{"the first placement", lastAside + 1}}) {
        SCOPED_TRACE(std::string("killed after ") + moment);
        LargeLook scene;
        auto child = scene.start({{"QS_STOP_AT", std::to_string(step) + ":KILL"}});
        const int status = child->wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << child->output();
        ASSERT_NE(scene.now(), scene.old());

        const auto recovered = scene.recover();
        ASSERT_TRUE(recovered.ok()) << recovered.error().message();
        EXPECT_EQ(scene.now(), scene.old());
    }
}

}  // namespace
