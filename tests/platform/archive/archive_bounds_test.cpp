// What an archive may make us write: no entry larger than any bitmap, and
// nothing at all when its files would not fit where they go.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <memory>

#include "tests/support/temp_folder.h"
#include "tests/support/tmpfs_mount.h"
#include "tests/support/unzip.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using platform::ErrorKind;
using qs_test::TempFolder;
using testzip::ZipBuilder;

// Every entry below `dir`, our hidden temp names included.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(fs::relative(it->path(), dir).generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A pack of about 2 MB whose middle entry unpacks to 2 GB of one colour,
// built once for all the tests.
class HugeEntry : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempFolder>();
        ZipBuilder zip(pack());
        zip.file("skin/a.bmp", "small a");
        zip.zeros("skin/huge.bmp", std::uint64_t{2} << 30);
        zip.file("skin/b.bmp", "small b").close();
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static fs::path pack() { return dir_->path() / "pack.zip"; }

    static inline std::unique_ptr<TempFolder> dir_;
};

TEST_F(HugeEntry, IsRefusedBeforeAByteOfItIsWrittenAndTheRestIsUnpacked) {
    ASSERT_LT(fs::file_size(pack()), std::uintmax_t{8} << 20);
    TempFolder disk;
    const fs::path tmpfs = disk.path() / "small";
    fs::create_directory(tmpfs);
    qs_test::TmpfsMount mount(tmpfs, 4u << 20);
    ASSERT_TRUE(mount.mounted()) << "mounting a tmpfs needs root";
    for (const fs::path& dest : {disk.path() / "disk", tmpfs / "dest"}) {
        SCOPED_TRACE(dest.string());
        const auto report = testzip::extract(pack(), dest);
        ASSERT_TRUE(report.ok()) << report.error().message();
        ASSERT_EQ(report->skipped.size(), 1u);
        EXPECT_EQ(report->skipped[0].path, "skin/huge.bmp");
        EXPECT_NE(report->skipped[0].reason.find("64 MB"), std::string::npos);
        const std::vector<std::string> want = {"skin", "skin/a.bmp", "skin/b.bmp"};
        EXPECT_EQ(listing(dest), want);
    }
}

// Each entry may be a bitmap, but together they would fill the disk: the
// archive is refused whole, naming it, and the destination is not even made.
TEST(ArchiveSpace, FilesThatWouldNotFitAreRefusedBeforeAnythingIsWritten) {
    TempFolder temp;
    const fs::path zip = temp.path() / "pack.zip";
    ZipBuilder(zip)
        .zeros("skin/a.bmp", 6u << 20)
        .zeros("skin/b.bmp", 6u << 20)
        .zeros("skin/c.bmp", 6u << 20)
        .close();
    const fs::path tmpfs = temp.path() / "small";
    fs::create_directory(tmpfs);
    qs_test::TmpfsMount mount(tmpfs, 16u << 20);
    ASSERT_TRUE(mount.mounted()) << "mounting a tmpfs needs root";

    const auto refused = testzip::extract(zip, tmpfs / "skins");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::DiskFull);
    EXPECT_EQ(refused.error().path, zip.string());
    EXPECT_TRUE(listing(tmpfs).empty());

    // Two of them fit: the limit is the free space, not a guess.
    ZipBuilder(zip).zeros("skin/a.bmp", 6u << 20).zeros("skin/b.bmp", 6u << 20).close();
    const auto fits = testzip::extract(zip, tmpfs / "skins");
    ASSERT_TRUE(fits.ok()) << fits.error().message();
    EXPECT_EQ(fits->written.size(), 2u);
}

}  // namespace
