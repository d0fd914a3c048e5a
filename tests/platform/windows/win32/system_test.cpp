// The Windows machine as the program sees it on Windows (under Wine in the
// test command): the system's own drives, the process's folders, a user's
// path too long for the names we make below it, and names beyond ASCII.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/windows/system.h"

namespace {

using platform::ErrorKind;
using platform::System;

TEST(WindowsMachine, DrivesAndFoldersAreTheSystems) {
    const System system = System::fromProcess();
    ASSERT_NE(system.drives().find('C'), nullptr);
    EXPECT_TRUE(system.drives().isReady('C'));
    // Wine maps the host's root as Z:.
    EXPECT_NE(system.drives().find('Z'), nullptr);
    EXPECT_EQ(system.programDir().rfind("Z:\\", 0), 0u) << system.programDir();
    EXPECT_TRUE(system.folderExists("C:\\windows"));
    EXPECT_TRUE(system.folderExists("c:\\WINDOWS"));
}

TEST(WindowsMachine, AUsersPathTooLongForOurNamesIsRefusedNotCut) {
    const System system = System::fromProcess();
    // C:\ and one name: 3 + n characters of the host's path.
    const auto resolveName = [&](std::size_t n) {
        return system.resolve("C:\\" + std::string(n, 'a'));
    };
    ASSERT_TRUE(resolveName(190)) << "a path of 193 characters is a usable one";
    const auto refused = resolveName(240);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ErrorKind::BadFileName);
    EXPECT_EQ(refused.error().path, "C:\\" + std::string(240, 'a'));
    EXPECT_NE(refused.error().reason.find("too long"), std::string::npos) << refused.error().reason;
}

struct NamedRow {
    const char* folder;
    const char* file;
    const char* otherCase;  // the same path in another case, as a user may type it
    const wchar_t* wide;    // folder\file, as Windows stores it
};

// Listed, resolved, read and named back by Windows path, in any case.
TEST(WindowsMachine, NamesBeyondAsciiThroughWindowsPaths) {
    namespace fs = std::filesystem;
    const NamedRow rows[] = {
        {"Grün", "Façade.bmp", "GRÜN\\FAÇADE.BMP", L"Gr\u00fcn\\Fa\u00e7ade.bmp"},
        {"Тёмный", "Ёлка.bmp", "тёмный\\ёлка.BMP",
         L"\u0422\u0451\u043c\u043d\u044b\u0439\\\u0401\u043b\u043a\u0430.bmp"},
        {"日本の肌", "顔.bmp", "日本の肌\\顔.BMP", L"\u65e5\u672c\u306e\u808c\\\u9854.bmp"},
        {"Clef 𝄞", "𝄞.bmp", "CLEF 𝄞\\𝄞.Bmp", L"Clef \U0001D11E\\\U0001D11E.bmp"},
        {"Łódź", "Świt.bmp", "ŁÓDŹ\\ŚWIT.BMP", L"\u0141\u00f3d\u017a\\\u015awit.bmp"},
    };
    const System system = System::fromProcess();
    const fs::path base =
        fs::temp_directory_path() / ("qs-names-" + std::to_string(platform::host::processId()));
    const std::string win = system.windowsPath(platform::host::textOf(base));
    ASSERT_FALSE(win.empty());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        const fs::path file = base / row.wide;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "BM";
        const std::string folder = win + "\\" + row.folder;
        const auto subfolders = system.subfolders(win);
        ASSERT_TRUE(subfolders) << subfolders.error().reason;
        EXPECT_EQ(*subfolders, std::vector<std::string>{row.folder});
        const auto files = system.files(folder, "*.bmp");
        ASSERT_TRUE(files) << files.error().reason;
        EXPECT_EQ(*files, std::vector<std::string>{row.file});
        for (const std::string& typed : {folder + "\\" + row.file, win + "\\" + row.otherCase}) {
            const auto bytes = system.readFile(typed, 16);
            ASSERT_TRUE(bytes) << typed << ": " << bytes.error().reason;
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "BM") << typed;
        }
        const auto resolved = system.resolve(folder + "\\" + row.file);
        ASSERT_TRUE(resolved);
        EXPECT_TRUE(fs::equivalent(resolved->host, file));
        EXPECT_EQ(system.windowsPath(platform::host::textOf(resolved->host)),
                  folder + "\\" + row.file);
        fs::remove_all(file.parent_path());
    }
    fs::remove_all(base);
}

}  // namespace
