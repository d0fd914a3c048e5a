// Adding skins from archives, on a real temp prefix: where the skins are
// found in an archive, what they are named, what is refused (leaving the
// skins folder as it was), and what a kill half-way leaves for the next start.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/host/hostio.h"
#include "setup/chooser.h"
#include "tests/setup/skin_archive_fixture.h"
#include "tests/support/prefix_fixture.h"
#include "tests/support/zip_builder.h"

namespace qs_test {
namespace {

// One archive and what must come of it. The skins are compared in the order answered, the files in
// the order of the snapshot, so both lists are sensitive to order.
struct ShapeRow {
    const char* name;
    const char* archive;                     // file name in D:\downloads
    // The ending slash decides between folder and file, so that a row can show that either kind
    // takes a name.
    std::vector<std::string> existing;       // folders (ending in /) or files already there
    Entries entries;                         // what the archive holds
    std::vector<std::string> skins;          // the new skins' names, in the order answered
    std::vector<std::string> expectedFiles;  // new files below the skins folder
};

// Gives GoogleTest the row's name to print when a case fails.
std::ostream& operator<<(std::ostream& os, const ShapeRow& r) {
    return os << r.name;
}

// A well-formed bitmap for entries named as the face. It must be defined above the two tables,
// which copy it while the file's globals are initialized from top to bottom.
const std::string kFace = face();

const ShapeRow kShapes[] = {
    {"bitmaps_at_the_root",
     "Ocean Blue.zip",
     {},
     {{"ti59-6.bmp", kFace}, {"key.bmp", "k"}, {"readme.txt", "r"}},
     {"Ocean Blue"},
     {"Ocean Blue/key.bmp", "Ocean Blue/readme.txt", "Ocean Blue/ti59-6.bmp"}},
    {"one_folder",
     "download.zip",
     {},
     {{"blue/", ""}, {"blue/TI59-6.BMP", kFace}},
     {"blue"},
     {"blue/TI59-6.BMP"}},
    {"nested_folders",
     "pack.zip",
     {},
     {{"pack/v2/skins/red/ti59-6.bmp", kFace}, {"pack/LICENSE", "l"}},
     {"red"},
     {"red/ti59-6.bmp"}},
    {"several_skins",
     "three.zip",
     {},
     {{"c/x.bmp", "c"}, {"a/x.bmp", "a"}, {"b/deeper/x.bmp", "b"}},
     {"a", "deeper", "c"},
     {"a/x.bmp", "c/x.bmp", "deeper/x.bmp"}},
    {"a_skin_inside_a_skin",
     "outer.zip",
     {},
     {{"outer/x.bmp", "o"}, {"outer/inner/y.bmp", "i"}},
     {"outer", "inner"},
     {"inner/y.bmp", "outer/x.bmp"}},
    {"root_and_a_folder",
     "green.zip",
     {},
     {{"x.bmp", "r"}, {"dark/y.bmp", "d"}},
     {"green", "dark"},
     {"dark/y.bmp", "green/x.bmp"}},
    {"name_taken_in_another_case",
     "blue.zip",
     {"Blue/", "blue (2)"},
     {{"blue/x.bmp", "new"}},
     {"blue (3)"},
     {"blue (3)/x.bmp"}},
    {"same_name_twice_in_the_archive",
     "twins.zip",
     {},
     {{"x/blue/a.bmp", "1"}, {"y/blue/b.bmp", "2"}},
     {"blue", "blue (2)"},
     {"blue (2)/b.bmp", "blue/a.bmp"}},
    // The looks' names and the pack's marker are never an archive's skin's,
    // in any case, whether or not they are there.
    {"look_names_in_any_case",
     "looks.zip",
     {"(previous look)/"},
     {{"(Previous Look)/x.bmp", "p"}, {"(ORIGINAL LOOK)/x.bmp", "o"}, {"Quvex/x.bmp", "q"}},
     {"(ORIGINAL LOOK) (2)", "(Previous Look) (2)", "Quvex (2)"},
     {"(ORIGINAL LOOK) (2)/x.bmp", "(Previous Look) (2)/x.bmp", "Quvex (2)/x.bmp"}},
    {"archive_named_as_a_look",
     "(original look).zip",
     {},
     {{"x.bmp", "r"}},
     {"(original look) (2)"},
     {"(original look) (2)/x.bmp"}},
    // A leading dot hid a name where the archive was made: no skin on
    // Windows either, where only the attribute hides a file.
    {"hidden_files_are_no_skin",
     "mac.zip",
     {},
     {{"__MACOSX/blue/._x.bmp", "meta"}, {".git/x.bmp", "g"}, {"blue/x.bmp", "b"}},
     {"blue"},
     {"blue/x.bmp"}},
};

// Joins the fixture's folders and started chooser with the row as parameter.
class ArchiveShapes : public SkinArchive, public ::testing::WithParamInterface<ShapeRow> {};

TEST_P(ArchiveShapes, EachFolderWithBitmapsBecomesOneSkin) {
    const ShapeRow& row = GetParam();
    for (const std::string& e : row.existing) {
        if (e.ends_with('/')) {
            TempPrefix::makeFolder(skins_ / e);
        } else {
            TempPrefix::writeFile(skins_ / e, std::string_view("a file"));
        }
    }
    // Taken after the existing entries are made, so that everything beyond it can be put down to
    // the chooser.
    const Snapshot before = TempPrefix::snapshot(skins_);
    writeZip(downloads_ / row.archive, row.entries);

    // The chooser gets the path as a D: path, while the archive was written through the host path
    // of the same folder.
    auto added = chooser_.addSkinArchive(std::string("D:\\downloads\\") + row.archive);

    ASSERT_TRUE(added.ok()) << added.error().message();
    std::vector<std::string> expected;
    for (const std::string& s : row.skins) expected.push_back("D:\\quvex\\skins\\" + s);
    EXPECT_EQ(*added, expected);
    Snapshot after = TempPrefix::snapshot(skins_);
    // Each old entry is taken out of the new snapshot, and an erase count of 1 proves that it is
    // still there. What remains afterwards is only what the archive added.
    for (const auto& [path, bytes] : before) EXPECT_EQ(after.erase(path), 1u) << path;
    std::vector<std::string> files;
    for (const auto& [path, bytes] : after) {
        // Folder entries end in a slash and are left out, so the rows list files alone.
        if (!path.ends_with('/')) files.push_back(path);
    }
    EXPECT_EQ(files, row.expectedFiles);
}

INSTANTIATE_TEST_SUITE_P(Rows, ArchiveShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SkinArchive, TheNewSkinHoldsTheArchivesBytesAndListsAsASkin) {
    writeZip(downloads_ / "blue.zip", {{"Blue/TI59-6.BMP", kFace}, {"Blue/k.bmp", "key"}});

    auto added = chooser_.addSkinArchive("D:\\downloads\\blue.zip");

    ASSERT_TRUE(added.ok()) << added.error().message();
    ASSERT_EQ(added->size(), 1u);
    EXPECT_EQ(TempPrefix::readFile(skins_ / "Blue/TI59-6.BMP"), kFace);
    EXPECT_EQ(TempPrefix::readFile(skins_ / "Blue/k.bmp"), "key");
    const auto listed = system_.list(*system_.resolve(added->front()));
    ASSERT_TRUE(listed.ok());
    const setup::FolderView view = chooser_.openFolder(*listed);
    EXPECT_TRUE(view.canApply());
    EXPECT_EQ(view.listing.names, (std::vector<std::string>{"k.bmp", "TI59-6.BMP"}));
}

// One archive that must be refused, with the error expected. Either entries or raw describes the
// file, and damage is applied to the finished file in both cases.
struct RefusalRow {
    const char* name;
    Entries entries;     // empty with raw set: the file's bytes are raw
    const char* raw;     // bytes of a file that is not a ZIP archive
    // Must occur literally in the file; the test fails at once if it is not found.
    const char* damage;  // stored bytes to corrupt after building, if any
    platform::ErrorKind kind;
    // An empty text accepts whatever reason is given, because find("") succeeds at position 0.
    const char* reason;  // part of the reason given
};

// Failing rows are printed by name, as with the shapes above.
std::ostream& operator<<(std::ostream& os, const RefusalRow& r) {
    return os << r.name;
}

const RefusalRow kRefusals[] = {
    {"no_bitmap",
     {{"blue/readme.txt", "r"}},
     nullptr,
     nullptr,
     platform::ErrorKind::BadArchive,
     "no bitmap"},
    {"empty_archive", {}, nullptr, nullptr, platform::ErrorKind::BadArchive, "no bitmap"},
    {"not_a_zip", {}, "just some text, no archive", nullptr, platform::ErrorKind::BadArchive, ""},
    {"damaged_entry",
     {{"blue/ti59-6.bmp", kFace}, {"blue/k.bmp", "MARKER-MARKER-MARKER-MARKER"}},
     nullptr,
     "MARKER-MARKER",
     platform::ErrorKind::BadArchive,
     "blue/k.bmp"},
    {"entry_climbs_out",
     {{"blue/ti59-6.bmp", kFace}, {"../escaped.bmp", "x"}},
     nullptr,
     nullptr,
     platform::ErrorKind::BadFileName,
     "out of the folder"},
    {"absolute_entry",
     {{"blue/ti59-6.bmp", kFace}, {"/tmp/escaped.bmp", "x"}},
     nullptr,
     nullptr,
     platform::ErrorKind::BadFileName,
     "absolute"},
    // Our own hidden names, anywhere, in any case: a filling mark brought
    // along would have the next start take the skin for a leftover.
    {"our_filling_mark",
     {{"blue/ti59-6.bmp", kFace}, {"blue/.~qs-filling.tmp", ""}},
     nullptr,
     nullptr,
     platform::ErrorKind::BadFileName,
     "keeps for its own files"},
    {"our_name_as_a_folder_in_another_case",
     {{"blue/ti59-6.bmp", kFace}, {".~QS-staging-1-1.tmp/red/x.bmp", "x"}},
     nullptr,
     nullptr,
     platform::ErrorKind::BadFileName,
     "keeps for its own files"},
    {"face_is_no_bitmap",
     {{"good/ti59-6.bmp", kFace}, {"bad/TI59-6.bmp", "GIF89a not a bitmap"}},
     nullptr,
     nullptr,
     platform::ErrorKind::BadArchive,
     "bad\\TI59-6.bmp is not a bitmap"},
    {"face_at_the_root_is_no_bitmap",
     {{"ti59-6.bmp", "BM but cut short"}},
     nullptr,
     nullptr,
     platform::ErrorKind::BadArchive,
     "ti59-6.bmp is not a bitmap"},
};

class ArchiveRefusals : public SkinArchive, public ::testing::WithParamInterface<RefusalRow> {};

// Compares the whole D: drive before and after, so that a stray file beside the skins folder is
// noticed as well as one inside it.
TEST_P(ArchiveRefusals, NameTheArchiveAndTheReasonAndLeaveNothing) {
    const RefusalRow& row = GetParam();
    // A skin that is already there shows that a refusal leaves the user's own skins alone.
    TempPrefix::makeFolder(skins_ / "kept");
    TempPrefix::writeFile(skins_ / "kept/ti59-6.bmp", kFace);
    const fs::path zip = downloads_ / "Refused.zip";
    if (row.raw != nullptr) {
        TempPrefix::writeFile(zip, std::string_view(row.raw));
    } else {
        testzip::ZipBuilder builder(zip);
        // Stored without compression, so that the damage text can be found in the file byte for
        // byte.
        for (const auto& [name, data] : row.entries)
            builder.file(name, data, testzip::Method::Store);
        builder.close();
    }
    if (row.damage != nullptr) {
        std::string bytes = testzip::readBytes(zip);
        const std::size_t at = bytes.find(row.damage);
        ASSERT_NE(at, std::string::npos);
        // Flips a single bit, turning 'M' (0x4D) into 'm' (0x6D). The length and the archive's
        // structure stay as they were, and only the entry's contents no longer agree with its
        // checksum.
        bytes[at] ^= 0x20;
        testzip::writeBytes(zip, bytes);
    }
    // Must follow the damage step, because the snapshot includes the archive itself.
    const Snapshot before = TempPrefix::snapshot(prefix_.root('d'));

    auto added = chooser_.addSkinArchive("D:\\downloads\\Refused.zip");

    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error().kind, row.kind) << added.error().message();
    // The error names the archive as the caller wrote it; the entry at fault appears in the
    // reason.
    EXPECT_EQ(added.error().path, "D:\\downloads\\Refused.zip");
    EXPECT_NE(added.error().reason.find(row.reason), std::string::npos) << added.error().reason;
    EXPECT_EQ(TempPrefix::snapshot(prefix_.root('d')), before);
    // An absolute entry name would land in the host's real /tmp, outside the prefix, where the
    // snapshot could not show it.
    EXPECT_FALSE(fs::exists("/tmp/escaped.bmp"));
}

INSTANTIATE_TEST_SUITE_P(Rows, ArchiveRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SkinArchive, AMissingArchiveIsNamed) {
    auto added = chooser_.addSkinArchive("D:\\downloads\\gone.zip");

    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error().kind, platform::ErrorKind::FileNotFound);
    EXPECT_EQ(added.error().path, "D:\\downloads\\gone.zip");
    // The fixture leaves the skins folder empty, so an empty snapshot means that nothing was
    // begun.
    EXPECT_EQ(TempPrefix::snapshot(skins_), Snapshot{});
}

