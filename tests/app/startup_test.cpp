// Start-up: where the window looks for the simulator's folders, how it
// positions the lists and what the preview shows once it is up.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/dir_list.h"
#include "controls/drive_list.h"
#include "controls/file_list.h"
#include "controls/image_view.h"
#include "controls/push_button.h"
#include "resources/pictures.h"
#include "tests/app/window_fixture.h"

namespace qs_test {
namespace {

const std::string kIni = "[Directories]\r\nquvex=bmps\r\nskins=skins\r\n";
const std::string kLong(300, 'a');

struct StartRow {
    const char* name;
    const char* programDir;          // drive and folder, "d:/Calc/quvex/skins"
    std::optional<std::string> ini;  // skins.ini beside the program; none when empty
    std::vector<const char*> folders;
    std::vector<const char*> faces;  // folders that get a ti59-6.bmp
    std::string bmpDir;
    std::string skinsDir;
    char drive;
    std::string dirPath;
    bool ok;
    std::string preview;  // empty: the built-in face
};

std::ostream& operator<<(std::ostream& os, const StartRow& r) {
    return os << r.name;
}

// clang-format off
const StartRow kRows[] = {
    {"typical", "d:/Calc/quvex/skins", kIni, {"d:/Calc/quvex/skins/blue"}, {"d:/Calc/quvex/bmps"},
     "D:\\Calc\\quvex\\bmps", "D:\\Calc\\quvex\\skins", 'D', "D:\\Calc\\quvex\\skins", false,
     "D:\\Calc\\quvex\\bmps\\ti59-6.bmp"},
    {"section_missing", "d:/Calc/quvex/skins", std::string("[Other]\nquvex=img\nskins=looks\n"),
     {}, {"d:/Calc/quvex/bmps"}, "D:\\Calc\\quvex\\bmps", "D:\\Calc\\quvex\\skins", 'D',
     "D:\\Calc\\quvex\\skins", false, "D:\\Calc\\quvex\\bmps\\ti59-6.bmp"},
    {"no_quvex_in_path", "d:/Tools/chooser",
     std::string("[Directories]\nquvex=img\nskins=looks\n"), {"c:/quvex/looks"},
     {"c:/quvex/img"}, "c:\\quvex\\img", "c:\\quvex\\looks", 'C', "C:\\quvex\\looks", false,
     "C:\\quvex\\img\\ti59-6.bmp"},
    {"no_settings_file", "c:/quvex/skins", std::nullopt, {}, {"c:/quvex/bmps"},
     "C:\\quvex\\bmps", "C:\\quvex\\skins", 'C', "C:\\quvex\\skins", false,
     "C:\\quvex\\bmps\\ti59-6.bmp"},
    {"search_is_case_sensitive", "d:/QUVEX/skins", kIni, {"c:/quvex/skins"}, {"c:/quvex/bmps"},
     "c:\\quvex\\bmps", "c:\\quvex\\skins", 'C', "C:\\quvex\\skins", false,
     "C:\\quvex\\bmps\\ti59-6.bmp"},
    {"match_inside_a_name", "d:/quvex2/skins", kIni, {"d:/quvex/skins"}, {},
     "D:\\quvex\\bmps", "D:\\quvex\\skins", 'D', "D:\\quvex\\skins", false, ""},
    {"first_occurrence", "d:/quvex/old/quvex/skins", kIni, {"d:/quvex/skins"}, {},
     "D:\\quvex\\bmps", "D:\\quvex\\skins", 'D', "D:\\quvex\\skins", false, ""},
    {"blank_values_mean_defaults", "d:/Calc/quvex/skins",
     std::string("[Directories]\nquvex=   \nskins=\n"), {}, {}, "D:\\Calc\\quvex\\bmps",
     "D:\\Calc\\quvex\\skins", 'D', "D:\\Calc\\quvex\\skins", false, ""},
    {"padded_value", "d:/Calc/quvex/skins", std::string("[Directories]\nquvex=  img  \n"), {},
     {"d:/Calc/quvex/img"}, "D:\\Calc\\quvex\\img", "D:\\Calc\\quvex\\skins", 'D',
     "D:\\Calc\\quvex\\skins", false, "D:\\Calc\\quvex\\img\\ti59-6.bmp"},
    {"value_cut_to_254", "d:/Calc/quvex/skins", "[Directories]\nquvex=" + kLong + "\n", {}, {},
     "D:\\Calc\\quvex\\" + kLong.substr(0, 254), "D:\\Calc\\quvex\\skins", 'D',
     "D:\\Calc\\quvex\\skins", false, ""},
    // The face in C:'s root must not be taken for the simulator's.
    {"no_settings_no_skins_in_path", "d:/tools/app", std::nullopt, {}, {"c:/"}, "",
     "D:\\tools\\app", 'D', "D:\\tools\\app", false, ""},
    {"skins_folder_missing", "d:/Calc/quvex/skins",
     std::string("[Directories]\nquvex=bmps\nskins=looks\n"), {}, {}, "D:\\Calc\\quvex\\bmps",
     "D:\\Calc\\quvex\\looks", 'D', "D:\\", false, ""},
    // The folder's own face is shown first, then the simulator's replaces it.
    {"program_folder_holds_bitmaps", "d:/Calc/quvex/skins", std::nullopt, {},
     {"d:/Calc/quvex/skins", "d:/Calc/quvex/bmps"}, "D:\\Calc\\quvex\\bmps",
     "D:\\Calc\\quvex\\skins", 'D', "D:\\Calc\\quvex\\skins", true,
     "D:\\Calc\\quvex\\bmps\\ti59-6.bmp"},
    // The lists cannot leave the working folder: its bitmaps and face show at once.
    {"working_folder_holds_bitmaps", "c:/Calc/quvex/skins",
     std::string("[Directories]\nquvex=bmps\nskins=looks\n"), {}, {"c:/work"},
     "C:\\Calc\\quvex\\bmps", "C:\\Calc\\quvex\\looks", 'C', "C:\\work", true,
     "C:\\work\\ti59-6.bmp"},
    // The working folder's face was shown first and nothing replaced it.
    {"working_folder_face_stays", "d:/Calc/quvex/skins", std::nullopt, {}, {"c:/work"},
     "D:\\Calc\\quvex\\bmps", "D:\\Calc\\quvex\\skins", 'D', "D:\\Calc\\quvex\\skins", false,
     "C:\\work\\ti59-6.bmp"},
};
// clang-format on

class StartUp : public ::testing::TestWithParam<StartRow> {};

TEST_P(StartUp, ResolvesFoldersAndPositionsTheWindow) {
    const StartRow& row = GetParam();
    WindowRun run;
    const fs::path programDir = run.host(row.programDir);
    TempPrefix::makeFolder(programDir);
    if (row.ini) TempPrefix::writeFile(programDir / "skins.ini", *row.ini);
    for (const char* f : row.folders) TempPrefix::makeFolder(run.host(f));
    // Started from a folder of its own, as users do, so the working folder's
    // drive root is "\" to the program.
    const fs::path cwd = TempPrefix::makeFolder(run.host("c:/work"));
    std::uint32_t colour = 0x102030;
    for (const char* f : row.faces) {
        TempPrefix::writeBmp(run.host(f) / "ti59-6.bmp", 4, 8, colour);
        colour += 0x101010;
    }

    app::ChooserWindow& window = run.start(programDir, cwd);

    EXPECT_EQ(window.chooser().folders().bitmaps, row.bmpDir);
    EXPECT_EQ(window.chooser().folders().skins, row.skinsDir);
    EXPECT_EQ(run.control<controls::DriveList>("Drive1")->drive(), row.drive);
    EXPECT_TRUE(samePath(run.control<controls::DirList>("Dir1")->path(), row.dirPath))
        << run.control<controls::DirList>("Dir1")->path();
    EXPECT_EQ(run.control<controls::PushButton>("Command1")->isEnabled(), row.ok);
    // The file list holds the open folder's bitmaps, and OK follows it.
    const auto* files = run.control<controls::FileList>("File1");
    EXPECT_TRUE(samePath(files->path(), run.control<controls::DirList>("Dir1")->path()));
    EXPECT_EQ(files->listCount() > 0, row.ok);
    const std::string shown = run.control<controls::ImageView>("Image1")->source();
    if (row.preview.empty()) {
        EXPECT_EQ(shown, resources::kFace);
    } else {
        EXPECT_TRUE(samePath(shown, row.preview)) << shown;
    }
    EXPECT_TRUE(run.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, StartUp, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qs_test
