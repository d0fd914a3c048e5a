// Extraction that cannot start, the report of what was done, and the pack on
// Windows paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/archive/zip_extractor.h"
#include "tests/support/prefix_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unzip.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using platform::ErrorKind;
using platform::ZipExtractor;
using qs_test::TempFolder;
using testzip::slashes;
using testzip::ZipBuilder;

// The working folder belongs to the whole process, so UnpackPack compares this before and after a
// run to show that relative paths are resolved without changing it.
std::string cwd() {
    return fs::current_path().string();
}

// All rows share one destination path, which works only because each row must leave it absent.
TEST(ExtractFails, WhenTheArchiveCannotBeRead) {
    TempFolder temp;
    const fs::path dest = temp.path() / "dest";
    testzip::writeBytes(temp.path() / "text.zip", "just some text, not an archive\n");
    testzip::writeBytes(temp.path() / "empty.zip", "");
    // The path exists but holds no archive, so BadArchive is expected. Only missing.zip, which is
    // never created, expects FileNotFound.
    fs::create_directory(temp.path() / "folder.zip");
    const struct {
        const char* file;
        ErrorKind kind;
    } rows[] = {{"text.zip", ErrorKind::BadArchive},
                {"empty.zip", ErrorKind::BadArchive},
                {"folder.zip", ErrorKind::BadArchive},
                {"missing.zip", ErrorKind::FileNotFound}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const auto result = testzip::extract(temp.path() / row.file, dest);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, row.kind);
        EXPECT_EQ(result.error().path, (temp.path() / row.file).string());
        EXPECT_FALSE(fs::exists(dest)) << "no destination is made for an unreadable archive";
    }
}

TEST(ExtractFails, WhenTheDestinationCannotBeMade) {
    TempFolder temp;
    const fs::path zip = temp.path() / "pack.zip";
    ZipBuilder(zip).file("a.bmp", "a").close();
    // "file" is a regular file, so no folder "file/dest" can be made below it.
    testzip::writeBytes(temp.path() / "file", "in the way");
    const auto result = testzip::extract(zip, temp.path() / "file" / "dest");
    ASSERT_FALSE(result.ok());
    // The archive itself is good, so the error must name the destination and not the zip.
    EXPECT_EQ(result.error().path, (temp.path() / "file" / "dest").string());
    EXPECT_EQ(testzip::readBytes(temp.path() / "file"), "in the way");
}

// In the archive's order, however many readers shared the entries.
TEST(ExtractReport, ListsWhatWasWrittenInTheArchivesOrder) {
    TempFolder temp;
    const fs::path zip = temp.path() / "pack.zip";
    // Folders alternate and the refused names stand fourth and seventh of eight. If one reader
    // took q/ and another r/, joining their lists end to end would put r/a.bmp after q/b.bmp and
    // fail.
    ZipBuilder(zip)
        .folder("q/")
        .file("q\\a.bmp", "a")
        .file("r/a.bmp", "a")
        .file("../b", "b")
        .file("q/b.bmp", "b")
        .file("s/a.bmp", "a")
        .file("CON", "c")
        .file("r/b.bmp", "b")
        .close();
    // Both passes unpack into the same folder, so the second meets everything the first wrote and
    // must still report the same six names, "q/" included.
    for (const std::size_t readers : {1, 2}) {
        SCOPED_TRACE(readers);
        const auto result = testzip::extract(zip, temp.path() / "dest", readers);
        ASSERT_TRUE(result.ok());
        std::vector<std::string> written;
        for (const auto& name : result->written) written.push_back(slashes(name));
        EXPECT_EQ(written, (std::vector<std::string>{"q/", "q/a.bmp", "r/a.bmp", "q/b.bmp",
                                                     "s/a.bmp", "r/b.bmp"}));
        // The count is asserted first because the next lines index both elements. Skipped names
        // are expected in archive order too.
        ASSERT_EQ(result->skipped.size(), 2u);
        EXPECT_EQ(result->skipped[0].path, "../b");
        EXPECT_EQ(result->skipped[1].path, "CON");
        EXPECT_EQ(result->skipped[1].kind, ErrorKind::BadFileName);
    }
}

// The pack's Windows paths: the archive relative to the current folder, the
// destination found without regard to case and made when missing.
TEST(UnpackPack, ResolvesWindowsPaths) {
    qs_test::TempPrefix prefix;
    const fs::path c = prefix.root('c');
    // The request below spells this folder CALC\Quvex, and no Skins folder exists yet.
    qs_test::TempPrefix::makeFolder(c / "Calc" / "quvex");
    qs_test::TempPrefix::makeFolder(c / "work");
    ZipBuilder(c / "work" / "skins.zip").file("quvex/ti59-6.bmp", "face").close();
    // The system's current folder is C:\work while the process stays elsewhere, so "skins.zip" is
    // found only if it is resolved against the system's folder.
    const platform::System system = prefix.system(c / "work");
    const std::string cwdBefore = cwd();

    platform::Progress progress;
    const auto result =
        ZipExtractor(system).run({"skins.zip", "C:\\CALC\\Quvex\\Skins\\", "quvex"}, progress);

    ASSERT_TRUE(result.ok()) << result.error().message();
    // The entry brings its own quvex folder, hence the second one below Skins. The path uses the
    // planted spelling "Calc/quvex", so a separate CALC folder would be noticed on a
    // case-sensitive disk.
    EXPECT_EQ(testzip::readBytes(c / "Calc" / "quvex" / "Skins" / "quvex" / "ti59-6.bmp"), "face");
    EXPECT_EQ(cwd(), cwdBefore);

    const auto missing =
        ZipExtractor(system).run({"nothere.zip", "C:\\Calc\\quvex\\Skins\\", "quvex"}, progress);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ErrorKind::FileNotFound);
    // The error gives the full Windows path, although the request said only "nothere.zip".
    EXPECT_EQ(missing.error().path, "C:\\work\\nothere.zip");
}

}  // namespace
