// The skin setup without widgets: a window that records what it is asked to
// do and answers as the real lists would, on a real temp prefix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/skin_setup.h"
#include "tests/support/prefix_fixture.h"
#include "tests/support/zip_builder.h"

namespace qs_test {
namespace {

// Stands in for the real window: each call is noted as a short text and then answered from the
// temp prefix, so a test can check both the order of calls and how the setup takes success or
// failure.
class RecordingWindow : public setup::SkinWindow {
  public:
    // Keeps only a reference, so the system must outlive the window; the tests declare it first.
    explicit RecordingWindow(const platform::System& system) : system_(system) {}

    platform::Result<void> selectDrive(char letter) override {
        // Noted before the answer is worked out, so failed calls show up in the record too.
        calls.push_back(std::string("drive ") + letter);
        auto root = system_.drives().hostRoot(letter);
        if (!root) return root.error();
        return {};
    }
    platform::Result<void> setDirPath(const std::string& path) override {
        calls.push_back("dir " + path);
        return exists(path);
    }
    platform::Result<void> loadPreview(const std::string& path) override {
        calls.push_back("preview " + path);
        // Answers by trying to open the file; its contents are not looked at.
        return system_.probeOpen(path);
    }
    platform::Result<void> probeFolder(const std::string& path) override {
        calls.push_back("probe " + path);
        return exists(path);
    }
    void refreshDirList() override { calls.push_back("refresh"); }

    std::vector<std::string> calls;

  private:
    // Shared by the directory list and the probe, which therefore agree on what counts as a folder
    // that is there.
    platform::Result<void> exists(const std::string& path) const {
        if (system_.folderExists(path)) return {};
        return platform::Error{platform::ErrorKind::PathNotFound, path, "no such folder"};
    }
    const platform::System& system_;
};

TEST(ReadSkinSettings, PositionsListsThenShowsTheCurrentFace) {
    TempPrefix prefix;
    const fs::path skins = TempPrefix::makeFolder(prefix.root('d') / "Calc/quvex/skins");
    TempPrefix::writeFile(skins / "skins.ini",
                          std::string_view("[directories]\nQUVEX=\"bmps\"\nskins=skins\n"));
    const auto system = prefix.system(prefix.root('c'), skins / "quvex-skins");
    RecordingWindow window(system);
    setup::SkinSetup setup(system, window);

    setup.ReadSkinSettings();

    // Section and key names match without regard to case; quotes are dropped.
    EXPECT_EQ(setup.BmpDir, "D:\\Calc\\quvex\\bmps");
    // The drive must be chosen before the folder on it, and the face comes last. Neither the
    // bitmap folder nor the face exists here: the record shows what was asked for, not that the
    // preview succeeded.
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"drive D", "dir D:\\Calc\\quvex\\skins",
                                        "preview D:\\Calc\\quvex\\bmps\\ti59-6.bmp"}));
}

TEST(ReadSkinSettings, SettingsFileThatIsAFolderTakesTheFallback) {
    TempPrefix prefix;
    const fs::path skins = TempPrefix::makeFolder(prefix.root('c') / "quvex/skins");
    // The name exists but cannot be read as a file, so the folders must come from the program's
    // path, just as without settings.
    TempPrefix::makeFolder(skins / "skins.ini");
    const auto system = prefix.system(prefix.root('c'), skins / "quvex-skins");
    RecordingWindow window(system);
    setup::SkinSetup setup(system, window);

    setup.ReadSkinSettings();

    EXPECT_EQ(setup.BmpDir, "C:\\quvex\\bmps");
    EXPECT_EQ(setup.SkinsDir, "C:\\quvex\\skins");
    EXPECT_EQ(window.calls.front(), "drive C");
}

// What the pack holds: the marker skin and one more.
void writePack(const fs::path& zip) {
    // One entry uses a backslash as separator and must still end up as the file TI59-6.BMP in a
    // folder Blue. The faces are plain text, so these rows depend on names and not on valid
    // bitmaps.
    testzip::ZipBuilder(zip)
        .folder("quvex/")
        .file("quvex/ti59-6.bmp", "face")
        .file("Blue\\TI59-6.BMP", "blue face")
        .close();
}

// One starting state and its outcome; the marker is the folder "quvex" inside the skins folder.
struct UnpackRow {
    const char* name;
    bool skinsFolderExists;
    bool markerExists;
    bool packPresent;
    std::vector<std::string> expected;  // entries below the skins folder afterwards
    // Also true without a pack: a missing marker leads to a refresh even when nothing could be
    // unpacked.
    bool refreshed;
};

// Names the row in GoogleTest's messages.
std::ostream& operator<<(std::ostream& os, const UnpackRow& r) {
    return os << r.name;
}

const UnpackRow kUnpackRows[] = {
    {"marker_present", true, true, true, {"quvex/"}, false},
    {"first_use",
     true,
     false,
     true,
     {"Blue/", "Blue/TI59-6.BMP", "quvex/", "quvex/ti59-6.bmp"},
     true},
    {"skins_folder_missing",
     false,
     false,
     true,
     {"Blue/", "Blue/TI59-6.BMP", "quvex/", "quvex/ti59-6.bmp"},
     true},
    {"pack_absent", true, false, false, {}, true},
};

class UnpackSkinPack : public ::testing::TestWithParam<UnpackRow> {};

TEST_P(UnpackSkinPack, UnpacksOnlyWhenTheMarkerIsMissing) {
    const UnpackRow& row = GetParam();
    TempPrefix prefix;
    // The start folder lies on another drive than the program, which proves that the pack is
    // looked for in the current folder and not beside the program.
    const fs::path cwd = TempPrefix::makeFolder(prefix.root('c') / "start");
    const fs::path skins = prefix.root('d') / "quvex/skins";
    if (row.skinsFolderExists) TempPrefix::makeFolder(skins);
    if (row.markerExists) TempPrefix::makeFolder(skins / "quvex");
    if (row.packPresent) writePack(cwd / "skins.zip");
    const Snapshot cwdBefore = TempPrefix::snapshot(cwd);
    const auto system = prefix.system(cwd, prefix.root('d') / "quvex/skins/quvex-skins");
    RecordingWindow window(system);
    setup::SkinSetup setup(system, window);
    // Set by hand because ReadSkinSettings(), which would fill it, is not called here.
    setup.SkinsDir = "D:\\quvex\\skins";

    setup.UnpackSkinPack();

    std::vector<std::string> found;
    // The skins folder may be missing in principle, and then the list of entries found stays
    // empty.
    if (fs::exists(skins)) {
        for (const auto& [path, bytes] : TempPrefix::snapshot(skins)) found.push_back(path);
    }
    EXPECT_EQ(found, row.expected);
    // back() relies on at least one recorded call in each row, including the one that expects no
    // refresh.
    EXPECT_EQ(window.calls.back() == "refresh", row.refreshed);
    // The pack must still be in the start folder, unchanged and with nothing unpacked beside it.
    EXPECT_EQ(TempPrefix::snapshot(cwd), cwdBefore);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnpackSkinPack, ::testing::ValuesIn(kUnpackRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace qs_test
