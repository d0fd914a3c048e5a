// Where the simulator's folders are: skins.ini beside the program, read on a
// real temp prefix, and the fallback without it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "setup/chooser.h"
#include "tests/support/prefix_fixture.h"

namespace qs_test {
namespace {

// Both values equal the defaults, bmps and skins, so rows using this text differ by path alone.
// The line ends are CRLF here and LF in the rows' own texts.
const std::string kIni = "[Directories]\r\nquvex=bmps\r\nskins=skins\r\n";
// Longer than the 254 characters value_cut_to_254 expects to be kept, so that row sees a real cut.
const std::string kLong(300, 'a');

// One start of the chooser: where the program lies, what stands beside it, and the folders
// expected from that.
struct FolderRow {
    const char* name;
    const char* programDir;          // below the fixture's temp folder: "d/Calc/quvex/skins"
    // nullopt leaves skins.ini out; the text "folder" makes a folder of that name instead of a
    // file.
    std::optional<std::string> ini;  // skins.ini beside the program
    // Empty when no bitmap folder can be told from the path; base is then empty too.
    std::string bitmaps;
    std::string skins;
    std::string base;
};

// GoogleTest prints a parameter through this, so a failure shows the row's name instead of the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const FolderRow& r) {
    return os << r.name;
}

// clang-format off
const FolderRow kRows[] = {
    {"typical", "d/Calc/quvex/skins", kIni, "D:\\Calc\\quvex\\bmps", "D:\\Calc\\quvex\\skins",
     "D:\\Calc\\quvex\\"},
    // Section and key names match without regard to case; quotes are dropped.
    {"names_any_case_quoted", "d/Calc/quvex/skins",
     std::string("[directories]\nQUVEX=\"img\"\nSkins='looks'\n"), "D:\\Calc\\quvex\\img",
     "D:\\Calc\\quvex\\looks", "D:\\Calc\\quvex\\"},
    // A blank inside the quotes is trimmed like any other, and costs nothing else.
    {"quoted_value_with_leading_blank", "d/Calc/quvex/skins",
     std::string("[Directories]\nquvex=\" img\"\n"), "D:\\Calc\\quvex\\img",
     "D:\\Calc\\quvex\\skins", "D:\\Calc\\quvex\\"},
    {"quoted_value_with_blanks_around", "d/Calc/quvex/skins",
     std::string("[Directories]\nquvex=\"  img  \"\n"), "D:\\Calc\\quvex\\img",
     "D:\\Calc\\quvex\\skins", "D:\\Calc\\quvex\\"},
    {"padded_value", "d/Calc/quvex/skins", std::string("[Directories]\nquvex=  img  \n"),
     "D:\\Calc\\quvex\\img", "D:\\Calc\\quvex\\skins", "D:\\Calc\\quvex\\"},
    {"blank_values_mean_defaults", "d/Calc/quvex/skins",
     std::string("[Directories]\nquvex=   \nskins=\n"), "D:\\Calc\\quvex\\bmps",
     "D:\\Calc\\quvex\\skins", "D:\\Calc\\quvex\\"},
    {"section_missing", "d/Calc/quvex/skins", std::string("[Other]\nquvex=img\n"),
     "D:\\Calc\\quvex\\bmps", "D:\\Calc\\quvex\\skins", "D:\\Calc\\quvex\\"},
    {"value_cut_to_254", "d/Calc/quvex/skins", "[Directories]\nquvex=" + kLong + "\n",
     "D:\\Calc\\quvex\\" + kLong.substr(0, 254), "D:\\Calc\\quvex\\skins", "D:\\Calc\\quvex\\"},
    {"no_quvex_in_path", "d/Tools/chooser", kIni, "c:\\quvex\\bmps", "c:\\quvex\\skins",
     "c:\\quvex\\"},
    {"search_is_case_sensitive", "d/QUVEX/skins", kIni, "c:\\quvex\\bmps", "c:\\quvex\\skins",
     "c:\\quvex\\"},
    {"match_inside_a_name", "d/quvex2/skins", kIni, "D:\\quvex\\bmps", "D:\\quvex\\skins",
     "D:\\quvex\\"},
    {"first_occurrence", "d/quvex/old/quvex/skins", kIni, "D:\\quvex\\bmps", "D:\\quvex\\skins",
     "D:\\quvex\\"},
    // Without settings the program's own folder is the skins folder.
    {"no_settings", "c/quvex/skins", std::nullopt, "C:\\quvex\\bmps", "C:\\quvex\\skins",
     "C:\\quvex\\"},
    {"no_settings_bmps_beside_first_skins", "d/skins/x/skins", std::nullopt, "D:\\bmps",
     "D:\\skins\\x\\skins", "D:\\"},
    {"no_settings_no_skins_in_path", "d/tools/app", std::nullopt, "", "D:\\tools\\app", ""},
    {"settings_file_is_a_folder", "c/quvex/skins", std::string("folder"), "C:\\quvex\\bmps",
     "C:\\quvex\\skins", "C:\\quvex\\"},
};
// clang-format on

class StartFolders : public ::testing::TestWithParam<FolderRow> {};

TEST_P(StartFolders, FollowTheSettingsOrTheProgramsFolder) {
    const FolderRow& row = GetParam();
    TempPrefix prefix;
    const std::string where = row.programDir;
    // The first letter picks the drive root and substr(2) drops it with its slash:
    // "d/Calc/quvex/skins" becomes Calc/quvex/skins below the root of d.
    const fs::path program = TempPrefix::makeFolder(prefix.root(where.front()) / where.substr(2));
    // An empty optional equals no string, so a nullopt row falls through both branches and nothing
    // is written.
    if (row.ini == "folder") {
        TempPrefix::makeFolder(program / "skins.ini");
    } else if (row.ini) {
        TempPrefix::writeFile(program / "skins.ini", *row.ini);
    }
    const auto system = prefix.system(prefix.root('c'), program / "quvex-skins");
    setup::Chooser chooser(system);

    // The settings must be on disk by now, since the rows expect the result to follow them.
    const setup::Folders& folders = chooser.start();

    EXPECT_EQ(folders.bitmaps, row.bitmaps);
    EXPECT_EQ(folders.skins, row.skins);
    // The list opens at the skins folder even when the bitmap folder is unknown.
    EXPECT_EQ(folders.listStart, row.skins);
    EXPECT_EQ(folders.base, row.base);
    EXPECT_EQ(chooser.bitmapFolderKnown(), !row.bitmaps.empty());
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, StartFolders, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Resolution itself touches no disk.
TEST(ResolveFolders, IsAFunctionOfTheProgramsFolderAndTheSettings) {
    const setup::Settings both{"img", "looks"};
    // Settings that are present but blank, unlike nullopt: the path is still searched for quvex,
    // and the default names are put below it.
    const setup::Settings none{};
    // The path is kept up to and including quvex, b is dropped and img is added.
    EXPECT_EQ(setup::resolveFolders("E:\\a\\quvex\\b", both).bitmaps, "E:\\a\\quvex\\img");
    EXPECT_EQ(setup::resolveFolders("E:\\a\\quvex\\b", none).skins, "E:\\a\\quvex\\skins");
    // Without settings the search is for skins, which also matches the start of skinsets; what
    // precedes it, E:\a\, gets bmps.
    EXPECT_EQ(setup::resolveFolders("E:\\a\\skinsets", std::nullopt).bitmaps, "E:\\a\\bmps");
    EXPECT_EQ(setup::resolveFolders("E:\\a\\skinsets", std::nullopt).listStart, "E:\\a\\skinsets");
}

}  // namespace
}  // namespace qs_test
