// Several archives added as one job, and a cancel at each moment of it:
// everything undone before the first skin moves into place, nothing after.
#include <gtest/gtest.h>

#include <optional>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/faults.h"
#include "platform/base/progress.h"
#include "tests/setup/skin_archive_fixture.h"

namespace qs_test {
namespace {

// Several archives are one job: a refused one does not stop the others,
// and the new skins come in the archives' order.
TEST_F(SkinArchive, SeveralArchivesAddAllButTheRefused) {
    writeZip(downloads_ / "red.zip", {{"red/x.bmp", "r"}});
    writeZip(downloads_ / "notes.zip", {{"readme.txt", "no pictures"}});
    writeZip(downloads_ / "two.zip", {{"b/x.bmp", "b"}, {"a/x.bmp", "a"}});
    platform::Progress progress;

    auto added = chooser_.addSkinArchives(
        {"D:\\downloads\\red.zip", "D:\\downloads\\notes.zip", "D:\\downloads\\two.zip"},
        &progress);

    ASSERT_TRUE(added.ok()) << added.error().message();
    EXPECT_EQ(added->skins,
              (std::vector<std::string>{"D:\\quvex\\skins\\red", "D:\\quvex\\skins\\a",
                                        "D:\\quvex\\skins\\b"}));
    ASSERT_EQ(added->refused.size(), 1u);
    EXPECT_EQ(added->refused.front().path, "D:\\downloads\\notes.zip");
    EXPECT_EQ(TempPrefix::snapshot(skins_), (Snapshot{{"a/", ""},
                                                      {"a/x.bmp", "a"},
                                                      {"b/", ""},
                                                      {"b/x.bmp", "b"},
                                                      {"red/", ""},
                                                      {"red/x.bmp", "r"}}));
    // Every byte of the three archives was read, against their sum.
    const std::uint64_t sum = fs::file_size(downloads_ / "red.zip") +
                              fs::file_size(downloads_ / "notes.zip") +
                              fs::file_size(downloads_ / "two.zip");
    EXPECT_EQ(progress.counts().bytesTotal, sum);
    EXPECT_EQ(progress.counts().bytes, sum);
    EXPECT_TRUE(progress.pastCommitPoint());
}

// A cancel asked for at a step of the job: before the first skin moves into
// place it undoes everything (no hidden folder, the skins folder as before,
// not even made when it was missing); from then on the job finishes.
struct CancelRow {
    const char* name;
    std::optional<platform::faults::Step> step;  // where the cancel is asked for; none: before
    int nth;                                     // the how-manieth time the step is reached
    bool skinsFolderThere;
    bool undone;
};

std::ostream& operator<<(std::ostream& os, const CancelRow& r) {
    return os << r.name;
}

const CancelRow kCancelRows[] = {
    {"before_the_job", std::nullopt, 0, true, true},
    {"once_the_first_archive_is_unpacked", platform::faults::Step::Unpacked, 1, true, true},
    {"once_both_are_unpacked", platform::faults::Step::Unpacked, 2, true, true},
    {"into_a_skins_folder_it_made", platform::faults::Step::Unpacked, 1, false, true},
    {"after_the_first_skin_moved", platform::faults::Step::Moved, 1, true, false},
};

struct CancelAt {
    static inline std::optional<platform::faults::Step> step;
    static inline int nth = 0, seen = 0;
    static inline platform::Progress* progress = nullptr;
    static void hook(platform::faults::Step done) {
        if (done == step && ++seen == nth) progress->requestCancel();
    }
};

class ArchiveCancel : public SkinArchive, public ::testing::WithParamInterface<CancelRow> {
  protected:
    ~ArchiveCancel() override { platform::faults::setStepHook(nullptr); }
};

TEST_P(ArchiveCancel, UndoesAllBeforeTheFirstMoveAndFinishesAfter) {
    const CancelRow& row = GetParam();
    writeZip(downloads_ / "red.zip", {{"red/x.bmp", "r"}, {"red/y.bmp", "y"}});
    writeZip(downloads_ / "blue.zip", {{"blue/x.bmp", "b"}});
    if (!row.skinsFolderThere) fs::remove(skins_);
    const Snapshot before = TempPrefix::snapshot(prefix_.root('d'));
    platform::Progress progress;
    CancelAt::step = row.step;
    CancelAt::nth = row.nth;
    CancelAt::seen = 0;
    CancelAt::progress = &progress;
    platform::faults::setStepHook(&CancelAt::hook);
    if (row.nth == 0) {
        ASSERT_TRUE(progress.requestCancel());
    }

    auto added =
        chooser_.addSkinArchives({"D:\\downloads\\red.zip", "D:\\downloads\\blue.zip"}, &progress);

    if (row.undone) {
        ASSERT_FALSE(added.ok());
        EXPECT_EQ(added.error().kind, platform::ErrorKind::Cancelled);
        EXPECT_EQ(TempPrefix::snapshot(prefix_.root('d')), before);
    } else {
        ASSERT_TRUE(added.ok()) << added.error().message();
        EXPECT_EQ(added->skins.size(), 2u);
        EXPECT_TRUE(added->refused.empty());
        EXPECT_EQ(TempPrefix::snapshot(skins_), (Snapshot{{"blue/", ""},
                                                          {"blue/x.bmp", "b"},
                                                          {"red/", ""},
                                                          {"red/x.bmp", "r"},
                                                          {"red/y.bmp", "y"}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ArchiveCancel, ::testing::ValuesIn(kCancelRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qs_test
