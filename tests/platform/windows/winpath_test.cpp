/*
 * Checks parseWinPath on plain strings, with no files behind them. A path and a current folder go
 * in; a drive letter with a list of names, or an error kind, comes out. The tables cover the full
 * text and the refusals, the single tests the separate parts and a missing current folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/winpath.h"

namespace {

using platform::ErrorKind;
using platform::parseWinPath;

// The current folder counts only where path lacks a drive or a root. With C:\work, c:x becomes
// C:\work\x, but D:x becomes D:\x, as C:\work says nothing about D:.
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
        ASSERT_TRUE(got.ok()) << r.path << ": " << got.error().message();
        EXPECT_EQ(got->str(), r.full) << r.path << " in " << r.cwd;
    }
}

TEST(ParseWinPath, KeepsNamesApart) {
    auto p = parseWinPath("d:\\Skins\\Blue", "C:\\");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->drive, 'D');
    EXPECT_EQ(p->names, (std::vector<std::string>{"Skins", "Blue"}));
    // The ".." takes Skins away again, and a drive root is an empty list of names.
    EXPECT_TRUE(parseWinPath("d:\\Skins\\..", "C:\\")->names.empty());
}

struct BadRow {
    std::string path;
    ErrorKind kind;
};

// Names end at 255 characters: 255 pass in the table above, 256 fail here. The NUL row gives its
// length of 6, since the string would otherwise stop at the valid C:\a. The \x01 literal is split
// because the b after it would be read as another hex digit.
TEST(ParseWinPath, RefusesNamesWindowsOrTheHostCannotHold) {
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
    // With no current folder there is no drive to put x on, so the result is an error and not a
    // guessed drive.
    auto got = parseWinPath("x", "");
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().kind, ErrorKind::BadFileName);
}

}  // namespace
