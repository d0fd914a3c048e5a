// Look folders and their entries that are not what an apply made: a link
// out, a dangling link, a folder or a FIFO where a bitmap would go. The apply
// is refused before anything is written, naming what is in the way, and
// nothing inside or outside the simulator's folders changes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>

#include <functional>

#include "platform/apply/skin_apply.h"
#include "tests/platform/apply/look_scene.h"

namespace {

namespace fs = std::filesystem;
using qs_test::ApplyScene;
using qs_test::kLooks;
using qs_test::Snapshot;
using qs_test::TempPrefix;

class HostileLooks : public ApplyScene {
  public:
    platform::Result<void> apply(const std::string& skin, bool looks = true) const {
        const platform::System system = prefix().system();
        const platform::apply::SkinApply run(system);
        return looks ? run.apply("C:\\Skins\\" + skin, kNames, "D:\\bmps", kLooks)
                     : run.apply("C:\\Skins\\" + skin, kNames, "D:\\bmps");
    }
    fs::path previous() const { return skin("(previous look)"); }
    fs::path original() const { return skin("(original look)"); }
    // A folder outside the simulator's, holding the user's own bitmaps.
    fs::path outside() const { return prefix().dir() / "drive_c" / "Mine"; }
    Snapshot world() const { return TempPrefix::snapshot(prefix().dir()); }
};

struct Arrangement {
    const char* name;
    std::function<void(const HostileLooks&)> plant;
    std::string refused;  // the Windows path the refusal names
};

// After one apply of Blue the previous look holds A.BMP, c.bmp and E.bmp; the
// apply of Red replaces all five names, b.bmp among them, which that look
// does not hold.
std::vector<Arrangement> arrangements() {
    auto link = [](const fs::path& target, const fs::path& at) {
        fs::remove_all(at);
        fs::create_symlink(target, at);
    };
    return {
        {"previous look a link to another folder",
         [=](const HostileLooks& s) { link(s.outside(), s.previous()); },
         "C:\\Skins\\(previous look)"},
        {"previous look a dangling link",
         [=](const HostileLooks& s) { link(s.outside() / "gone", s.previous()); },
         "C:\\Skins\\(previous look)"},
        {"previous look a file",
         [](const HostileLooks& s) {
             fs::remove_all(s.previous());
             TempPrefix::writeFile(s.previous(), "a file of the user's");
         },
         "C:\\Skins\\(previous look)"},
        {"original look a link to another folder",
         [=](const HostileLooks& s) { link(s.outside(), s.original()); },
         "C:\\Skins\\(original look)"},
        {"a link out under a name the look lacks",
         [](const HostileLooks& s) {
             fs::create_symlink(s.outside() / "b.bmp", s.previous() / "b.bmp");
         },
         "C:\\Skins\\(previous look)\\b.bmp"},
        {"a dangling link under a name the look lacks",
         [](const HostileLooks& s) {
             fs::create_symlink(s.outside() / "gone.bmp", s.previous() / "B.bmp");
         },
         "C:\\Skins\\(previous look)\\B.bmp"},
        {"a folder under a name the look lacks",
         [](const HostileLooks& s) {
             TempPrefix::writeFile(s.previous() / "b.bmp" / "inside.txt", "the user's");
         },
         "C:\\Skins\\(previous look)\\b.bmp"},
        {"a FIFO under a name the look lacks",
         [](const HostileLooks& s) {
             ASSERT_EQ(::mkfifo((s.previous() / "b.bmp").c_str(), 0600), 0);
         },
         "C:\\Skins\\(previous look)\\b.bmp"},
        {"a read-only file of the look",
         [](const HostileLooks& s) {
             fs::permissions(s.previous() / "c.bmp", fs::perms::owner_read | fs::perms::group_read);
         },
         "C:\\Skins\\(previous look)\\c.bmp"},
        {"a link out in place of a file of the look",
         [=](const HostileLooks& s) { link(s.outside() / "b.bmp", s.previous() / "c.bmp"); },
         "C:\\Skins\\(previous look)\\c.bmp"},
    };
}

TEST(HostileLooks, AnythingButPlainFoldersAndFilesIsRefusedBeforeAWrite) {
    for (const Arrangement& a : arrangements()) {
        SCOPED_TRACE(a.name);
        HostileLooks scene;
        for (const std::string& name : ApplyScene::kNames) {
            TempPrefix::writeFile(scene.outside() / name, "the user's own " + name);
        }
        ASSERT_TRUE(scene.apply("Blue").ok());
        a.plant(scene);
        const Snapshot before = scene.world();

        const auto refused = scene.apply("Red");
        EXPECT_EQ(scene.world(), before);
        if (refused.ok()) {
            ADD_FAILURE() << "applied";
            continue;
        }
        EXPECT_EQ(refused.error().kind, platform::ErrorKind::LooksNotKept)
            << refused.error().message();
        EXPECT_EQ(refused.error().path, a.refused);

        // Without the looks the apply goes through, and still touches
        // nothing of theirs.
        ASSERT_TRUE(scene.apply("Red", false).ok());
        EXPECT_EQ(scene.now(), scene.applied("Red"));
        Snapshot outside = before, after = scene.world();
        std::erase_if(outside, [](const auto& e) { return e.first.starts_with("drive_d/"); });
        std::erase_if(after, [](const auto& e) { return e.first.starts_with("drive_d/"); });
        EXPECT_EQ(after, outside);
    }
}

}  // namespace

// Something put under a bitmap's name once the apply has planned: the
// replaced bitmap, maybe its only copy, is kept under a name that says so,
// and what was put there stays.
TEST(HostileLooks, AnEntryPlantedMidApplyStaysAndTheReplacedBitmapIsKept) {
    HostileLooks scene;
    ASSERT_TRUE(scene.apply("Blue").ok());
    const std::string replaced = TempPrefix::readFile(scene.bmps() / "b.bmp");
    auto child = scene.start("Red", {{"QS_STOP_AT", "place:STOP"}, {"QS_LOOKS", "C:\\Skins"}});
    ASSERT_TRUE(child->waitStopped()) << child->output();
    ASSERT_EQ(::mkfifo((scene.previous() / "b.bmp").c_str(), 0600), 0);
    ::kill(child->pid(), SIGCONT);
    ASSERT_EQ(child->wait(), 0) << child->output();

    EXPECT_EQ(scene.now(), scene.applied("Red"));
    const Snapshot look = TempPrefix::snapshot(scene.previous());
    EXPECT_EQ(look.at("b.bmp"), "(not a file)");
    EXPECT_EQ(look.at("b (kept).bmp"), replaced);
    for (const auto& [name, bytes] : look) {
        EXPECT_TRUE(name == ApplyScene::kLookRecord || !name.starts_with(".~qs-")) << name;
    }
}
