/*
 * Runs tables of path texts through parseWinPath and checks the WinPath or the error kind that
 * comes back. The parsing tests pass a current folder as well, which fills in whatever the typed
 * path leaves out. The value tests get their paths from full(), which parses them first, and then
 * check join, parent, leaf and isChildOf on the result. Nothing is made on disk, so the drives and
 * folders in the rows are only text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/winpath.h"

namespace {

using platform::ErrorKind;
using platform::parseWinPath;

// The current folder counts only where the path lacks a drive or a root. "c:x" in C:\work gives
// C:\work\x, but "D:x" there gives D:\x, because C:\work says nothing about drive D.
struct FullRow {
    std::string path, cwd, full;
};

TEST(ParseWinPath, MakesFullPathNames) {
    const FullRow rows[] = {
        {"C:\\a\\b", "C:\\", "C:\\a\\b"},
        {"c:/a//b/", "C:\\", "C:\\a\\b"},
        {"C:\\a\\\\\\b", "C:\\", "C:\\a\\b"},
        {"C:\\a\\.\\b\\..\\c", "C:\\", "C:\\a\\c"},
        {"C:\\..\\..\\a", "C:\\", "C:\\a"},
        {"C:\\", "D:\\w", "C:\\"},
        {"C:/", "D:\\w", "C:\\"},
        {"C:", "C:\\work", "C:\\work"},
        {"c:x", "C:\\work", "C:\\work\\x"},
        {"D:x", "C:\\work", "D:\\x"},
        {"\\x", "D:\\work", "D:\\x"},
        {"/x/y", "D:\\work", "D:\\x\\y"},
        {"x\\y", "D:\\work", "D:\\work\\x\\y"},
        {".", "D:\\work", "D:\\work"},
        {"..\\y", "D:\\work\\sub", "D:\\work\\y"},
        {"..\\..\\..\\y", "D:\\work", "D:\\y"},
        // Trailing dots and spaces go, as Windows drops them; leading ones stay.
        {"C:\\a. \\b...", "C:\\", "C:\\a\\b"},
        {"C:\\ a\\.b", "C:\\", "C:\\ a\\.b"},
        {"C:\\a\\...\\b", "C:\\", "C:\\a\\b"},
        {"C:\\a\\. .\\b", "C:\\", "C:\\a\\b"},
        {"C:\\Ärger\\ti59-6.BMP", "C:\\", "C:\\Ärger\\ti59-6.BMP"},
        {"C:\\skins\\\\ti59-6.bmp", "C:\\", "C:\\skins\\ti59-6.bmp"},
        {"C:\\" + std::string(255, 'n'), "C:\\", "C:\\" + std::string(255, 'n')},
    };
    for (const auto& r : rows) {
        auto got = parseWinPath(r.path, r.cwd);
        // A failed row ends the test here, since the next line reads the value and a refused path
        // has none.
        ASSERT_TRUE(got.ok()) << r.path << ": " << got.error().message();
        EXPECT_EQ(got->str(), r.full) << r.path << " in " << r.cwd;
    }
}

// The drive letter comes out in upper case, while the names keep the case they were typed in.
TEST(ParseWinPath, KeepsNamesApart) {
    auto p = parseWinPath("d:\\Skins\\Blue", "C:\\");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->drive, 'D');
    EXPECT_EQ(p->names, (std::vector<std::string>{"Skins", "Blue"}));
    // ".." takes "Skins" away again, and the root of a drive is the path with no names left.
    EXPECT_TRUE(parseWinPath("d:\\Skins\\..", "C:\\")->names.empty());
}

struct BadRow {
    std::string path;
    ErrorKind kind;
};

TEST(ParseWinPath, RefusesNamesWindowsOrTheHostCannotHold) {
    // One name may have 255 characters, as the table of good paths shows, and 256 are refused. The
    // row with a zero byte gives its length, 6, because a plain literal would end at the zero and
    // leave the valid C:\a. The \x01 row is split in two literals because the "b" would otherwise
    // be read as a further hex digit.
    const BadRow rows[] = {
        {"", ErrorKind::BadFileName},
        {"C:\\a<b", ErrorKind::BadFileName},
        {"C:\\a>b", ErrorKind::BadFileName},
        {"C:\\a:b", ErrorKind::BadFileName},
        {"C:\\a\"b", ErrorKind::BadFileName},
        {"C:\\a|b", ErrorKind::BadFileName},
        {"C:\\a?b", ErrorKind::BadFileName},
        {"C:\\*.bmp", ErrorKind::BadFileName},
        {"C:\\a\x01"
         "b",
         ErrorKind::BadFileName},
        {"C:\\a\tb", ErrorKind::BadFileName},
        {std::string("C:\\a\0b", 6), ErrorKind::BadFileName},
        {"C:\\" + std::string(256, 'n'), ErrorKind::BadFileName},
        {"::\\x", ErrorKind::BadFileName},
        {"\\\\server\\share\\x", ErrorKind::PathNotFound},
    };
    for (const auto& r : rows) {
        auto got = parseWinPath(r.path, "C:\\work");
        ASSERT_FALSE(got.ok()) << r.path << " gave " << got->str();
        EXPECT_EQ(got.error().kind, r.kind) << r.path;
    }
}

TEST(ParseWinPath, RelativePathNeedsAFullCurrentFolder) {
    auto got = parseWinPath("x", "");
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().kind, ErrorKind::BadFileName);
}

}  // namespace

namespace {

// A bad path in a row is recorded as a failure and an empty WinPath returned, so the remaining
// rows still run. ASSERT_TRUE cannot be used here, as it needs a function returning void.
platform::WinPath full(const std::string& path) {
    auto p = parseWinPath(path, "C:\\");
    EXPECT_TRUE(p.ok()) << path;
    return p.ok() ? *p : platform::WinPath{};
}

struct JoinRow {
    std::string folder, relative, joined;
};

TEST(WinPathValue, JoinsWithoutLeavingTheRoot) {
    const JoinRow rows[] = {
        {"C:\\", "skins", "C:\\skins"},
        {"C:\\quvex", "skins", "C:\\quvex\\skins"},
        {"C:\\quvex", "skins\\blue", "C:\\quvex\\skins\\blue"},
        {"C:\\quvex", "skins/blue/", "C:\\quvex\\skins\\blue"},
        {"C:\\quvex", "\\\\skins\\\\.\\blue", "C:\\quvex\\skins\\blue"},
        {"C:\\quvex\\skins", "..\\bmps", "C:\\quvex\\bmps"},
        {"C:\\quvex", "..\\..\\..", "C:\\"},
        {"C:\\quvex", "", "C:\\quvex"},
        // Names as they are: "(previous look)" and our hidden ones.
        {"D:\\s", "(previous look)", "D:\\s\\(previous look)"},
        {"D:\\s", ".~qs-staging-1-0.tmp\\unpacked", "D:\\s\\.~qs-staging-1-0.tmp\\unpacked"},
    };
    for (const JoinRow& r : rows) {
        EXPECT_EQ(full(r.folder).join(r.relative).str(), r.joined)
            << r.folder << " + " << r.relative;
    }
}

struct PartsRow {
    std::string path, parent, leaf;
};

// The root is its own parent and has an empty leaf.
TEST(WinPathValue, ParentAndLeaf) {
    const PartsRow rows[] = {
        {"C:\\", "C:\\", ""},
        {"C:\\skins", "C:\\", "skins"},
        {"C:\\quvex\\skins\\Blue", "C:\\quvex\\skins", "Blue"},
        {"D:\\a\\sunset.zip", "D:\\a", "sunset.zip"},
    };
    for (const PartsRow& r : rows) {
        const platform::WinPath p = full(r.path);
        EXPECT_EQ(p.parent().str(), r.parent) << r.path;
        EXPECT_EQ(p.leaf(), r.leaf) << r.path;
        // Joining the leaf to the parent must give the path back. The root is left out, having no
        // leaf to join.
        if (!r.leaf.empty()) {
            EXPECT_EQ(p.parent().join(p.leaf()).str(), p.str()) << r.path;
        }
    }
}

struct InsideRow {
    std::string path, folder;
    bool inside;
};

// Whole names are compared, ignoring case beyond ASCII too: "Ärger" lies in "ärger", yet "skinsx"
// is not below "skins".
TEST(WinPathValue, IsChildOfComparesNamesAsWindowsDoes) {
    const InsideRow rows[] = {
        {"C:\\skins\\blue", "C:\\skins", true},
        {"C:\\skins\\blue\\face.bmp", "C:\\skins", true},
        {"C:\\SKINS\\blue", "c:\\skins", true},
        {"C:\\Ärger\\x", "C:\\ärger", true},
        {"C:\\skins", "C:\\", true},
        {"C:\\skins", "C:\\skins", false},  // a folder is not inside itself
        {"C:\\", "C:\\", false},
        {"C:\\skinsx\\blue", "C:\\skins", false},  // names, not text
        {"C:\\skins", "C:\\skins\\blue", false},
        {"D:\\skins\\blue", "C:\\skins", false},
    };
    for (const InsideRow& r : rows) {
        EXPECT_EQ(full(r.path).isChildOf(full(r.folder)), r.inside) << r.path << " in " << r.folder;
    }
}

}  // namespace
