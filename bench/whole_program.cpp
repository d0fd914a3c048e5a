// The whole program as a user meets it, against the same work done by the
// shell's tools with the same durability (`sync -f` of the destination):
//   - applying a look of 60 bitmaps (about 12 MB): from Alt+O to the end of
//     the process, against `cp` of the files into the bitmap folder and
//     `sync -f` of it, with the look folders there already (the replaced
//     bitmaps move into the previous look); with --fat also on a FAT file
//     system through fusefat, as Linux desktops mount a stick; and the first
//     apply, which also takes the original look's copy;
//   - the first start with a pack of 6 such looks, against a start without
//     it (each to its window and out with Alt+E): the difference against
//     `bsdtar -xf` of the pack into an empty folder and `sync -f` of it.
// The plain `cp` and `bsdtar` (without the sync) are reported too, for
// information.
//
//   bench_whole --app <quvex-skins> [--fat | --fat-only]
//               (QS_BENCH_WHOLE_RUNS runs of each side, default 9)
//
// DISPLAY must name an X server without a window manager (bench/run.sh
// starts Xvfb); --fat needs root, /dev/fuse, mkfs.fat and fusefat.
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include <X11/keysym.h>

#include "bench/bench_util.h"
#include "bench/bitmaps.h"
#include "bench/x_window.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBitmaps = 60;
constexpr std::size_t kBitmapBytes = 200 * 1024;
constexpr int kLooks = 6;
constexpr std::chrono::milliseconds kUserReads{500};

std::vector<std::string> writeLook(const fs::path& dir, std::uint32_t seed) {
    fs::create_directories(dir);
    std::vector<std::string> names;
    for (int i = 0; i < kBitmaps; ++i) {
        names.push_back("key" + std::to_string(i) + ".bmp");
        bench::writeFile(dir / names.back(),
                         bench::makeBitmap(kBitmapBytes, seed + static_cast<std::uint32_t>(i)));
    }
    return names;
}

void mustRun(const std::vector<std::string>& argv, const fs::path& cwd = {}) {
    if (bench::runChild(argv, cwd).status != 0) {
        std::string line;
        for (const auto& a : argv) line += a + " ";
        throw std::runtime_error("failed: " + line);
    }
}

struct Session {
    fs::path app;  // the program, in <drive>/quvex/skins
    fs::path cwd;
    std::string prefixEnv;
};

// Starts the program, waits for its window, types Alt+<key> and waits for
// the end; seconds from the key (or from the start: then the key follows the
// window at once) to the end, or < 0.
double timed(bench::XWatcher& x, const Session& s, KeySym key, bool fromStart) {
    const auto start = bench::Clock::now();
    const int pid = bench::spawn({s.app.string()}, s.cwd, {s.prefixEnv, "QT_QPA_PLATFORM=xcb"});
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    const Window w = pidfd >= 0 ? x.waitForMapped(pid, pidfd, "QUVEX Skins", 60000) : None;
    bool ok = w != None;
    // A user reads the window before pressing a key. Pressed the moment it
    // mapped, the key waited 3 to 4 ms for start-up work still under way,
    // which bench_startup times.
    if (ok && !fromStart) std::this_thread::sleep_for(kUserReads);
    auto pressed = bench::Clock::now();
    if (ok) {
        x.altKey(w, key);
        pollfd fd{pidfd, POLLIN, 0};
        ok = ::poll(&fd, 1, 60000) > 0;
    }
    if (!ok) ::kill(pid, SIGKILL);
    const bench::ChildRun run = bench::reap(pid, start);
    if (pidfd >= 0) ::close(pidfd);
    if (!ok || run.status != 0) {
        std::fprintf(stderr, "the program did not end after its key (status %d)\n", run.status);
        return -1;
    }
    return fromStart ? run.seconds
                     : run.seconds - std::chrono::duration<double>(pressed - start).count();
}

// Runs of two sides interleaved, the order swapped every round, after one
// warm-up of each; `prepare` lays the destination anew before every run.
struct Sides {
    std::vector<double> ours, ref;
};
Sides interleave(int runs, const std::function<void()>& prepare,
                 const std::function<double()>& ours, const std::function<double()>& ref) {
    Sides s;
    for (int i = -1; i < runs; ++i) {
        for (int side = 0; side < 2; ++side) {
            const bool isOurs = (side == 0) == (i % 2 == 0);
            prepare();
            const double t = isOurs ? ours() : ref();
            if (t < 0) throw std::runtime_error("a run failed");
            if (i >= 0) (isOurs ? s.ours : s.ref).push_back(t);
        }
    }
    return s;
}

