// Skin archives dropped on the real window, through Qt's own delivery of
// drag and drop events to the widget under the pointer: what opens, what is
// said, and that one more key applies the new skin.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host/hostio.h"
#include "tests/app/drop_files.h"
#include "tests/app/shown_window.h"
#include "tests/support/zip_builder.h"

namespace qs_test {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A one-colour 4 by 8 bitmap as a string, so the same value can go into an archive entry and be
// compared with what readFile gives back.
std::string bmp(std::uint32_t rgb) {
    const Bytes b = TempPrefix::bmpBytes(4, 8, rgb);
    return {b.begin(), b.end()};
}

const std::string kGreenFace = bmp(0x00C000);

// Builds archives in the host folder behind C:\downloads and drops them on a widget of the window
// that Shown provides.
class ArchiveDrop : public Shown {
  protected:
    // Each entry is a path inside the archive with its contents. The builder is closed before the
    // path is returned, so a drop reads a finished file.
    fs::path archive(const char* name, const Entries& entries) {
        const fs::path zip = TempPrefix::makeFolder(run_.host("c:/downloads")) / name;
        testzip::ZipBuilder builder(zip);
        for (const auto& [entry, data] : entries) builder.file(entry, data);
        builder.close();
        return zip;
    }

    // True says only that the window took the drop; an archive refused afterwards still gives true
    // and shows up in the messages.
    bool dropOn(QWidget* target, const std::vector<fs::path>& files) {
        return dropFiles(window(), target, files);
    }

    controls::ImageView* preview() { return run_.control<controls::ImageView>("Image1"); }
};

TEST_F(ArchiveDrop, ANewSkinOpensPreviewedAndOneKeyAppliesIt) {
    show(false);
    const fs::path zip =
        archive("Green.zip", {{"green/TI59-6.BMP", kGreenFace}, {"green/k.bmp", taggedBmp("key")}});

    ASSERT_TRUE(dropOn(dir(), {zip}));
    // The job's progress shows on a slow machine; the window is active again
    // once it goes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));

    EXPECT_EQ(run_.messages().join('\n').toStdString(), "");
    EXPECT_EQ(dir()->path(), "D:\\Calc\\quvex\\skins\\green");
    EXPECT_TRUE(samePath(preview()->source(), "D:\\Calc\\quvex\\skins\\green\\TI59-6.BMP"))
        << preview()->source();
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_EQ(focused(), "Command1");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    EXPECT_EQ(TempPrefix::readFile(bmps_ / "ti59-6.bmp"), kGreenFace);
    EXPECT_EQ(TempPrefix::readFile(bmps_ / "k.bmp"), taggedBmp("key"));
    EXPECT_FALSE(window().isVisible());
}

TEST_F(ArchiveDrop, RefusedArchivesAreNamedWithTheirReasonAndTheOthersAdded) {
    show();
    const fs::path empty = archive("notes.zip", {{"readme.txt", "no pictures here"}});
    const fs::path badFace = archive("broken.zip", {{"red/ti59-6.bmp", "not a picture"}});
    const fs::path good =
        archive("Two Skins.zip", {{"a/x.bmp", "a"}, {"b/ti59-6.bmp", kGreenFace}});

    // The good archive lies between the two refused ones, so a refusal before or after it must not
    // stop it from being added.
    ASSERT_TRUE(dropOn(dir(), {empty, good, badFace}));

    const std::string said = run_.messages().join('\n').toStdString();
    EXPECT_NE(said.find("C:\\downloads\\notes.zip (it holds no bitmap"), std::string::npos) << said;
    EXPECT_NE(said.find("C:\\downloads\\broken.zip (red\\ti59-6.bmp is not a bitmap"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("Two Skins"), std::string::npos) << said;
    // Two Skins.zip brings a and b; the list opens a, although only b has a face.
    EXPECT_EQ(dir()->path(), "D:\\Calc\\quvex\\skins\\a");
    EXPECT_TRUE(fs::exists(skins_ / "b" / "ti59-6.bmp"));
    EXPECT_FALSE(fs::exists(skins_ / "red"));
    EXPECT_FALSE(fs::exists(skins_ / "notes"));
}

TEST_F(ArchiveDrop, OnlyRefusedArchivesLeaveTheWindowAsItWas) {
    show();
    const fs::path badFace = archive("broken.zip", {{"red/ti59-6.bmp", "not a picture"}});
    auto before = state();

    ASSERT_TRUE(dropOn(dir(), {badFace}));

    auto after = state();
    EXPECT_NE(after["messages"].find("broken.zip"), std::string::npos);
    // The refusal message is the one expected difference, so it is taken out of both states before
    // the rest is compared.
    after.erase("messages"), before.erase("messages");
    EXPECT_EQ(after, before);
}

// What is not a ZIP file is not taken at all: the pointer says so before
// anything is dropped.
TEST_F(ArchiveDrop, OtherFilesAreNotTaken) {
    show();
    const fs::path text =
        TempPrefix::writeFile(run_.host("c:/downloads/skin.txt"), std::string_view("x"));
    // A folder with ".zip" inside its name but not at the end.
    const fs::path folder = TempPrefix::makeFolder(run_.host("c:/downloads/blue.zip.d"));
    const auto before = state();

    EXPECT_FALSE(dropOn(dir(), {text}));
    EXPECT_FALSE(dropOn(ok(), {text, folder}));

    // The messages are part of the state, so this also shows that nothing was said.
    EXPECT_EQ(state(), before);
}

// What a killed unpacking left in the skins folder goes once the window runs,
// and is never listed meanwhile.
TEST(ArchiveLeftovers, GoOnceTheWindowRuns) {
    WindowRun run;
    const fs::path skins = TempPrefix::makeFolder(run.host("d:/Calc/quvex/skins"));
    TempPrefix::makeFolder(skins / "blue");
    const fs::path left = platform::host::tempName(skins, platform::host::TempKind::Staging);
    TempPrefix::writeFile(left / "archive/red/ti59-6.bmp", std::string_view("half"));
    TempPrefix::hide(left);  // as the unpacking made it

    run.start(skins, TempPrefix::makeFolder(run.host("c:/work")));
    auto* dir = run.control<controls::DirList>("Dir1");
    ASSERT_EQ(dir->path(), "D:\\Calc\\quvex\\skins");
    EXPECT_EQ(dir->subfolderCount(), 1);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(left); }, 5000));
    EXPECT_TRUE(fs::exists(skins / "blue"));
}

}  // namespace
}  // namespace qs_test
