// The chooser without its window, on a real temp prefix: which face a folder
// shows, the skin pack on first use, and applying a skin.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/archive/fill_note.h"
#include "setup/chooser.h"
#include "tests/support/prefix_fixture.h"
#include "tests/support/zip_builder.h"

namespace qs_test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // name -> contents

// The folder is made even when the list is empty. Names may contain subfolders, such as
// "sub/d.bmp".
void fill(const fs::path& folder, const Files& files) {
    TempPrefix::makeFolder(folder);
    for (const auto& [name, bytes] : files) TempPrefix::writeFile(folder / name, bytes);
}

// Entries below a folder, "" when it does not exist.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> found;
    // A missing folder and an empty one both give an empty list, so a test that cares about the
    // difference must check for the folder itself.
    if (!fs::exists(folder)) return found;
    for (const auto& [path, bytes] : TempPrefix::snapshot(folder)) found.push_back(path);
    return found;
}

// With the program in D:\quvex\skins and no settings, the bitmap folder is taken to be the "bmps"
// beside "skins".
TEST(FaceFor, OwnFaceWithBitmapsElseTheSimulatorsElseNone) {
    TempPrefix prefix;
    const fs::path program = TempPrefix::makeFolder(prefix.root('d') / "quvex/skins");
    const auto system = prefix.system(prefix.root('c'), program / "quvex-skins");
    setup::Chooser chooser(system);
    chooser.start();
    // These listings are made by hand and D:\quvex\skins\blue does not exist, so the choice rests
    // on the names listed. One bitmap of whatever name is enough: "a.bmp" already gives
    // blue\ti59-6.bmp.
    const setup::BitmapListing withBitmaps{"D:\\quvex\\skins\\blue", {"a.bmp"}};
    const setup::BitmapListing without{"D:\\quvex\\skins\\blue", {}};

    EXPECT_EQ(chooser.faceFor(withBitmaps), "D:\\quvex\\skins\\blue\\ti59-6.bmp");
    EXPECT_EQ(chooser.faceFor(without), "D:\\quvex\\bmps\\ti59-6.bmp");

    // No "skins" in the path and no settings: the bitmap folder is unknown.
    const auto elsewhere = prefix.system(prefix.root('c'), prefix.root('d') / "tools/app");
    // The folder's own face needs no bitmap folder and is still found; only the fallback is lost.
    setup::Chooser lost(elsewhere);
    lost.start();
    EXPECT_EQ(lost.faceFor(withBitmaps), "D:\\quvex\\skins\\blue\\ti59-6.bmp");
    EXPECT_EQ(lost.faceFor(without), std::nullopt);
}

// What the pack holds: the marker skin and one more.
void writePack(const fs::path& zip) {
    // The second file is stored with a backslash, in capitals and without an entry for its folder,
    // and must still come out as Blue/TI59-6.BMP.
    testzip::ZipBuilder(zip)
        .folder("quvex/")
        .file("quvex/ti59-6.bmp", "face")
        .file("Blue\\TI59-6.BMP", "blue face")
        .close();
}

// Folders end in "/", and the order is the one entries() gives. The rows below copy this list
// while they are being initialised, so it must stay defined above them.
const std::vector<std::string> kUnpacked = {"Blue/", "Blue/TI59-6.BMP", "quvex/",
                                            "quvex/ti59-6.bmp"};

// The first three flags set up the disk; due is the answer expected before anything is unpacked.
struct UnpackRow {
    const char* name;
    bool skinsFolderExists;
    bool markerExists;
    bool packPresent;
    bool due;
    std::vector<std::string> expected;  // entries below the skins folder afterwards
};

// Lets gtest print a row by its name in failure messages.
std::ostream& operator<<(std::ostream& os, const UnpackRow& r) {
    return os << r.name;
}

// Being due depends on the marker folder and not on the pack: "pack_absent" is due although there
// is nothing to unpack. An empty "quvex" folder is marker enough, as "marker_present" shows, where
// the pack lies ready and is left alone.
const UnpackRow kUnpackRows[] = {
    {"marker_present", true, true, true, false, {"quvex/"}},
    {"first_use", true, false, true, true, kUnpacked},
    {"skins_folder_missing", false, false, true, true, kUnpacked},
    {"pack_absent", true, false, false, true, {}},
};

class UnpackSkinPack : public ::testing::TestWithParam<UnpackRow> {};

