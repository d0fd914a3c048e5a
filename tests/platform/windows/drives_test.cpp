/*
 * Builds Wine prefixes in temp folders, reads their dosdevices into a DriveTable and checks it
 * both ways: from a letter to its host root, and from a host path back to a letter and a relative
 * path. The fixture starts with C, D and E, and E's folder does not exist at first. Further drives
 * are added before the table is read, and a drive for the host root joins the table if none stands
 * for it yet.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/windows/drives.h"
#include "tests/support/prefix_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::DriveTable;
using platform::ErrorKind;
using qs_test::TempPrefix;

// Keeps the table's own order, so comparing the result with a string such as "CDEFZ" checks the
// sorting as well as the set of drives.
std::string letters(const DriveTable& t) {
    std::string out;
    for (const auto& d : t.drives()) out += d.letter;
    return out;
}

TEST(DriveTable, ReadsDosdevicesAndGivesTheHostRootADrive) {
    TempPrefix tp;
    fs::create_directory(tp.prefix() / "dosdevices" / "f:");   // a folder works as well as a link
    fs::create_directory(tp.prefix() / "dosdevices" / "c::");  // Wine's raw device: not a drive
    fs::create_directory(tp.prefix() / "dosdevices" / "com1");
    const DriveTable t = tp.drives();
    EXPECT_EQ(letters(t), "CDEFZ");
    EXPECT_EQ(t.find('c')->root, tp.dir() / "drive_c");
    // A real folder is its own root, so F: stays at its dosdevices path, while C: gives drive_c.
    EXPECT_EQ(t.find('F')->root, tp.prefix() / "dosdevices" / "f:");
    EXPECT_EQ(t.find('Z')->root, fs::path("/"));
    EXPECT_EQ(t.find('z')->name(), "z:");
    EXPECT_EQ(t.find('Q'), nullptr);
}

TEST(DriveTable, HostRootTakesTheLastFreeLetterWhenZIsTaken) {
    TempPrefix tp;
    tp.addDrive('z', tp.dir() / "drive_c");
    tp.addDrive('y', tp.dir() / "drive_d");
    const DriveTable t = tp.drives();
    // Z and Y are taken, so the search down from Z gives the host root X. The list is in letter
    // order, although z was added before y.
    EXPECT_EQ(letters(t), "CDEXYZ");
    EXPECT_EQ(t.find('X')->root, fs::path("/"));
}

TEST(DriveTable, NoSecondDriveWhenOneAlreadyStandsForTheHostRoot) {
    TempPrefix tp;
    tp.addDrive('r', "/");
    // R: already leads to "/", so no Z: is added.
    EXPECT_EQ(letters(tp.drives()), "CDER");
}

TEST(DriveTable, MissingPrefixStillHasTheHostRoot) {
    const DriveTable t = DriveTable::fromPrefix("/nonexistent/qs-prefix");
    // With no dosdevices to read, no C: is made up; the table holds just the host root and
    // building it does not fail.
    EXPECT_EQ(letters(t), "Z");
}

TEST(DriveTable, FromEnvironmentUsesWinePrefix) {
    TempPrefix tp;
    // getenv points into the environment, which setenv may change, so the old value is copied into
    // a string first.
    const char* old = std::getenv("WINEPREFIX");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("WINEPREFIX", tp.prefix().c_str(), 1);
    const DriveTable t = DriveTable::fromEnvironment();
    // Put back before the check below. A variable that was not set is removed again, not left
    // empty, so later tests in this process find what they would have found.
    if (saved) {
        ::setenv("WINEPREFIX", saved->c_str(), 1);
    } else {
        ::unsetenv("WINEPREFIX");
    }
    EXPECT_EQ(letters(t), "CDEZ");
}

TEST(DriveTable, DriveWithoutItsFolderIsNotReady) {
    TempPrefix tp;
    TempPrefix::writeFile(tp.dir() / "plainfile", "x");
    tp.addDrive('f', tp.dir() / "plainfile");
    const DriveTable t = tp.drives();
    EXPECT_TRUE(t.isReady('c'));
    EXPECT_FALSE(t.isReady('E'));
    EXPECT_FALSE(t.isReady('F'));  // the root is a file, not a folder
    EXPECT_FALSE(t.isReady('Q'));

    auto e = t.hostRoot('e');
    ASSERT_FALSE(e.ok());
    // A letter that is in the table but has no folder is DeviceUnavailable; one that is not in the
    // table, like Q below, is PathNotFound. The error's path spells the drive in upper case,
    // though 'e' was asked.
    EXPECT_EQ(e.error().kind, ErrorKind::DeviceUnavailable);
    EXPECT_EQ(e.error().path, "E:\\");
    auto q = t.hostRoot('q');
    ASSERT_FALSE(q.ok());
    EXPECT_EQ(q.error().kind, ErrorKind::PathNotFound);
    ASSERT_TRUE(t.hostRoot('c').ok());

    // The table was built while this folder was missing, so isReady has to look at the disk when
    // asked and not remember an earlier answer.
    TempPrefix::makeFolder(tp.dir() / "gone");  // the medium comes back
    EXPECT_TRUE(t.isReady('E'));
}

struct LocateRow {
    std::string hostPath;  // relative to the temp folder unless absolute
    char letter;
    std::string relative;
};

TEST(DriveTable, LocateMapsHostPathsBackByIdentityNotSpelling) {
    TempPrefix tp;
    const fs::path d = tp.dir();
    TempPrefix::makeFolder(d / "drive_c" / "Skins" / "Blue");
    TempPrefix::makeFolder(d / "drive_c" / "nested" / "x");
    TempPrefix::makeFolder(d / "g");
    TempPrefix::makeFolder(d / "gg" / "x");
    tp.addDrive('g', d / "g");
    // H: lies inside C:, so both roots hold drive_c/nested/x and the table has to choose between
    // them.
    tp.addDrive('h', d / "drive_c" / "nested");
    fs::create_directory_symlink(d / "drive_d", d / "alias_of_d");
    // A relative target counts from the folder that holds the link, so this leads to drive_c/Skins
    // under the temp folder.
    fs::create_directory_symlink("drive_c/Skins", d / "rel_link");
    // The temp folder may itself be reached through a link. Paths on Z: come back resolved, so the
    // expected one is built from the canonical path, without its leading slash.
    const std::string tmpRel = fs::canonical(d).relative_path().string();

    const LocateRow rows[] = {
        {"drive_c", 'C', ""},
        {"drive_c/Skins/Blue", 'C', "Skins/Blue"},
        {"drive_c/Skins/./Blue/../Blue", 'C', "Skins/Blue"},
        {"drive_c/Skins/new/file.bmp", 'C', "Skins/new/file.bmp"},  // need not exist
        {"prefix/dosdevices/c:/Skins", 'C', "Skins"},
        {"alias_of_d/z", 'D', "z"},  // through a link outside every drive
        {"rel_link/Blue", 'C', "Skins/Blue"},
        {"drive_c/nested/x", 'H', "x"},   // the deepest root wins
        {"gg/x", 'Z', tmpRel + "/gg/x"},  // "gg" starts with "g" but is not on G:
        {"/", 'Z', ""},
    };
    const DriveTable t = tp.drives();
    for (const auto& r : rows) {
        const fs::path p = r.hostPath.front() == '/' ? fs::path(r.hostPath) : d / r.hostPath;
        auto at = t.locate(p);
        ASSERT_TRUE(at.has_value()) << p;
        EXPECT_EQ(at->letter, r.letter) << p;
        EXPECT_EQ(at->relative, fs::path(r.relative)) << p;
    }
}

TEST(DriveTable, LocateFindsNothingWithoutADriveForTheHostRoot) {
    TempPrefix tp;
    // Every letter taken, none standing for "/": no drive is left for it.
    for (char c = 'F'; c <= 'Z'; ++c) tp.addDrive(c, tp.dir() / "drive_d");
    tp.addDrive('A', tp.dir() / "drive_d");
    tp.addDrive('B', tp.dir() / "drive_d");
    const DriveTable t = tp.drives();
    // C, D and E from the fixture, 21 letters from F to Z, then A and B: 3 + 21 + 2 = 26.
    EXPECT_EQ(t.drives().size(), 26u);
    EXPECT_FALSE(t.locate("/etc").has_value());
    auto onD = t.locate(tp.dir() / "drive_d" / "x");
    ASSERT_TRUE(onD.has_value());
    // A was added after F to Z and still wins, so the choice follows the letters and not the order
    // in which the drives were made.
    EXPECT_EQ(onD->letter, 'A');  // several letters for one folder: the first
}

}  // namespace
