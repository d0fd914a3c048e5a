// The simulator found running while a skin is applied: a real child process
// whose command line names a program inside the base folder, as a program
// under Wine shows it (a Windows path, a host path, or a name in its
// working folder), and the processes that must not count.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/windows/system.h"
#include "tests/support/prefix_fixture.h"
#include "tests/support/running_program.h"

namespace {

namespace fs = std::filesystem;
using qs_test::RunningProgram;
using qs_test::TempPrefix;

// The command line's names ("C:" is the prefix's drive_c, "%C%" its host
// path); the process's working folder below drive_c; what is found. The
// base folder "%b%" ("%B%" in capitals) has a name of this test's own: a
// test run beside it has programs of the same Windows paths on its own C:.
struct ProgramRow {
    const char* name;
    std::vector<std::string> names;
    const char* cwd;
    std::vector<std::string> found;
};

std::ostream& operator<<(std::ostream& os, const ProgramRow& r) {
    return os << r.name;
}

const ProgramRow kRows[] = {
    {"windows_path", {"C:\\%b%\\sim.exe"}, "", {"C:\\%b%\\sim.exe"}},
    {"windows_path_in_another_case", {"c:\\%B%\\Sim.EXE"}, "", {"C:\\%B%\\Sim.EXE"}},
    {"forward_slashes_deeper", {"C:/%b%/bin/tool.exe"}, "", {"C:\\%b%\\bin\\tool.exe"}},
    {"host_path", {"%C%/%b%/sim.exe"}, "", {"C:\\%b%\\sim.exe"}},
    {"name_in_its_working_folder", {"sim.exe"}, "%b%", {"C:\\%b%\\sim.exe"}},
    {"a_later_argument", {"wine", "C:\\%b%\\sim.exe"}, "", {"C:\\%b%\\sim.exe"}},
    // Not the simulator:
    {"outside_the_base_folder", {"C:\\other\\sim.exe"}, "", {}},
    {"a_name_elsewhere", {"sim.exe"}, "other", {}},
    {"no_such_file", {"C:\\%b%\\gone.exe"}, "", {}},
    {"a_folder", {"C:\\%b%\\folder.exe"}, "", {}},
    {"not_a_program", {"C:\\%b%\\bmps\\ti59-6.bmp"}, "", {}},
    {"this_programs_own_file", {"C:\\%b%\\skins\\quvex-skins.exe"}, "", {}},
    {"the_base_folder_itself", {"C:\\%b%"}, "", {}},
};

class ProgramsRunning : public ::testing::TestWithParam<ProgramRow> {
  protected:
    ProgramsRunning() : c_(tp_.dir() / "drive_c"), base_("quvex" + std::to_string(::getpid())) {
        TempPrefix::writeFile(c_ / base_ / "sim.exe", "MZ");
        TempPrefix::writeFile(c_ / base_ / "bin" / "tool.exe", "MZ");
        TempPrefix::makeFolder(c_ / base_ / "folder.exe");
        TempPrefix::writeFile(c_ / base_ / "bmps" / "ti59-6.bmp", "BM");
        TempPrefix::writeFile(c_ / base_ / "skins" / "quvex-skins.exe", "MZ");
        TempPrefix::writeFile(c_ / "other" / "sim.exe", "MZ");
    }
    std::string filled(std::string text) const {
        const auto put = [&](std::string_view token, const std::string& value) {
            for (auto at = text.find(token); at != std::string::npos; at = text.find(token))
                text.replace(at, token.size(), value);
        };
        std::string upper = base_;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        put("%C%", c_.string());
        put("%b%", base_);
        put("%B%", upper);
        return text;
    }
    TempPrefix tp_;
    fs::path c_;
    std::string base_;
};

TEST_P(ProgramsRunning, AreThoseStartedFromInsideTheFolder) {
    const ProgramRow& row = GetParam();
    const auto named = [&](std::vector<std::string> texts) {
        for (std::string& t : texts) t = filled(t);
        return texts;
    };
    const RunningProgram child(named(row.names), *row.cwd ? c_ / filled(row.cwd) : fs::path());
    ASSERT_TRUE(child.spawned());
    const auto system = tp_.system(c_, c_ / base_ / "skins" / "quvex-skins.exe");

    EXPECT_EQ(system.programsRunningIn("C:\\" + base_ + "\\"), named(row.found));
    // Another folder of the machine holds none of them.
    EXPECT_EQ(system.programsRunningIn("C:\\" + base_ + "\\bmps"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramsRunning, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ProgramsRunningIn, AFolderThatIsNoPathFindsNone) {
    TempPrefix tp;
    EXPECT_EQ(tp.system().programsRunningIn("C:\\qu|vex"), std::vector<std::string>{});
}

}  // namespace
