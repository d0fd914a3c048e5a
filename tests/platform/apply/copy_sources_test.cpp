// What an apply does with sources that are not what they seem, and with
// kernels and file systems that lack the fast copy calls.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "platform/apply/skin_apply.h"
#include "platform/base/faults.h"
#include "platform/windows/system.h"
#include "tests/support/prefix_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::ErrorKind;
using platform::faults::Operation;
using qs_test::Snapshot;
using qs_test::TempPrefix;
using Names = std::vector<std::string>;

// The names as the apply is asked for them, all in lower case. The position of a name also sets
// the size and fill byte of its source file.
const Names kNames = {"a.bmp", "b.bmp", "c.bmp"};

class Sources : public ::testing::Test {
  protected:
    Sources()
        : src_(tp_.dir() / "drive_c" / "Skins" / "Blue"), dst_(tp_.dir() / "drive_d" / "bmps") {
        // Sizes and bytes differ by file: 40000 of 'a', 40001 of 'b', 40002 of 'c'. A copy that is
        // cut short or lands under the wrong name then shows in a snapshot.
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            TempPrefix::writeFile(src_ / kNames[i], std::string(40000 + i, char('a' + i)));
        }
        // Stored in another case than the requested b.bmp, so a successful apply has to replace
        // this file and keep its spelling, as applied() expects.
        TempPrefix::writeFile(dst_ / "B.bmp", "old b");
        TempPrefix::writeFile(dst_ / "keep.txt", "keep");
    }
    // Runs however the test body ends, so injected faults do not reach the next test.
    ~Sources() override { platform::faults::reset(); }
    platform::Result<void> apply() const {
        return platform::apply::SkinApply(tp_.system())
            .apply("C:\\Skins\\Blue", kNames, "D:\\bmps");
    }
    // Reads the sources when called, so a test that alters them must call it first.
    Snapshot applied() const {
        return {{"a.bmp", TempPrefix::readFile(src_ / "a.bmp")},
                {"B.bmp", TempPrefix::readFile(src_ / "b.bmp")},
                {"c.bmp", TempPrefix::readFile(src_ / "c.bmp")},
                {"keep.txt", "keep"}};
    }

    // Must stay declared before the two paths, whose initialisers call tp_.dir().
    TempPrefix tp_;
    fs::path src_, dst_;
};

struct OddSource {
    const char* what;
    void (*make)(const fs::path& file);
    ErrorKind kind;
    // The Windows path the error must name: the source when its kind is refused, the destination
    // when space is lacking. It has the requested spelling, b.bmp, although the folder holds
    // B.bmp.
    const char* path;
};

// Each would hang the program, or fill the disk, if it were read.
TEST_F(Sources, ThatAreNoPlainFileOrCannotFitAreRefusedBeforeAByteIsWritten) {
    const OddSource rows[] = {
        {"a FIFO nobody writes to",
         [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         ErrorKind::PermissionDenied, "C:\\Skins\\Blue\\b.bmp"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         ErrorKind::PermissionDenied, "C:\\Skins\\Blue\\b.bmp"},
        {"a sparse file of 1 TB",
         [](const fs::path& f) {
             // Creates an empty file, which resize_file then extends to 2^40 bytes without writing
             // any data.
             std::ofstream(f).close();
             fs::resize_file(f, std::uintmax_t{1} << 40);
         },
         ErrorKind::DiskFull, "D:\\bmps\\b.bmp"},
    };
    for (const OddSource& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one fixture, so the entry of the row before goes first. For a symlink
        // this removes the link, not /dev/zero.
        fs::remove(src_ / "b.bmp");
        row.make(src_ / "b.bmp");
        const Snapshot before = TempPrefix::snapshot(dst_);
        auto r = apply();
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind, row.kind) << r.error().message();
        EXPECT_EQ(r.error().path, row.path);
        EXPECT_EQ(TempPrefix::snapshot(dst_), before);
    }
}

// A step hook is passed only the step, so the file it should alter is handed over here.
fs::path gGrowing;

void growSource(platform::faults::Step step) {
    if (step != platform::faults::Step::Lock) return;
    std::ofstream(gGrowing, std::ios::app) << std::string(100000, 'z');
}