TEST_F(SkinArchive, AMissingSkinsFolderIsMade) {
    fs::remove(skins_);
    writeZip(downloads_ / "blue.zip", {{"blue/x.bmp", "b"}});

    auto added = chooser_.addSkinArchive("D:\\downloads\\blue.zip");

    ASSERT_TRUE(added.ok()) << added.error().message();
    EXPECT_EQ(TempPrefix::readFile(skins_ / "blue/x.bmp"), "b");
}

#ifndef _WIN32  // fork()
// A kill while a large archive is unpacked leaves only our hidden folder,
// never a skin in part; the next run removes it.
TEST_F(SkinArchive, AKillHalfWayLeavesNoHalfSkinAndTheNextStartCleansUp) {
    {
        testzip::ZipBuilder builder(downloads_ / "big.zip");
        const std::string block(256 * 1024, 'x');  // deflates to almost nothing
        for (int i = 0; i < 400; ++i) builder.file("big/" + std::to_string(i) + ".bmp", block);
        builder.close();
    }
    const Snapshot before = TempPrefix::snapshot(skins_);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static_cast<void>(chooser_.addSkinArchive("D:\\downloads\\big.zip"));
        ::_exit(0);
    }
    // Killed once the unpacking has visibly begun.
    const std::string stem = platform::host::tempStem(platform::host::TempKind::Staging);
    fs::path staging;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (staging.empty() && std::chrono::steady_clock::now() < deadline) {
        for (const auto& e : fs::directory_iterator(skins_)) {
            std::error_code ec;
            if (e.path().filename().string().starts_with(stem) &&
                fs::exists(e.path() / "archive/big/3.bmp", ec))
                staging = e.path();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_FALSE(staging.empty()) << "the unpacking was never seen";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before the kill";

    // Only the hidden folder is new, and the chooser never lists it.
    Snapshot after = TempPrefix::snapshot(skins_);
    std::erase_if(after, [&](const auto& e) { return e.first.starts_with(stem); });
    EXPECT_EQ(after, before);
    EXPECT_TRUE(fs::exists(staging));
    auto listed = system_.subfolders("D:\\quvex\\skins");
    ASSERT_TRUE(listed.ok());
    EXPECT_TRUE(listed->empty());

    setup::Chooser next(system_);
    next.start();
    next.removeArchiveLeftovers();

    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(TempPrefix::snapshot(skins_), before);
    // And the archive adds whole afterwards.
    auto added = next.addSkinArchive("D:\\downloads\\big.zip");
    ASSERT_TRUE(added.ok()) << added.error().message();
    EXPECT_EQ(std::distance(fs::directory_iterator(skins_ / "big"), fs::directory_iterator()), 400);
}
#endif

}  // namespace
}  // namespace qs_test
