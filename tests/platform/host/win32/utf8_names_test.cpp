// Names beyond ASCII through host/ on Windows: the program's UTF-8 text must
// reach the system as the UTF-16 name it stands for, whatever the ANSI code
// page, and come back from a listing as the same text.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace {

namespace fs = std::filesystem;
namespace host = platform::host;
using platform::Fd;

// One name in both encodings. The wide one is spelled with escapes, so the expected UTF-16 can be
// checked by eye and does not depend on how the source text is read.
struct NameRow {
    const char* what;
    const char* utf8;
    const wchar_t* wide;  // the same name, as Windows stores it
};

// The clef, U+1D11E, lies above U+FFFF: four bytes in UTF-8 and two wchar_t units on Windows, so a
// conversion going unit by unit would break it.
const NameRow kNames[] = {
    {"Latin-1 letters", "Grün Façade", L"Gr\u00fcn Fa\u00e7ade"},
    {"Cyrillic", "Тёмный", L"\u0422\u0451\u043c\u043d\u044b\u0439"},
    {"CJK", "日本の肌", L"\u65e5\u672c\u306e\u808c"},
    {"a surrogate pair in UTF-16", "Clef 𝄞", L"Clef \U0001D11E"},
    {"not in the ANSI code page", "Łódź €", L"\u0141\u00f3d\u017a \u20ac"},
};

class Utf8Names : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the counter separates
        // the tests within one: the second fixture of process 812 gets qs-utf8-812-1.
        dir_ = fs::temp_directory_path() / (L"qs-utf8-" + std::to_wstring(::GetCurrentProcessId()) +
                                            L"-" + std::to_wstring(counter_++));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Asked of the system by the wide name, not through our conversion.
    bool exists(const std::wstring& relative) const {
        return ::GetFileAttributesW((dir_.wstring() + L"\\" + relative).c_str()) !=
               INVALID_FILE_ATTRIBUTES;
    }
    // Names come in the order listFolder gives them. The tests keep at most one entry in a folder,
    // so they can compare the whole list without sorting.
    std::vector<std::string> listed(const fs::path& folder) const {
        std::vector<host::Entry> entries;
        EXPECT_EQ(host::listFolder(folder, host::Kinds::Kept, entries), 0);
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(e.name);
        return names;
    }
    fs::path dir_;
    // Static because googletest builds a new fixture object for each test; a plain member would
    // start from 0 every time.
    static inline int counter_ = 0;
};

TEST_F(Utf8Names, TextAndHostPathsConvertBothWays) {
    for (const auto& row : kNames) {
        EXPECT_EQ(host::pathOf(row.utf8).native(), row.wide) << row.what;
        EXPECT_EQ(host::textOf(fs::path(row.wide)), row.utf8) << row.what;
    }
    EXPECT_EQ(host::pathOf("").native(), L"");
    EXPECT_EQ(host::textOf(fs::path()), "");
}

// What has no form on the other side becomes U+FFFD, never a throw or a cut.
TEST_F(Utf8Names, WhatCannotConvertBecomesTheReplacementCharacter) {
    // The byte 0xFF occurs nowhere in valid UTF-8. The literal is split because a hex escape takes
    // every hex digit after it, and b is one.
    EXPECT_EQ(host::pathOf("a\xff"
                           "b")
                  .native(),
              L"a\ufffdb");
    // 0xD800 is the first half of a surrogate pair, and here b follows instead of the second half.
    // EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(host::textOf(fs::path(std::wstring{L'a', wchar_t(0xD800), L'b'})),
              "a\xEF\xBF\xBD"
              "b");
}

// Each row takes a folder and a file through their whole life and must leave dir_ empty, because
// the next row expects its own folder to be the only entry there.
TEST_F(Utf8Names, NamesAreMadeListedOpenedRenamedAndRemovedAsWritten) {
    for (const auto& row : kNames) {
        SCOPED_TRACE(row.what);
        const std::string name = row.utf8, file = name + ".bmp", renamed = name + " (2).bmp";
        const fs::path folder = host::pathIn(dir_, name);
        ASSERT_EQ(host::makeFolder(folder, host::Sharing::Shared), 0);
        Fd out;
        ASSERT_EQ(host::create(host::pathIn(folder, file), 0644, host::Bits::LessUmask,
                               host::Purpose::Data, out),
                  0);
        ASSERT_EQ(host::writeAll(out, "BM", 2), 0);
        out.close();
        const std::wstring wide = row.wide;
        EXPECT_TRUE(exists(wide + L"\\" + wide + L".bmp"));
        EXPECT_EQ(listed(dir_), std::vector<std::string>{name});
        EXPECT_EQ(listed(folder), std::vector<std::string>{file});

        Fd in;
        ASSERT_EQ(host::open(host::pathIn(folder, file), host::Open::Read, in), 0);
        // The buffer is larger than the two bytes written, so got shows where the file ends and
        // not where the buffer does.
        char bytes[4] = {};
        std::size_t got = 0;
        ASSERT_EQ(host::readInto(in, bytes, sizeof bytes, got), 0);
        EXPECT_EQ(std::string(bytes, got), "BM");
        // Closed so that no handle of the test's own is on the file when it is renamed.
        in.close();

        ASSERT_EQ(host::rename(host::pathIn(folder, file), host::pathIn(folder, renamed),
                               host::Replace::No),
                  0);
        EXPECT_TRUE(exists(wide + L"\\" + wide + L" (2).bmp"));
        EXPECT_FALSE(exists(wide + L"\\" + wide + L".bmp"));
        host::FileInfo info;
        ASSERT_EQ(host::statusOf(host::pathIn(folder, renamed), host::Links::Keep, info), 0);
        EXPECT_EQ(info.size, 2u);

        EXPECT_EQ(host::remove(host::pathIn(folder, renamed)), 0);
        EXPECT_EQ(host::removeFolder(folder), 0);
        EXPECT_FALSE(exists(wide));
        EXPECT_TRUE(listed(dir_).empty());
    }
}

}  // namespace
