/*
 * Runs SkinApply::apply on a temporary prefix and compares folder snapshots taken before and after
 * the call. The CopyAll fixture builds the source skin and an empty destination folder, and each
 * test then adds the old files it needs. The first tests cover successful copies, calls that have
 * nothing to copy, and names that must be refused before anything changes. CopyAllFails then makes
 * one chosen file fail in one chosen way and expects the matching error kind and path, with both
 * folders exactly as they stood before the call.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <set>
#include <tuple>

#include "platform/apply/skin_apply.h"
#include "platform/base/faults.h"
#include "platform/windows/system.h"
#include "tests/support/prefix_fixture.h"
#include "tests/support/tmpfs_mount.h"

namespace {

namespace fs = std::filesystem;
using platform::ErrorKind;
using platform::faults::Operation;
using platform::faults::ScopedFault;
using qs_test::Snapshot;
using qs_test::TempPrefix;
using Names = std::vector<std::string>;

// Index i here pairs with index i of kExisting, so both lists must keep the same length and order.
const Names kNames = {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"};
// Names as they already stand in the destination; "" where none does.
const Names kExisting = {"A.BMP", "", "c.bmp", "", "E.bmp"};
// Large next to the few bytes of an old file, so the disk-full case can size its tmpfs by whole
// copies.
constexpr std::size_t kFileBytes = 64 * 1024;

// C:\Skins\Blue holds five pictures; D:\bmps holds older ones under some of
// their names (in other cases) and files that must never change.
class CopyAll : public ::testing::Test {
  protected:
    // Leaves the destination empty, because a test may still mount a tmpfs over it, which would
    // hide files written earlier.
    CopyAll()
        : src_(tp_.dir() / "drive_c" / "Skins" / "Blue"), dst_(tp_.dir() / "drive_d" / "bmps") {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            std::string bytes(kFileBytes, static_cast<char>('A' + i));
            TempPrefix::writeFile(src_ / kNames[i], bytes);
        }
        TempPrefix::makeFolder(dst_);
    }
    // Writes five small files: three old bitmaps and two that no apply names. The tmpfs size in
    // the disk-full case counts on that five.
    void fillDestination() {
        for (const std::string& name : kExisting) {
            if (!name.empty()) TempPrefix::writeFile(dst_ / name, "old " + name);
        }
        TempPrefix::writeFile(dst_ / "keep.txt", "keep");
        TempPrefix::writeFile(dst_ / "other.bmp", "other");
    }
    // Spells the destination in another case than the folder on disk, so every call also relies on
    // case-insensitive path lookup.
    platform::Result<void> copyAll(const Names& names = kNames) {
        return platform::apply::SkinApply(tp_.system()).apply("C:\\Skins\\Blue", names, "d:\\BMPS");
    }

    // Must stay declared before src_ and dst_, whose initializers call tp_.dir().
    TempPrefix tp_;
    fs::path src_, dst_;
};

TEST_F(CopyAll, ReplacesExactlyTheNamedFilesKeepingExistingNames) {
    fillDestination();
    // The destination has no b.bmp yet, so the mode checked at the end can only have come with the
    // source file.
    fs::permissions(src_ / "b.bmp", fs::perms::owner_read | fs::perms::owner_write);
    const Snapshot srcBefore = TempPrefix::snapshot(src_);
    ASSERT_TRUE(copyAll().ok());
    Snapshot want = {{"keep.txt", "keep"}, {"other.bmp", "other"}};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::string& name = kExisting[i].empty() ? kNames[i] : kExisting[i];
        want[name] = TempPrefix::readFile(src_ / kNames[i]);
    }
    EXPECT_EQ(TempPrefix::snapshot(dst_), want);  // no temporary or backup left either
    EXPECT_EQ(TempPrefix::snapshot(src_), srcBefore);
#ifndef _WIN32  // mode bits
    EXPECT_EQ(fs::status(dst_ / "b.bmp").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
#endif
}

TEST_F(CopyAll, SameFolderOrNoNamesCopiesNothing) {
    fillDestination();
#ifndef _WIN32  // links
    fs::create_directory_symlink(src_, tp_.dir() / "drive_d" / "alias");
#endif
    const Snapshot before = TempPrefix::snapshot(tp_.dir());
    const auto sys = tp_.system();
    // Differs from the source path in case and by a trailing backslash, yet names the same folder.
    EXPECT_TRUE(
        platform::apply::SkinApply(sys).apply("C:\\Skins\\Blue", kNames, "c:\\skins\\BLUE\\").ok());
#ifndef _WIN32
    EXPECT_TRUE(platform::apply::SkinApply(sys).apply("C:\\Skins\\Blue", kNames, "D:\\alias").ok());
#endif
    EXPECT_TRUE(platform::apply::SkinApply(sys).apply("C:\\Skins\\Blue", {}, "D:\\bmps").ok());
    EXPECT_EQ(TempPrefix::snapshot(tp_.dir()), before);
    // A destination that is its source under another name and case.
    TempPrefix::makeFolder(tp_.dir() / "drive_d" / "linked");
    // The folders differ here but both names lead to one file, so sameness has to be noticed per
    // file and not just per folder.
    fs::create_hard_link(src_ / "a.bmp", tp_.dir() / "drive_d" / "linked" / "A.BMP");
    const Snapshot linked = TempPrefix::snapshot(tp_.dir());
    EXPECT_TRUE(
        platform::apply::SkinApply(sys).apply("C:\\Skins\\Blue", {"a.bmp"}, "D:\\linked").ok());
    EXPECT_EQ(TempPrefix::snapshot(tp_.dir()), linked);
}

TEST_F(CopyAll, NamesThatAreNotPlainFileNamesAreRefused) {
    fillDestination();
    const Snapshot before = TempPrefix::snapshot(tp_.dir());
    // A valid a.bmp comes before each bad name, so an apply that checked names only as it copied
    // would already have changed the folder.
    for (const std::string bad : {"..\\x.bmp", "sub\\a.bmp", "a*.bmp", ""}) {
        auto r = copyAll({"a.bmp", bad});
        ASSERT_FALSE(r.ok()) << bad;
        EXPECT_EQ(r.error().kind, ErrorKind::BadFileName) << bad;
        EXPECT_EQ(TempPrefix::snapshot(tp_.dir()), before) << bad;
    }
}

#ifndef _WIN32  // names that differ only by case, in one folder
TEST_F(CopyAll, ASkinHoldingOneNameInTwoCasesIsRefusedNamingBoth) {
    TempPrefix::writeFile(src_ / "KEYS.BMP", "upper");
    TempPrefix::writeFile(src_ / "keys.bmp", "lower");
    TempPrefix::makeFolder(src_ / "Keys.bmp");  // a folder is no bitmap: never a twin
    TempPrefix::writeFile(dst_ / "Keys.bmp", "old");
    const Snapshot before = TempPrefix::snapshot(tp_.dir());
    // The second list asks for KEYS.BMP alone and is still refused, since keys.bmp in the source
    // would take the same destination name.
    for (const Names& names : {Names{"a.bmp", "keys.bmp", "KEYS.BMP"}, Names{"KEYS.BMP"}}) {
        auto r = copyAll(names);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind, ErrorKind::BadFileName);
        EXPECT_NE(r.error().message().find("KEYS.BMP"), std::string::npos) << r.error().message();
        EXPECT_NE(r.error().message().find("keys.bmp"), std::string::npos) << r.error().message();
        EXPECT_EQ(TempPrefix::snapshot(tp_.dir()), before);
    }
}
#endif

// The source holds only a.bmp, so both spellings lead to it, and the destination keeps its own
// spelling, A.bmp.
TEST_F(CopyAll, OneNameListedInTwoCasesIsCopiedOnce) {
    TempPrefix::writeFile(dst_ / "A.bmp", "old");
    ASSERT_TRUE(copyAll({"a.bmp", "A.BMP", "b.bmp"}).ok());
    EXPECT_EQ(TempPrefix::snapshot(dst_),
              (Snapshot{{"A.bmp", TempPrefix::readFile(src_ / "a.bmp")},
                        {"b.bmp", TempPrefix::readFile(src_ / "b.bmp")}}));
}

enum class Fault {
    ReadOnlyTarget,  // real: the existing destination file has no write bit
    SourceMissing,   // real: the named source file was removed
    FolderGone,      // real at the first file (folder removed); seam later (ENOENT on create)
    DiskFull,        // real: a small tmpfs as the destination; seam when it cannot be mounted
    MoveFails,       // seam: rename into place fails (I/O error) after earlier ones succeeded
    BackupFails,     // seam: keeping the old file aside fails
};

// Supplies the fault part of the test names. With no default case, a compiler can warn when a new
// Fault is left out.
const char* faultName(Fault f) {
    switch (f) {
        case Fault::ReadOnlyTarget:
            return "ReadOnlyTarget";
        case Fault::SourceMissing:
            return "SourceMissing";
        case Fault::FolderGone:
            return "FolderGone";
        case Fault::DiskFull:
            return "DiskFull";
        case Fault::MoveFails:
            return "MoveFails";
        case Fault::BackupFails:
            return "BackupFails";
    }
    return "?";
}

class CopyAllFails : public CopyAll, public ::testing::WithParamInterface<std::tuple<Fault, int>> {
  protected:
    std::optional<qs_test::TmpfsMount> tmpfs_;  // unmounted before tp_ is removed
};

// The second parameter is the index in kNames of the file that fails.
TEST_P(CopyAllFails, LeavesTheDestinationByteForByteAsItWas) {
    const auto [fault, pos] = GetParam();
    const auto at = static_cast<std::size_t>(pos);
    std::optional<ScopedFault> seam;
    // Ends in the requested name, not the stored one: a failure on the first file is reported as
    // a.bmp although A.BMP stands there.
    std::string errPath = "D:\\BMPS\\" + kNames[at];  // as the caller wrote it
    ErrorKind kind = ErrorKind::IoError;
    // Counts the old files up to and including the failing one, as only those are moved aside:
    // positions 0, 2 and 4 give 1, 2 and 3.
    int existingUpToPos = 0;
    for (std::size_t i = 0; i <= at; ++i) existingUpToPos += kExisting[i].empty() ? 0 : 1;

    // Mounted before the old files are written, so that they land on the tmpfs. For position 2 the
    // size is 20480 + 131072 + 32768 bytes: room for the old files, two whole copies and half of a
    // third.
    if (fault == Fault::DiskFull) {
        // The old files take one page each; the pos-th 64 KiB copy no longer fits.
        tmpfs_.emplace(dst_, 5 * 4096 + at * kFileBytes + kFileBytes / 2);
        if (!tmpfs_->mounted()) seam.emplace(Operation::Write, errPath, ENOSPC);
        RecordProperty("disk_full_by", tmpfs_->mounted() ? "tmpfs" : "seam");
    }
    fillDestination();
    switch (fault) {
        case Fault::ReadOnlyTarget:
            // Needs an old file at this position, so positions 1 and 3 cannot be added to the
            // suite as it stands.
            ASSERT_FALSE(kExisting[at].empty());
            fs::permissions(dst_ / kExisting[at],
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            kind = ErrorKind::PermissionDenied;
            break;
        case Fault::SourceMissing:
            fs::remove(src_ / kNames[at]);
            kind = ErrorKind::FileNotFound;
            errPath = "C:\\Skins\\Blue\\" + kNames[at];
            break;
        case Fault::FolderGone:
            // Later positions need the folder to be there for the earlier files, so only the first
            // can really remove it.
            if (at == 0) {
                fs::remove_all(dst_);
            } else {
                seam.emplace(Operation::OpenWrite, errPath, ENOENT);
            }
            kind = ErrorKind::PathNotFound;
            break;
        case Fault::DiskFull:
            kind = ErrorKind::DiskFull;
            break;
        case Fault::MoveFails:
            // Counted from one: position 2 fails the third rename, after two files are already in
            // place and must be put back.
            seam.emplace(Operation::Rename, pos + 1, EIO);
            break;
        case Fault::BackupFails:
            ASSERT_FALSE(kExisting[at].empty());
            seam.emplace(Operation::Aside, existingUpToPos, EIO);
            break;
    }
    // Taken after the fault is set up, so a removed source or folder is part of the expected
    // state. The whole drive is compared, which also shows anything left beside the folder.
    const Snapshot srcBefore = TempPrefix::snapshot(src_);
    const Snapshot dstBefore = TempPrefix::snapshot(tp_.dir() / "drive_d");

    auto r = copyAll();
    seam.reset();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, kind) << r.error().message();
    // Files are staged two at once where the file system allows it: a full
    // medium may stop whichever file is being written then.
    std::set<std::string> errPaths{errPath};
    if (fault == Fault::DiskFull && tmpfs_->mounted()) {
        for (const std::string& name : kNames) errPaths.insert("D:\\BMPS\\" + name);
    }
    EXPECT_TRUE(errPaths.contains(r.error().path)) << r.error().path;
    EXPECT_EQ(TempPrefix::snapshot(tp_.dir() / "drive_d"), dstBefore);
    EXPECT_EQ(TempPrefix::snapshot(src_), srcBefore);
}

// Six faults at three positions give 18 cases, with names such as DiskFull_at_2. Each position has
// an old file in the destination, as ReadOnlyTarget and BackupFails require.
INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, CopyAllFails,
                         ::testing::Combine(::testing::Values(Fault::ReadOnlyTarget,
                                                              Fault::SourceMissing,
                                                              Fault::FolderGone, Fault::DiskFull,
                                                              Fault::MoveFails, Fault::BackupFails),
                                            ::testing::Values(0, 2, 4)),
                         [](const auto& row) {
                             return std::string(faultName(std::get<0>(row.param))) + "_at_" +
                                    std::to_string(std::get<1>(row.param));
                         });

}  // namespace