double timedCommand(const std::vector<std::vector<std::string>>& steps, const fs::path& cwd = {}) {
    const auto start = bench::Clock::now();
    for (const auto& argv : steps) mustRun(argv, cwd);
    return bench::secondsSince(start);
}

// The simulator on `drive`: quvex/bmps with the old look, quvex/skins with
// the program, whose list opens the look `blue` (so Alt+O applies it).
Session layOut(const fs::path& root, const fs::path& drive, const fs::path& app) {
    const fs::path skins = drive / "quvex" / "skins";
    fs::create_directories(skins);
    writeLook(skins / "blue", 1);
    // cp, not copy_file: fusefat has no copy_file_range and keeps no modes.
    mustRun({"cp", app.string(), (skins / "quvex-skins").string()});
    std::ofstream(skins / "skins.ini") << "[Directories]\r\nquvex=bmps\r\nskins=skins\\blue\r\n";
    return {skins / "quvex-skins", drive, "WINEPREFIX=" + (root / "prefix").string()};
}

struct ApplyCase {
    std::string label;
    double target;
    bool overClosedFails = false;  // fusefat
    bool first = false;            // no look folder yet: the original is taken
};

void applyRows(bench::XWatcher& x, const fs::path& root, const fs::path& drive, const fs::path& app,
               int runs, const ApplyCase& c) {
    const std::string& label = c.label;
    const Session s = layOut(root, drive, app);
    const fs::path old = root / ("old-" + label);
    const std::vector<std::string> names = writeLook(old, 100);
    const fs::path bmps = drive / "quvex" / "bmps";
    const fs::path home = s.app.parent_path() / "blue";  // the skins folder of layOut
    auto prepare = [&] {
        fs::remove_all(bmps);
        if (c.first) {
            fs::remove_all(home / "(previous look)");
            fs::remove_all(home / "(original look)");
        }
        fs::create_directories(bmps);
        std::vector<std::string> lay = {"cp"};
        for (const auto& n : names) lay.push_back((old / n).string());
        lay.push_back(bmps.string() + "/");
        mustRun(lay);
        mustRun({"sync", "-f", bmps.string()});
        bench::settleDisk();
    };
    // fusefat cannot write into a file it has closed: cp there replaces a file
    // by unlinking it first.
    std::vector<std::string> cp = {"cp"};
    if (c.overClosedFails) cp.push_back("--remove-destination");
    for (const auto& n : names) cp.push_back((s.app.parent_path() / "blue" / n).string());
    cp.push_back(bmps.string() + "/");
    const Sides synced = interleave(
        runs, prepare, [&] { return timed(x, s, XK_o, false); },
        [&] {
            return timedCommand({cp, {"sync", "-f", bmps.string()}});
        });
    bench::describe("apply " + label + ": ours", synced.ours);
    bench::describe("apply " + label + ": cp + sync -f", synced.ref);
    bench::reportRow("apply " + label + ", Alt+O to end: vs cp + sync -f",
                     bench::median(synced.ours), bench::median(synced.ref), "s", c.target);
    if (c.first) return;
    const Sides plain = interleave(
        runs, prepare, [&] { return timed(x, s, XK_o, false); },
        [&] { return timedCommand({cp}); });
    bench::describe("apply " + label + ": cp", plain.ref);
    bench::reportRow("apply " + label + ", Alt+O to end: vs cp", bench::median(plain.ours),
                     bench::median(plain.ref), "s", 0);
}

