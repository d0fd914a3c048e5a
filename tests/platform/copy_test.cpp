/*
 * Copies files between folders that stand for Windows drives inside a temporary prefix, then looks
 * at the host's files to see what changed. Most checks compare a snapshot taken before the copy
 * with one taken after, so a stray temporary file fails a test just as wrong contents do. Failures
 * come from the folder layout, from a fault injected into one file operation, or from a small
 * tmpfs that really fills up. Paths are given in Windows form, and errors must name them in the
 * caller's spelling.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "platform/faults.h"
#include "platform/system.h"
#include "tests/platform/tmpfs_mount.h"
#include "tests/support/prefix_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::ErrorKind;
using platform::faults::Operation;
using platform::faults::ScopedFault;
using qs_test::TempPrefix;

// Tells a file left alone from one replaced by a new file with the same bytes, which a comparison
// of contents cannot do.
ino_t inodeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
}

// The source is stored in upper case and the destination in lower case, so a path given in one
// spelling has to find the other. There is no folder for drive E, which the drive that is not
// ready relies on.
class CopyFile : public ::testing::Test {
  protected:
    CopyFile() : c_(tp_.dir() / "drive_c"), d_(tp_.dir() / "drive_d") {
        TempPrefix::writeBmp(c_ / "Skins" / "Blue" / "TI59-6.BMP", 3, 2, 0x0000FF);
        TempPrefix::writeFile(d_ / "bmps" / "ti59-6.bmp", "old face");
        TempPrefix::writeFile(d_ / "bmps" / "other.bmp", "other");
    }
    // Must stay declared before c_ and d_: members are initialised in order of declaration, and
    // both paths are made from tp_.dir().
    TempPrefix tp_;
    fs::path c_, d_;
};

TEST_F(CopyFile, NewFileGetsDataAndModeAndNothingElseAppears) {
    ::chmod((c_ / "Skins" / "Blue" / "TI59-6.BMP").c_str(), 0640);
    const auto sys = tp_.system();
    // No folder named New exists. The ".." has to cancel it in the path itself, giving
    // D:\Face.bmp, and the count below shows that New was not created on the way.
    ASSERT_TRUE(sys.copyFile("C:\\Skins\\Blue\\ti59-6.bmp", "D:\\New\\..\\Face.bmp").ok());
    EXPECT_EQ(TempPrefix::readFile(d_ / "Face.bmp"),
              TempPrefix::readFile(c_ / "Skins" / "Blue" / "TI59-6.BMP"));
    EXPECT_EQ(fs::status(d_ / "Face.bmp").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    auto after = TempPrefix::snapshot(d_);
    EXPECT_EQ(after.size(), 4u);  // bmps/, its two files, Face.bmp
}

TEST_F(CopyFile, ReplacesTheCaseVariantUnderItsExistingName) {
    const auto sys = tp_.system();
    ASSERT_TRUE(sys.copyFile("C:\\Skins\\Blue\\TI59-6.BMP", "D:\\BMPS\\TI59-6.BMP").ok());
    const auto after = TempPrefix::snapshot(d_ / "bmps");
    // The old file keeps its lower-case name although the copy asked for upper case. A second file
    // beside it, or a leftover temporary one, would make the snapshots differ.
    EXPECT_EQ(after, (qs_test::Snapshot{
                         {"ti59-6.bmp", TempPrefix::readFile(c_ / "Skins" / "Blue" / "TI59-6.BMP")},
                         {"other.bmp", "other"}}));
}

TEST_F(CopyFile, OntoItselfChangesNothing) {
    const fs::path face = c_ / "Skins" / "Blue" / "TI59-6.BMP";
    TempPrefix::makeFolder(d_ / "linked");
    // Gives the same inode a second name, so comparing the two paths as text cannot show that
    // source and destination are one file.
    fs::create_hard_link(face, d_ / "linked" / "face.bmp");
    fs::create_directory_symlink(c_ / "Skins", d_ / "alias");
    const std::string bytes = TempPrefix::readFile(face);
    const ino_t inode = inodeOf(face);
    const auto before = TempPrefix::snapshot(tp_.dir());
    const auto sys = tp_.system();
    const std::pair<const char*, const char*> rows[] = {
        {"C:\\Skins\\Blue\\TI59-6.BMP", "C:\\Skins\\Blue\\TI59-6.BMP"},
        {"C:\\Skins\\Blue\\TI59-6.BMP", "c:\\skins\\blue\\ti59-6.bmp"},
        {"C:\\Skins\\Blue\\TI59-6.BMP", "D:\\linked\\FACE.bmp"},  // another name, same file
        {"D:\\alias\\Blue\\ti59-6.bmp", "C:\\Skins\\Blue\\TI59-6.BMP"},
    };
    for (const auto& [from, to] : rows) {
        auto r = sys.copyFile(from, to);
        EXPECT_TRUE(r.ok()) << from << " -> " << to << ": " << r.error().message();
        EXPECT_EQ(TempPrefix::readFile(face), bytes);
        // Writing a new file and moving it over the old one would keep the bytes but change the
        // inode and break the hard link.
        EXPECT_EQ(inodeOf(face), inode);
    }
    EXPECT_EQ(TempPrefix::snapshot(tp_.dir()), before);
}

// One failing copy: setup prepares the folders, from and to are the paths asked for, and kind and
// errPath are what the error must carry. The path at fault may be the source or the destination.
// op counts only when err is not zero, so rows that fail by their layout leave both out.
struct FailRow {
    const char* what;  // what the case simulates
    std::function<void(const fs::path& c, const fs::path& d)> setup;
    const char* from;
    const char* to;
    ErrorKind kind;
    const char* errPath;
    Operation op = Operation::OpenRead;  // a seam fault when err != 0
    int err = 0;
};

TEST_F(CopyFile, FailuresLeaveTheDestinationAsItWas) {
    auto none = [](const fs::path&, const fs::path&) {};
    // The rows with an injected fault expect the destination's path in the error, even where the
    // operation that fails works on a temporary file.
    const FailRow rows[] = {
        {"source file missing", none, "C:\\Skins\\Blue\\none.bmp", "D:\\bmps\\x.bmp",
         ErrorKind::FileNotFound, "C:\\Skins\\Blue\\none.bmp"},
        {"source folder missing", none, "C:\\Skins\\Red\\a.bmp", "D:\\bmps\\x.bmp",
         ErrorKind::PathNotFound, "C:\\Skins\\Red\\a.bmp"},
        {"source is a folder", none, "C:\\Skins\\Blue", "D:\\bmps\\x.bmp",
         ErrorKind::PermissionDenied, "C:\\Skins\\Blue"},
        {"destination folder missing", none, "C:\\Skins\\Blue\\TI59-6.BMP", "D:\\gone\\x.bmp",
         ErrorKind::PathNotFound, "D:\\gone\\x.bmp"},
        {"destination folder is a file",
         [](const fs::path&, const fs::path& d) { TempPrefix::writeFile(d / "plain", "p"); },
         "C:\\Skins\\Blue\\TI59-6.BMP", "D:\\plain\\x.bmp", ErrorKind::PathNotFound,
         "D:\\plain\\x.bmp"},
        {"destination read-only (no write bit, refused even for root)",
         [](const fs::path&, const fs::path& d) {
             ::chmod((d / "bmps" / "ti59-6.bmp").c_str(), 0444);
         },
         "C:\\Skins\\Blue\\TI59-6.BMP", "D:\\bmps\\TI59-6.bmp", ErrorKind::PermissionDenied,
         "D:\\bmps\\TI59-6.bmp"},
        {"destination is a folder",
         [](const fs::path&, const fs::path& d) { TempPrefix::makeFolder(d / "bmps" / "dir.bmp"); },
         "C:\\Skins\\Blue\\TI59-6.BMP", "D:\\bmps\\DIR.BMP", ErrorKind::PermissionDenied,
         "D:\\bmps\\DIR.BMP"},
        {"destination drive not ready", none, "C:\\Skins\\Blue\\TI59-6.BMP", "E:\\x.bmp",
         ErrorKind::DeviceUnavailable, "E:\\x.bmp"},
        {"seam: disk full while writing", none, "C:\\Skins\\Blue\\TI59-6.BMP",
         "D:\\bmps\\ti59-6.bmp", ErrorKind::DiskFull, "D:\\bmps\\ti59-6.bmp", Operation::Write,
         ENOSPC},
        {"seam: target busy when moved into place", none, "C:\\Skins\\Blue\\TI59-6.BMP",
         "D:\\bmps\\ti59-6.bmp", ErrorKind::FileInUse, "D:\\bmps\\ti59-6.bmp", Operation::Rename,
         EBUSY},
        {"seam: temporary file cannot be made", none, "C:\\Skins\\Blue\\TI59-6.BMP",
         "D:\\bmps\\new.bmp", ErrorKind::PermissionDenied, "D:\\bmps\\new.bmp",
         Operation::OpenWrite, EACCES},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh prefix for each row, so that what one setup does, such as taking the write bit
        // off the old face, cannot reach the next row.
        TempPrefix tp;
        const fs::path c = tp.dir() / "drive_c", d = tp.dir() / "drive_d";
        TempPrefix::writeBmp(c / "Skins" / "Blue" / "TI59-6.BMP", 3, 2, 0x00FF00);
        TempPrefix::writeFile(d / "bmps" / "ti59-6.bmp", "old face");
        r.setup(c, d);
        // Taken after setup, so the row's own preparations do not count as changes made by the
        // copy.
        const auto before = TempPrefix::snapshot(tp.dir());
        const auto sys = tp.system();
        platform::Result<void> res;
        if (r.err != 0) {
            // Lives only for this block, so the fault is gone before the snapshot is taken again.
            ScopedFault fault(r.op, 1, r.err);
            res = sys.copyFile(r.from, r.to);
        } else {
            res = sys.copyFile(r.from, r.to);
        }
        ASSERT_FALSE(res.ok());
        EXPECT_EQ(res.error().kind, r.kind) << res.error().message();
        EXPECT_EQ(res.error().path, r.errPath);
        EXPECT_EQ(TempPrefix::snapshot(tp.dir()), before);
    }
}

TEST_F(CopyFile, DiskFullOnASmallTmpfsLeavesTheOldFile) {
    // The mount covers the folder the fixture filled, which is why the old face is written again
    // below. The source is 256 KiB against 64 KiB of room, so the copy must run out of space.
    qs_test::TmpfsMount small(d_ / "bmps", 64 * 1024);
    if (!small.mounted()) GTEST_SKIP() << "cannot mount tmpfs here; the seam row covers it";
    TempPrefix::writeFile(d_ / "bmps" / "ti59-6.bmp", "old face");
    TempPrefix::writeFile(c_ / "big.bmp", std::string(256 * 1024, 'x'));
    const auto before = TempPrefix::snapshot(d_ / "bmps");
    const auto sys = tp_.system();
    auto r = sys.copyFile("C:\\big.bmp", "D:\\bmps\\TI59-6.BMP");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, ErrorKind::DiskFull);
    EXPECT_EQ(r.error().path, "D:\\bmps\\TI59-6.BMP");
    EXPECT_EQ(TempPrefix::snapshot(d_ / "bmps"), before);
}

}  // namespace