TEST_F(Sources, ThatGrowAfterTheyWereOpenedAreCopiedAsTheyWereThen) {
    // Taken before the hook runs, so it holds c.bmp at its first 40002 bytes.
    const Snapshot want = applied();
    gGrowing = src_ / "c.bmp";
    platform::faults::setStepHook(growSource);  // once every source is open
    auto r = apply();
    // Cleared before the assertions, since a failed ASSERT leaves the body at once.
    platform::faults::setStepHook(nullptr);
    ASSERT_TRUE(r.ok()) << r.error().message();
    // Shows that the hook ran exactly once; otherwise the test could pass with no growth at all.
    EXPECT_EQ(fs::file_size(src_ / "c.bmp"), 40002u + 100000u);
    EXPECT_EQ(TempPrefix::snapshot(dst_), want);
}

void swapForFifo(platform::faults::Step step) {
    if (step != platform::faults::Step::Lock) return;
    // mkfifo fails on a name that exists, so the file has to go first.
    fs::remove(gGrowing);
    ::mkfifo(gGrowing.c_str(), 0644);
}

TEST_F(Sources, ReplacedByAFifoAfterTheyWereCheckedAreRefusedAndAllIsUndone) {
    const Snapshot before = TempPrefix::snapshot(dst_);
    gGrowing = src_ / "c.bmp";
    platform::faults::setStepHook(swapForFifo);
    auto r = apply();
    platform::faults::setStepHook(nullptr);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().path, "C:\\Skins\\Blue\\c.bmp");
    EXPECT_EQ(TempPrefix::snapshot(dst_), before);
}

TEST_F(Sources, OfASkinLargerThanTheOpenFileLimitAreAllCopied) {
    Names many;
    for (int i = 0; i < 150; ++i) {
        many.push_back("k" + std::to_string(i) + ".bmp");
        // Each file holds its own name, so mixed-up copies would show.
        TempPrefix::writeFile(src_ / many.back(), many.back());
    }
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
    rlimit low = was;
    // 150 sources cannot all be open under a limit of 100. Only the soft limit drops, so it can be
    // raised again without privileges.
    low.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    auto r = platform::apply::SkinApply(tp_.system()).apply("C:\\Skins\\Blue", many, "D:\\bmps");
    ::setrlimit(RLIMIT_NOFILE, &was);
    ASSERT_TRUE(r.ok()) << r.error().message();
    for (const std::string& name : many) EXPECT_EQ(TempPrefix::readFile(dst_ / name), name);
}

// The seam stands for a kernel or file system that refuses the call itself.
TEST_F(Sources, AreCopiedByReadAndWriteWhenTheKernelRefusesItsOwnCopyCalls) {
    for (const int err : {ENOSYS, EOPNOTSUPP, EPERM, EXDEV, EINVAL}) {
        SCOPED_TRACE(strerrorname_np(err));
        // Puts the folder back to its starting state; otherwise the files from the round before
        // would satisfy the check even if nothing was copied.
        TempPrefix::writeFile(dst_ / "B.bmp", "old b");
        fs::remove(dst_ / "a.bmp");
        fs::remove(dst_ / "c.bmp");
        platform::faults::failAlways(Operation::CopyRange, err);
        platform::faults::failAlways(Operation::SendFile, err);
        auto r = apply();
        platform::faults::reset();
        ASSERT_TRUE(r.ok()) << r.error().message();
        EXPECT_EQ(TempPrefix::snapshot(dst_), applied());
    }
}

TEST_F(Sources, AnotherErrorFromTheKernelsCopyFailsTheApplyNamingTheFile) {
    const Snapshot before = TempPrefix::snapshot(dst_);
    for (const Operation op : {Operation::CopyRange, Operation::SendFile}) {
        // With the first call refused as unsupported, the copy falls back to sendfile, which is
        // then the one to fail.
        if (op == Operation::SendFile) platform::faults::failAlways(Operation::CopyRange, ENOSYS);
        platform::faults::failAt(op, 2, EIO);
        auto r = apply();
        platform::faults::reset();
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind, ErrorKind::IoError);
        // Two files are staged at once here, so the second copy call may be
        // either neighbour's.
        const std::set<std::string> staged{"D:\\bmps\\a.bmp", "D:\\bmps\\b.bmp", "D:\\bmps\\c.bmp"};
        EXPECT_TRUE(staged.contains(r.error().path)) << r.error().path;
        EXPECT_EQ(TempPrefix::snapshot(dst_), before);
    }
}

}  // namespace