TEST_P(UnpackSkinPack, IsDueOnlyWhileTheMarkerIsMissing) {
    const UnpackRow& row = GetParam();
    TempPrefix prefix;
    // The pack is looked for in the folder the program is started in, which is kept on another
    // drive than the program so that the two cannot be confused.
    const fs::path cwd = TempPrefix::makeFolder(prefix.root('c') / "start");
    const fs::path skins = prefix.root('d') / "quvex/skins";
    if (row.skinsFolderExists) TempPrefix::makeFolder(skins);
    if (row.markerExists) TempPrefix::makeFolder(skins / "quvex");
    if (row.packPresent) writePack(cwd / "skins.zip");
    // Compared at the end, to show that unpacking neither removes the pack nor leaves anything
    // beside it.
    const Snapshot cwdBefore = TempPrefix::snapshot(cwd);
    // Settings beside the program name the skins folder, which need not exist.
    const fs::path program = TempPrefix::makeFolder(prefix.root('d') / "quvex/app");
    TempPrefix::writeFile(program / "skins.ini", std::string_view("[Directories]\n"));
    const auto system = prefix.system(cwd, program / "quvex-skins");
    setup::Chooser chooser(system);
    // The settings file has a section header and no entries, and the result is the "skins" folder
    // beside the program's own folder "app".
    ASSERT_EQ(chooser.start().skins, "D:\\quvex\\skins");

    ASSERT_EQ(chooser.skinPackDue(), row.due);
    if (row.due) {
        // Without a pack the call must fail, and the skins folder stays empty.
        EXPECT_EQ(chooser.unpackSkinPack().ok(), row.packPresent);
        EXPECT_FALSE(chooser.skinPackDue() && row.packPresent);
    }

    EXPECT_EQ(entries(skins), row.expected);
    EXPECT_EQ(TempPrefix::snapshot(cwd), cwdBefore);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, UnpackSkinPack, ::testing::ValuesIn(kUnpackRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Here the program itself lies in a folder called "skins" with no settings beside it, so that
// folder is both where it runs from and where the pack goes.
TEST(UnpackSkinPack, WithoutSettingsThePackLandsInTheProgramsFolder) {
    TempPrefix prefix;
    const fs::path cwd = TempPrefix::makeFolder(prefix.root('c') / "start");
    writePack(cwd / "skins.zip");
    const fs::path program = TempPrefix::makeFolder(prefix.root('d') / "Calc/quvex/skins");
    const auto system = prefix.system(cwd, program / "quvex-skins");
    setup::Chooser chooser(system);
    ASSERT_EQ(chooser.start().skins, "D:\\Calc\\quvex\\skins");
    ASSERT_TRUE(chooser.skinPackDue());

    ASSERT_TRUE(chooser.unpackSkinPack().ok());

    EXPECT_FALSE(chooser.skinPackDue());
    EXPECT_EQ(TempPrefix::readFile(program / "Blue/TI59-6.BMP"), "blue face");
    EXPECT_EQ(TempPrefix::readFile(program / "quvex/ti59-6.bmp"), "face");
}

// The pack goes in whole or not at all. The program lies in the skins
// folder D:\Calc\quvex\skins, started from C:\start where the pack is.
class WholePack : public ::testing::Test {
  protected:
    WholePack()
        : cwd_(TempPrefix::makeFolder(prefix_.root('c') / "start")),
          skins_(TempPrefix::makeFolder(prefix_.root('d') / "Calc/quvex/skins")),
          system_(prefix_.system(cwd_, skins_ / "quvex-skins")),
          chooser_(system_) {
        writePack(cwd_ / "skins.zip");
        // A real file stands in for the program, so the pack is unpacked into a folder already in
        // use.
        TempPrefix::writeFile(skins_ / "quvex-skins", "the program");
    }
    // Kept out of the constructor so that a test can first lay out what an earlier run left
    // behind. A failed ASSERT here returns from this helper only, and the test goes on.
    void start() { ASSERT_EQ(chooser_.start().skins, "D:\\Calc\\quvex\\skins"); }
    // Everything below the skins folder but the program.
    std::vector<std::string> unpacked() const {
        std::vector<std::string> found = entries(skins_);
        // With the program's own file taken out, the result can be compared directly with
        // kUnpacked.
        std::erase(found, "quvex-skins");
        return found;
    }

    // Members are initialised in this order, and each uses those before it: the folders need the
    // prefix, the system the folders, the chooser the system.
    TempPrefix prefix_;
    fs::path cwd_, skins_;
    platform::System system_;
    setup::Chooser chooser_;
};

// The user's "blue" and the pack's "Blue" are the same folder to Windows. The existing one wins as
// a whole, with no file replaced or added, while the marker folder is still unpacked, so the pack
// is no longer due.
TEST_F(WholePack, ALookAlreadyThereStaysAsItIs) {
    fill(skins_ / "blue", {{"ti59-6.bmp", "my own face"}, {"extra.bmp", "mine"}});
    start();
    ASSERT_TRUE(chooser_.unpackSkinPack().ok());
    EXPECT_EQ(unpacked(), (std::vector<std::string>{"blue/", "blue/extra.bmp", "blue/ti59-6.bmp",
                                                    "quvex/", "quvex/ti59-6.bmp"}));
    EXPECT_EQ(TempPrefix::readFile(skins_ / "blue/ti59-6.bmp"), "my own face");
    EXPECT_FALSE(chooser_.skinPackDue());
}

// An empty list means that the folder is not made at all.
struct KilledRow {
    const char* name;
    Files staging;                                  // what a staging folder nobody holds has left
    Files blue;                                     // the look Blue as it was left
    Files quvex;                                    // the marker folder as it was left
    std::vector<platform::fillnote::Target> noted;  // the folders its note names
};

std::ostream& operator<<(std::ostream& os, const KilledRow& r) {
    return os << r.name;
}

// A folder holding ".~qs-filling.tmp" that the staging folder's note names
// was being filled when the run ended.
const platform::fillnote::Target kBlueNoted{"Blue", {{"TI59-6.BMP", false}}};
const platform::fillnote::Target kQuvexNoted{"quvex", {{"ti59-6.bmp", false}}};
// The cut contents "cut sh" and "fa" stand for files whose writing was broken off. In the last two
// rows the marker folder already exists, so its presence alone must not count as a finished
// unpacking.
const KilledRow kKilledRows[] = {
    {"while_unpacking", {{"quvex/ti59-6.bmp", "cut sh"}}, {}, {}, {}},
    {"while_filling_a_look",
     {{"quvex/ti59-6.bmp", "face"}},
     {{"TI59-6.BMP", "blue face"}, {".~qs-filling.tmp", ""}},
     {},
     {kBlueNoted, kQuvexNoted}},
    {"while_filling_the_marker",
     {},
     {{"TI59-6.BMP", "blue face"}},
     {{"ti59-6.bmp", "fa"}, {".~qs-filling.tmp", ""}},
     {kBlueNoted, kQuvexNoted}},
    {"once_the_marker_folder_was_made",
     {},
     {{"TI59-6.BMP", "blue face"}},
     {{".~qs-filling.tmp", ""}},
     {kBlueNoted, kQuvexNoted}},
};

// WithParamInterface adds only the parameter, since WholePack already brings the gtest base class
// that TestWithParam would bring a second time.
class KilledUnpack : public WholePack, public ::testing::WithParamInterface<KilledRow> {};

TEST_P(KilledUnpack, LeavesItsLeftoversToGoAndThePackToComeWhole) {
    const KilledRow& row = GetParam();
    const fs::path staging = skins_ / ".~qs-staging-1-7.tmp";
    if (!row.staging.empty()) fill(staging, row.staging);
    if (!row.noted.empty()) {
        // Two rows have a note but no staging files, so fill() has not made the folder the note
        // goes into.
        TempPrefix::makeFolder(staging);
        ASSERT_EQ(platform::fillnote::add(staging, row.noted), 0);
    }
    if (!row.blue.empty()) fill(skins_ / "Blue", row.blue);
    if (!row.quvex.empty()) fill(skins_ / "quvex", row.quvex);
    start();
    // Holds for the rows with a "quvex" folder too, because that folder still contains
    // ".~qs-filling.tmp".
    ASSERT_TRUE(chooser_.skinPackDue());
    ASSERT_TRUE(chooser_.unpackSkinPack().ok());
    // The exact list also proves that the staging folder and each ".~qs-filling.tmp" are gone.
    EXPECT_EQ(unpacked(), kUnpacked);
    // In "while_filling_the_marker" this file was left as "fa", so it must have been written anew.
    EXPECT_EQ(TempPrefix::readFile(skins_ / "quvex/ti59-6.bmp"), "face");
    EXPECT_FALSE(chooser_.skinPackDue());
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledUnpack, ::testing::ValuesIn(kKilledRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(WholePack, ACancelLeavesTheSkinsFolderAsItWasAndTheNextStartUnpacksAll) {
    start();
    // Taken after start(), and of the whole prefix, so that a change anywhere in it by the
    // cancelled call would show.
    const Snapshot before = TempPrefix::snapshot(prefix_.dir());
    platform::Progress cancelled;
    ASSERT_TRUE(cancelled.requestCancel());
    const auto r = chooser_.unpackSkinPack(&cancelled);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, platform::ErrorKind::Cancelled);
    EXPECT_EQ(TempPrefix::snapshot(prefix_.dir()), before);
    ASSERT_TRUE(chooser_.skinPackDue());

    // A new Progress is needed, as the first one still carries its cancel.
    platform::Progress progress;
    ASSERT_TRUE(chooser_.unpackSkinPack(&progress).ok());
    EXPECT_EQ(unpacked(), kUnpacked);
    // Both files and every byte of the pack were read.
    EXPECT_EQ(progress.counts().files, 2u);
    // Bytes are counted against the size of the zip on disk, not against the size of the unpacked
    // files.
    EXPECT_EQ(progress.counts().bytes, fs::file_size(cwd_ / "skins.zip"));
    EXPECT_EQ(progress.counts().bytesTotal, fs::file_size(cwd_ / "skins.zip"));
}

// Program in D:\Calc\quvex\skins without settings: the bitmap folder is
// D:\Calc\quvex\bmps.
class ApplySkin : public ::testing::Test {
  protected:
    // The bitmap folder is only named here and not made; tests that need it fill it themselves.
    ApplySkin()
        : skins_(TempPrefix::makeFolder(prefix_.root('d') / "Calc/quvex/skins")),
          bmps_(prefix_.root('d') / "Calc/quvex/bmps"),
          system_(prefix_.system(prefix_.root('c'), skins_ / "quvex-skins")),
          chooser_(system_) {
        chooser_.start();
    }

    Snapshot bmps() const { return TempPrefix::snapshot(bmps_); }

    TempPrefix prefix_;
    fs::path skins_, bmps_;
    platform::System system_;
    setup::Chooser chooser_;
};

// The extension matches in any case but must match whole, so "a.bmpx" is left out. Hidden files,
// files in subfolders and a folder whose own name ends in ".bmp" are left out as well.
TEST_F(ApplySkin, ListsTheFoldersBitmapsAsTheFileListDoes) {
    fill(skins_ / "blue", {{"b.bmp", "b"},
                           {"A.BMP", "a"},
                           {"c.Bmp", "c"},
                           {".hidden.bmp", "h"},
                           {"readme.txt", "r"},
                           {"a.bmpx", "x"},
                           {"sub/d.bmp", "d"}});
    TempPrefix::makeFolder(skins_ / "blue/folder.bmp");
    TempPrefix::hide(skins_ / "blue/.hidden.bmp");

    auto listed = chooser_.listBitmaps("d:\\calc\\quvex\\skins\\blue");

    ASSERT_TRUE(listed.ok()) << listed.error().message();
    // The drive letter is put in upper case, but the names stay as typed: "calc", although the
    // folder on disk is "Calc".
    EXPECT_EQ(listed->folder, "D:\\calc\\quvex\\skins\\blue");
    EXPECT_EQ(listed->names, (std::vector<std::string>{"A.BMP", "b.bmp", "c.Bmp"}));
}

TEST_F(ApplySkin, CopiesTheBitmapsOnlyAndRemembersTheSkin) {
    fill(skins_ / "blue", {{"a.bmp", "new a"}, {"ti59-6.bmp", "new face"}, {"x.txt", "x"}});
    fill(bmps_, {{"A.BMP", "old a"}, {"keep.bmp", "k"}});

    ASSERT_TRUE(chooser_.applySkin("D:\\Calc\\quvex\\skins\\blue").ok());

    // "a.bmp" replaces the contents of "A.BMP", which keeps its name, so no second file appears.
    // Bitmaps the skin does not have, here "keep.bmp", stay.
    EXPECT_EQ(bmps(),
              (Snapshot{{"A.BMP", "new a"}, {"keep.bmp", "k"}, {"ti59-6.bmp", "new face"}}));
    EXPECT_EQ(chooser_.chosenSkin(), "D:\\Calc\\quvex\\skins\\blue");
    // Choosing a skin must not move the skins folder to the chosen one.
    EXPECT_EQ(chooser_.folders().skins, "D:\\Calc\\quvex\\skins");
}

// The OK refused, the window stays open, and the user adds an archive next.
TEST_F(ApplySkin, AnArchiveAddedAfterAFailedApplyLandsInTheSkinsFolder) {
    fill(skins_ / "blue", {{"ti59-6.bmp", "new face"}});
    fill(bmps_, {{"ti59-6.bmp", "old face"}});
    // The read-only file cannot be replaced, which makes the apply fail.
    fs::permissions(bmps_ / "ti59-6.bmp", fs::perms::owner_read | fs::perms::group_read);
    ASSERT_FALSE(chooser_.applySkin("D:\\Calc\\quvex\\skins\\blue").ok());
    const Bytes bmp = TempPrefix::bmpBytes(4, 8, 0x3060C0);
    const fs::path zip = prefix_.root('d') / "sunset.zip";
    // The bitmap lies at the top of the archive without a folder, so the new skin is named after
    // the archive: sunset.zip becomes "sunset".
    testzip::ZipBuilder(zip).file("ti59-6.bmp", std::string(bmp.begin(), bmp.end())).close();

    auto added = chooser_.addSkinArchive("D:\\sunset.zip");

    ASSERT_TRUE(added.ok()) << added.error().message();
    EXPECT_EQ(*added, (std::vector<std::string>{"D:\\Calc\\quvex\\skins\\sunset"}));
    EXPECT_TRUE(fs::exists(skins_ / "sunset/ti59-6.bmp"));
    // The folder of the failed skin must not have received the archive's files.
    EXPECT_EQ(entries(skins_ / "blue"), (std::vector<std::string>{"ti59-6.bmp"}));
}

TEST_F(ApplySkin, FailureLeavesTheBitmapFolderAsItWasAndNamesTheFile) {
    // The three files cover each case: "a.bmp" can be replaced, "b.bmp" refuses, and "c.bmp" is
    // new. A copy given up half way would show as a changed "a.bmp" or an extra "c.bmp".
    fill(skins_ / "blue", {{"a.bmp", "new a"}, {"b.bmp", "new b"}, {"c.bmp", "new c"}});
    fill(bmps_, {{"a.bmp", "old a"}, {"b.bmp", "old b"}});
    // Read-only, as a Windows attribute would say: refused even for root.
    fs::permissions(bmps_ / "b.bmp", fs::perms::owner_read | fs::perms::group_read);
    const Snapshot before = bmps();

    auto applied = chooser_.applySkin("D:\\Calc\\quvex\\skins\\blue");

    ASSERT_FALSE(applied.ok());
    EXPECT_EQ(applied.error().kind, platform::ErrorKind::PermissionDenied);
    EXPECT_NE(applied.error().message().find("b.bmp"), std::string::npos)
        << applied.error().message();
    EXPECT_EQ(bmps(), before);
}

// OK applies what was listed when the folder was opened: a bitmap gone since
// is a failure, not a smaller skin.
TEST_F(ApplySkin, ABitmapGoneSinceListingFailsTheWholeSkin) {
    fill(skins_ / "blue", {{"a.bmp", "new a"}, {"b.bmp", "new b"}});
    fill(bmps_, {{"a.bmp", "old a"}});
    auto listed = chooser_.listBitmaps("D:\\Calc\\quvex\\skins\\blue");
    ASSERT_TRUE(listed.ok());
    fs::remove(skins_ / "blue/b.bmp");

    // Takes the listing itself, not the folder's path, so the names are those read before "b.bmp"
    // was removed.
    auto applied = chooser_.applySkin(*listed);

    ASSERT_FALSE(applied.ok());
    EXPECT_NE(applied.error().message().find("b.bmp"), std::string::npos);
    // "a.bmp" could still have been copied, but must keep its old contents.
    EXPECT_EQ(bmps(), (Snapshot{{"a.bmp", "old a"}}));
}

TEST_F(ApplySkin, MissingFolderFailsAndCopiesNothing) {
    fill(bmps_, {{"a.bmp", "old a"}});

    auto applied = chooser_.applySkin("D:\\Calc\\quvex\\skins\\gone");

    ASSERT_FALSE(applied.ok());
    EXPECT_EQ(applied.error().kind, platform::ErrorKind::PathNotFound);
    EXPECT_EQ(bmps(), (Snapshot{{"a.bmp", "old a"}}));
}

TEST(ApplySkinWithoutBitmapFolder, FailsWithoutTouchingAnything) {
    TempPrefix prefix;
    const fs::path program = prefix.root('d') / "tools/app";
    // The folder does hold a bitmap, so the failure comes from the unknown bitmap folder and not
    // from an empty skin.
    fill(program, {{"a.bmp", "a"}});
    const auto system = prefix.system(prefix.root('c'), program / "quvex-skins");
    setup::Chooser chooser(system);
    chooser.start();
    const Snapshot before = TempPrefix::snapshot(prefix.dir());

    auto applied = chooser.applySkin("D:\\tools\\app");

    EXPECT_FALSE(applied.ok());
    EXPECT_FALSE(chooser.bitmapFolderKnown());
    EXPECT_EQ(TempPrefix::snapshot(prefix.dir()), before);
}

}  // namespace
}  // namespace qs_test
