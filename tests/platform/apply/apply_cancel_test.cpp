// An apply with a progress record: Cancel at any step before the commit mark
// leaves the bitmap folder byte for byte as it was; from the mark on, the
// apply finishes whatever is asked; the record counts what was done.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "platform/apply/skin_apply.h"
#include "platform/base/faults.h"
#include "platform/base/progress.h"
#include "tests/support/prefix_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::ErrorKind;
using platform::Progress;
using qs_test::Snapshot;
using qs_test::TempPrefix;

using platform::faults::Step;

// The nth values in kCancelRows rest on these five names: a sixth would make Stage 5 and Place 5
// no longer the last of their kind.
const std::vector<std::string> kNames = {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"};

// The cancel request a step hook makes: at the nth time `step` is reached.
struct CancelAt {
    // The hook is a plain function with no context argument, so its state is static and outlives a
    // test; each test that installs it must set every field again.
    static inline Progress* progress = nullptr;
    static inline Step step = Step::Lock;
    static inline int nth = 0;
    static inline std::atomic<int> seen{0};
    // -1 means the hook never asked, 0 that the request was refused, 1 that it was accepted.
    static inline std::atomic<int> answer{-1};  // what requestCancel() said
    static void hook(Step done) {
        // Only matching steps are counted, because && skips the increment for others. Testing for
        // equality makes the request once: with Place and 3, the third Place asks, while a fourth
        // only raises the count.
        if (done == step && ++seen == nth) answer = progress->requestCancel();
    }
};

class ApplyCancel : public ::testing::Test {
  protected:
    ApplyCancel() : src_(tp_.root('c') / "Skins/Blue"), dst_(tp_.root('d') / "bmps") {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            // Length and letter both differ per file, from 5000 times 'A' to 5400 times 'E', so
            // swapped or truncated contents show up in a snapshot.
            TempPrefix::writeFile(src_ / kNames[i], std::string(5000 + 100 * i, char('A' + i)));
        }
        // Two replaced, three new, and a stranger's file.
        TempPrefix::writeFile(dst_ / "A.BMP", "old a");
        TempPrefix::writeFile(dst_ / "c.bmp", "old c");
        TempPrefix::writeFile(dst_ / "notes.txt", "keep");
    }
    // Runs even after a failed ASSERT. The hook's pointer refers to a Progress local to the test
    // body, which is gone by now, so no later apply may reach it.
    ~ApplyCancel() override { platform::faults::setStepHook(nullptr); }

    platform::Result<void> apply(Progress* progress) {
        return platform::apply::SkinApply(tp_.system())
            .apply("C:\\Skins\\Blue", kNames, "D:\\bmps", progress);
    }
    // Starts from the folder as it is now, so call it before the apply; notes.txt is carried over
    // from there.
    Snapshot applied() const {
        Snapshot want = TempPrefix::snapshot(dst_);
        want.erase("a.bmp");
        for (const std::string& name : kNames) {
            // The replaced file is expected to keep the folder's spelling, A.BMP, with the bytes
            // of a.bmp.
            want[name == "a.bmp" ? "A.BMP" : name] = TempPrefix::readFile(src_ / name);
        }
        return want;
    }

    // Must stay declared before the paths, which are initialised from it.
    TempPrefix tp_;
    fs::path src_, dst_;
};

struct CancelRow {
    const char* name;
    Step step;
    int nth;
    bool undone;  // false: too late, the apply finishes
};

// Lets GoogleTest print a row by name in a failure instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const CancelRow& r) {
    return os << r.name;
}

const CancelRow kCancelRows[] = {
    {"before_anything_is_staged", Step::Journal, 1, true},
    {"after_the_first_stage", Step::Stage, 1, true},
    {"after_the_last_stage", Step::Stage, 5, true},
    {"once_every_stage_is_on_the_medium", Step::Durable, 1, true},
    {"after_one_replaced_file_was_moved_aside", Step::Aside, 1, true},
    {"after_three_new_files_are_in_place", Step::Place, 3, true},
    {"after_the_last_new_file_is_in_place", Step::Place, 5, true},
    {"at_the_commit_mark", Step::Commit, 1, false},
    {"while_the_old_files_go", Step::Drop, 1, false},
};

// WithParamInterface rather than TestWithParam, since ApplyCancel already derives from
// testing::Test.
class CancelledAt : public ApplyCancel, public ::testing::WithParamInterface<CancelRow> {};

TEST_P(CancelledAt, UndoesEverythingBeforeTheMarkAndFinishesAfterIt) {
    const CancelRow& row = GetParam();
    // Covers the whole prefix, so leftovers outside the bitmap folder or a changed source fail
    // too.
    const Snapshot before = TempPrefix::snapshot(tp_.dir());
    const Snapshot after = applied();
    Progress progress;
    CancelAt::progress = &progress;
    CancelAt::step = row.step;
    CancelAt::nth = row.nth;
    CancelAt::seen = 0;
    CancelAt::answer = -1;
    platform::faults::setStepHook(&CancelAt::hook);

    const auto r = apply(&progress);

    // Checked first, since a step that was never reached would make the results below meaningless.
    ASSERT_EQ(CancelAt::answer, row.undone ? 1 : 0) << "the step was never reached";
    if (row.undone) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind, ErrorKind::Cancelled);
        EXPECT_EQ(TempPrefix::snapshot(tp_.dir()), before);
    } else {
        ASSERT_TRUE(r.ok()) << r.error().message();
        EXPECT_TRUE(progress.pastCommitPoint());
        EXPECT_EQ(TempPrefix::snapshot(dst_), after);
    }
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, CancelledAt, ::testing::ValuesIn(kCancelRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ApplyCancel, CountsEveryFileAndByteAndPassesItsCommitPoint) {
    Progress progress;
    ASSERT_TRUE(apply(&progress).ok());
    const Progress::Counts c = progress.counts();
    std::uint64_t bytes = 0;
    // Adds up to 26000: 5000 + 5100 + 5200 + 5300 + 5400.
    for (const std::string& name : kNames) bytes += fs::file_size(src_ / name);
    EXPECT_EQ(c.filesTotal, kNames.size());
    EXPECT_EQ(c.files, kNames.size());
    EXPECT_EQ(c.bytesTotal, bytes);
    EXPECT_EQ(c.bytes, bytes);
    EXPECT_TRUE(progress.pastCommitPoint());
    EXPECT_FALSE(progress.requestCancel());
}

TEST_F(ApplyCancel, ACancelAskedBeforeTheStartWritesNothing) {
    const Snapshot before = TempPrefix::snapshot(tp_.dir());
    Progress progress;
    ASSERT_TRUE(progress.requestCancel());
    const auto r = apply(&progress);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, ErrorKind::Cancelled);
    EXPECT_EQ(TempPrefix::snapshot(tp_.dir()), before);
    // An accepted cancel and the commit point exclude each other: once one has won, the other is
    // refused.
    EXPECT_FALSE(progress.passCommitPoint());
}

}  // namespace
