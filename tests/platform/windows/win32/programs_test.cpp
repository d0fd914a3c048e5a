// The simulator found running on Windows (under Wine in the test command):
// a small program copied into a base folder and started from there is
// found by its image's path; the same program started from elsewhere, or
// the file this program runs from, is not.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/windows/system.h"

namespace {

namespace fs = std::filesystem;
using platform::DriveTable;
using platform::System;

// Any program that waits: the helper that holds a file (its folder's
// sim.ini) until a file that never comes appears.
const fs::path kHelper = fs::path(L"Z:") / QS_HOLD_FILE;

std::string utf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

class Started {
  public:
    explicit Started(const fs::path& exe) {
        const fs::path held = exe.parent_path() / L"sim.ini";
        std::wstring line =
            L"\"" + exe.wstring() + L"\" \"" + held.wstring() + L"\" \"" + exe.wstring() + L".go\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        started_ = ::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    nullptr, &si, &info_) != 0;
    }
    ~Started() {
        if (!started_) return;
        ::TerminateProcess(info_.hProcess, 0);
        ::WaitForSingleObject(info_.hProcess, 10000);
        ::CloseHandle(info_.hThread);
        ::CloseHandle(info_.hProcess);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    bool started() const { return started_; }

  private:
    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

class ProgramsOnWindows : public ::testing::Test {
  protected:
    ProgramsOnWindows()
        : top_(fs::temp_directory_path() /
               ("qs-programs-" + std::to_string(::GetCurrentProcessId()))),
          base_(top_ / "quvex"),
          sim_(base_ / "sim.exe"),
          other_(top_ / "elsewhere" / "sim.exe") {
        fs::create_directories(base_ / "skins");
        fs::create_directories(other_.parent_path());
        for (const fs::path& exe : {sim_, other_}) {
            fs::copy_file(kHelper, exe);
            std::ofstream(exe.parent_path() / L"sim.ini") << "[sim]\n";
        }
    }
    ~ProgramsOnWindows() override {
        std::error_code ec;
        fs::remove_all(top_, ec);
    }
    System systemRunningFrom(const fs::path& exe) const {
        return System(DriveTable::fromEnvironment(), top_, exe);
    }
    fs::path top_, base_, sim_, other_;
};

TEST_F(ProgramsOnWindows, TheOneStartedFromTheBaseFolderIsFound) {
    ASSERT_TRUE(fs::exists(kHelper)) << utf8(kHelper);
    const System system = systemRunningFrom(base_ / "skins" / "quvex-skins.exe");
    const std::string base = utf8(base_);
    EXPECT_EQ(system.programsRunningIn(base), std::vector<std::string>{});

    const Started sim(sim_);
    const Started elsewhere(other_);
    ASSERT_TRUE(sim.started() && elsewhere.started());

    EXPECT_EQ(system.programsRunningIn(base), std::vector<std::string>{utf8(sim_)});
    // The folder's name in another case is the same folder.
    std::string upper = base;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(system.programsRunningIn(upper).size(), 1u);
    EXPECT_EQ(system.programsRunningIn(utf8(base_ / "skins")), std::vector<std::string>{});
}

TEST_F(ProgramsOnWindows, ThisProgramsOwnFileIsNotTheSimulator) {
    const Started sim(sim_);
    ASSERT_TRUE(sim.started());
    // As another chooser started from the same file.
    const System system = systemRunningFrom(sim_);
    EXPECT_EQ(system.programsRunningIn(utf8(base_)), std::vector<std::string>{});
}

}  // namespace
