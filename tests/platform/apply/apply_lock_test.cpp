// Two real processes applying to one bitmap folder while the first is
// stopped (SIGSTOP) half-way: never a mix of two skins.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/apply/skin_apply.h"
#include "tests/platform/apply/apply_scene.h"

namespace {

using qs_test::ApplyScene;
using qs_test::Snapshot;

bool exitedWith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

class TwoApplies : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stopped with one file of Blue in place and the rest staged.
        first_ = scene_.start("Blue", {{"QS_STOP_AT", "place:STOP"}});
        ASSERT_TRUE(first_->waitStopped()) << first_->output();
        midway_ = scene_.now();
        ASSERT_NE(midway_, scene_.old());
    }
    ApplyScene scene_;
    std::unique_ptr<qs_test::ChildProcess> first_;
    Snapshot midway_;
};

TEST_F(TwoApplies, TheSecondSaysAnotherApplyIsRunningAndTheFirstFinishes) {
    auto second = scene_.start("Red", {});
    const int status = second->wait();
    const std::string said = second->output();
    EXPECT_TRUE(exitedWith(status, 3)) << said;
    EXPECT_NE(said.find("another skin is being applied"), std::string::npos) << said;
    EXPECT_NE(said.find("D:\\bmps"), std::string::npos) << said;
    EXPECT_EQ(scene_.now(), midway_);

    // A start meanwhile leaves a live apply alone.
    ASSERT_TRUE(platform::apply::SkinApply(scene_.prefix().system()).recover("D:\\bmps").ok());
    EXPECT_EQ(scene_.now(), midway_);

    ::kill(first_->pid(), SIGCONT);
    EXPECT_TRUE(exitedWith(first_->wait(), 0)) << first_->output();
    EXPECT_EQ(scene_.now(), scene_.applied("Blue"));
}

TEST_F(TwoApplies, TheSecondWaitsForAFirstThatGoesOnSoonThenAppliesItsOwn) {
    auto second = scene_.start("Red", {});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(scene_.now(), midway_);
    ::kill(first_->pid(), SIGCONT);
    EXPECT_TRUE(exitedWith(first_->wait(), 0)) << first_->output();
    EXPECT_TRUE(exitedWith(second->wait(), 0)) << second->output();
    EXPECT_EQ(scene_.now(), scene_.applied("Red"));
}

// The lock is the folder's own: an apply killed holding it leaves nothing,
// and the lock file older versions made goes at the next start.
TEST(ApplyLock, ALockFileLeftByAKilledApplyBlocksNobodyAndGoesAtTheNextStart) {
    ApplyScene scene;
    const auto lock = qs_test::TempPrefix::writeFile(scene.bmps() / ".~qs-apply-lock.tmp", "");
    std::filesystem::permissions(lock, std::filesystem::perms::owner_read);
    ASSERT_TRUE(platform::apply::SkinApply(scene.prefix().system()).recover("D:\\bmps").ok());
    EXPECT_EQ(scene.now(), scene.old());

    auto killed = scene.start("Blue", {{"QS_STOP_AT", "lock:KILL"}});
    ASSERT_TRUE(WIFSIGNALED(killed->wait()));
    EXPECT_EQ(scene.now(), scene.old());
    qs_test::TempPrefix::writeFile(lock, "");
    auto next = scene.start("Red", {});
    EXPECT_TRUE(exitedWith(next->wait(), 0)) << next->output();
    EXPECT_EQ(scene.now(), scene.applied("Red"));
}

// link(), copy_file_range() and sendfile() taken away for real (seccomp),
// with each way a kernel or file system says it has no such call.
TEST(ApplyWithoutLinksOrKernelCopies, AppliesAndRollsBackAllTheSame) {
    for (const int err : {EPERM, ENOSYS, EOPNOTSUPP, EXDEV, EINVAL}) {
        SCOPED_TRACE("calls fail with " + std::string(strerrorname_np(err)));
        ApplyScene scene;
        auto child = scene.start("Blue", {{"QS_DENY", std::to_string(err)}});
        EXPECT_TRUE(exitedWith(child->wait(), 0)) << child->output();
        EXPECT_EQ(scene.now(), scene.applied("Blue"));

        // Killed once every file is in place, before the commit mark: undone
        // from the files renamed aside.
        auto killed =
            scene.start("Red", {{"QS_DENY", std::to_string(err)}, {"QS_STOP_AT", "18:KILL"}});
        ASSERT_TRUE(WIFSIGNALED(killed->wait()));
        auto recovery = scene.start("", {{"QS_DENY", std::to_string(err)}});
        EXPECT_TRUE(exitedWith(recovery->wait(), 0)) << recovery->output();
        EXPECT_EQ(scene.now(), scene.applied("Blue"));
    }
}

}  // namespace