void unpackRows(bench::XWatcher& x, const fs::path& root, const fs::path& app, int runs) {
    const fs::path looks = root / "pack-looks";
    for (int i = 0; i < kLooks; ++i) writeLook(looks / ("look" + std::to_string(i)), 1000u * i);
    writeLook(looks / "quvex", 9000);
    const fs::path pack = root / "skins.zip";
    mustRun({"bsdtar", "--format", "zip", "-cf", pack.string(), "-C", looks.string(), "."});
    const fs::path drive = bench::makeDriveC(root / "unpack");
    const fs::path skins = drive / "quvex" / "skins";
    fs::create_directories(skins);
    fs::copy_file(app, skins / "quvex-skins");
    std::ofstream(skins / "skins.ini") << "[Directories]\r\nquvex=bmps\r\nskins=skins\r\n";
    const fs::path withPack = drive / "with", without = drive / "without";
    fs::create_directories(withPack);
    fs::create_directories(without);
    fs::copy_file(pack, withPack / "skins.zip");
    Session s{skins / "quvex-skins", withPack, "WINEPREFIX=" + (root / "unpack/prefix").string()};
    Session bare = s;
    bare.cwd = without;
    const fs::path into = root / "bsdtar-into";
    auto prepare = [&] {
        for (const auto& e : fs::directory_iterator(skins)) {
            if (e.is_directory()) fs::remove_all(e.path());
        }
        fs::remove_all(into);
        fs::create_directories(into);
        bench::settleDisk();
    };
    const std::vector<std::string> tar = {"bsdtar", "-xf", pack.string(), "-C", into.string()};
    const Sides first = interleave(
        runs, prepare, [&] { return timed(x, s, XK_e, true); },
        [&] { return timed(x, bare, XK_e, true); });
    const Sides synced = interleave(
        runs, prepare, [] { return 0.0; },
        [&] {
            return timedCommand({tar, {"sync", "-f", into.string()}});
        });
    const Sides plain = interleave(
        runs, prepare, [] { return 0.0; }, [&] { return timedCommand({tar}); });
    const double unpack = bench::median(first.ours) - bench::median(first.ref);
    bench::describe("first start with the pack", first.ours);
    bench::describe("start without it", first.ref);
    bench::describe("bsdtar -xf + sync -f", synced.ref);
    bench::reportRow("first start's unpack (with the pack - without) vs bsdtar + sync -f", unpack,
                     bench::median(synced.ref), "s", 1.0);
    bench::reportRow("first start's unpack (with the pack - without) vs bsdtar", unpack,
                     bench::median(plain.ref), "s", 0);
}

// A fresh FAT32 file system through fusefat at `dir`; unmounted with the object.
class FatMount {
  public:
    FatMount(const fs::path& image, const fs::path& dir) : dir_(dir) {
        fs::create_directories(dir);
        mustRun({"truncate", "-s", "256M", image.string()});
        mustRun({"mkfs.fat", "-F", "32", image.string()});
        mustRun({"fusefat", "-o", "rw+", image.string(), dir.string()});
    }
    ~FatMount() { bench::runChild({"fusermount", "-u", dir_.string()}); }
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

  private:
    fs::path dir_;
};

}  // namespace

int main(int argc, char** argv) {
    fs::path app;
    bool fat = false, fatOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--app") == 0 && i + 1 < argc) app = argv[++i];
        if (std::strcmp(argv[i], "--fat") == 0) fat = true;
        if (std::strcmp(argv[i], "--fat-only") == 0) fat = fatOnly = true;
    }
    if (app.empty()) {
        std::fprintf(stderr, "usage: %s --app <quvex-skins> [--fat]\n", argv[0]);
        return 2;
    }
    const int runs = bench::envCount("QS_BENCH_WHOLE_RUNS", 9);
    try {
        bench::TempDir tmp("whole");
        bench::XWatcher x;
        const fs::path drive = bench::makeDriveC(tmp.path());
        if (!fatOnly) {
            applyRows(x, tmp.path(), drive, app, runs, {"60 x 200 KB, looks kept", 1.0});
            applyRows(x, tmp.path() / "first", bench::makeDriveC(tmp.path() / "first"), app, runs,
                      {"60 x 200 KB, first (original copied)", 2.0, false, true});
            unpackRows(x, tmp.path(), app, runs);
        }
        if (fat) {
            // Drive C: of a second prefix is the stick.
            const fs::path root = tmp.path() / "fat";
            const fs::path stick = bench::makeDriveC(root);
            const FatMount mount(root / "stick.img", stick);
            applyRows(x, root, stick, app, runs, {"60 x 200 KB on fusefat, looks kept", 1.6, true});
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_whole: %s\n", e.what());
        return 1;
    }
    return 0;
}
