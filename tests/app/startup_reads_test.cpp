// Start-up as a whole: what it reads, the skin pack after the fallback, and a
// start-up drive that is not ready.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "controls/dir_list.h"
#include "controls/drive_list.h"
#include "controls/image_view.h"
#include "controls/push_button.h"
#include "resources/pictures.h"
#include "tests/app/window_fixture.h"
#include "tests/support/zip_builder.h"

namespace qs_test {
namespace {

// Counts how often the kernel saw each watched folder, and each file in it,
// opened: a folder is opened once per listing, a picture once per load.
class OpenCounter {
  public:
    OpenCounter() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenCounter() { ::close(fd_); }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    void watch(const fs::path& folder) {
        // Closes are watched too: the kernel folds an event into an identical
        // one still unread, so two opens in a row would count as one.
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE);
        ASSERT_GE(wd, 0) << folder;
        folders_[wd] = folder;
    }

    // Opens since the last call, by host path.
    std::map<fs::path, int> opens() {
        std::map<fs::path, int> seen;
        alignas(inotify_event) char buf[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                const fs::path folder = folders_[e->wd];
                if ((e->mask & IN_OPEN) != 0) ++seen[e->len > 0 ? folder / e->name : folder];
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return seen;
    }

  private:
    int fd_;
    std::map<int, fs::path> folders_;
};

// A typical installation, the pack already unpacked.
TEST(StartUpReads, EachFolderOnceForEachListAndTheFaceOnce) {
    WindowRun run;
    const fs::path skins = TempPrefix::makeFolder(run.host("d:/Calc/quvex/skins"));
    TempPrefix::makeFolder(skins / "quvex");
    // What a killed run left: the start's sweep removes it.
    const fs::path leftover = TempPrefix::makeFolder(skins / ".~qs-staging-1-1.tmp");
    TempPrefix::writeFile(skins / "skins.ini",
                          std::string_view("[Directories]\nquvex=bmps\nskins=skins\n"));
    const fs::path bmps = TempPrefix::makeFolder(run.host("d:/Calc/quvex/bmps"));
    TempPrefix::writeBmp(bmps / "ti59-6.bmp", 4, 8, 0x102030);
    const fs::path cwd = TempPrefix::makeFolder(run.host("c:/work"));
    TempPrefix::writeBmp(cwd / "a.bmp", 2, 2, 0x405060);
    OpenCounter counter;
    for (const fs::path& f : {cwd, skins, bmps}) ASSERT_NO_FATAL_FAILURE(counter.watch(f));

    run.start(skins, cwd);
    // Waits for the sweep the start began, or runs it.
    run.window().chooser().removeArchiveLeftovers();

    auto opens = counter.opens();
    // The working folder once, for the folder list made on it; it is left
    // before its bitmaps matter.
    EXPECT_EQ(opens[cwd], 1);
    // The skins folder once: one listing for its subfolders, its bitmaps
    // and the sweep of what a killed run left there.
    EXPECT_EQ(opens[skins], 1);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(opens[bmps / "ti59-6.bmp"], 1);
    EXPECT_EQ(opens[bmps], 0);
    EXPECT_EQ(run.control<controls::ImageView>("Image1")->source(),
              "D:\\Calc\\quvex\\bmps\\ti59-6.bmp");
}

// Without settings the program's folder is the skins folder: the pack lands
// there and the folder list shows what it brought.
TEST(StartUpUnpacks, AfterTheFallbackIntoTheProgramsFolder) {
    WindowRun run;
    const fs::path program = TempPrefix::makeFolder(run.host("d:/Calc/quvex/skins"));
    const fs::path cwd = TempPrefix::makeFolder(run.host("c:/work"));
    testzip::ZipBuilder(cwd / "skins.zip")
        .folder("quvex/")
        .file("quvex/ti59-6.bmp", "face")
        .file("Blue/a.bmp", "a")
        .close();

    run.start(program, cwd);

    EXPECT_EQ(TempPrefix::readFile(program / "quvex/ti59-6.bmp"), "face");
    EXPECT_EQ(TempPrefix::readFile(program / "Blue/a.bmp"), "a");
    const auto* dir = run.control<controls::DirList>("Dir1");
    EXPECT_EQ(dir->path(), "D:\\Calc\\quvex\\skins");
    ASSERT_EQ(dir->subfolderCount(), 2);
    EXPECT_EQ(dir->entryPath(0), "D:\\Calc\\quvex\\skins\\Blue");
    EXPECT_EQ(dir->entryPath(1), "D:\\Calc\\quvex\\skins\\quvex");
    EXPECT_EQ(dir->listIndex(), -1);
    EXPECT_TRUE(run.messages().isEmpty());
}

// The settings lead to C:, whose root is gone: the drive list moves there as
// asked, the folder list cannot and stays, nobody is told.
TEST(StartUpDriveNotReady, SaysNothingAndGoesOn) {
    WindowRun run;
    const fs::path program = TempPrefix::makeFolder(run.host("d:/Tools/chooser"));
    TempPrefix::writeFile(program / "skins.ini",
                          std::string_view("[Directories]\nquvex=bmps\nskins=skins\n"));
    const fs::path cwd = TempPrefix::makeFolder(run.host("d:/work"));
    TempPrefix::writeBmp(cwd / "a.bmp", 2, 2, 0x405060);
    fs::remove_all(run.prefix().root('c'));

    run.start(program, cwd);

    EXPECT_EQ(run.window().chooser().folders().skins, "c:\\quvex\\skins");
    EXPECT_EQ(run.control<controls::DriveList>("Drive1")->drive(), 'C');
    EXPECT_EQ(run.control<controls::DirList>("Dir1")->path(), "D:\\work");
    EXPECT_TRUE(run.control<controls::PushButton>("Command1")->isEnabled());
    EXPECT_EQ(run.control<controls::ImageView>("Image1")->source(), resources::kFace);
    EXPECT_TRUE(run.messages().isEmpty());
}

}  // namespace
}  // namespace qs_test
