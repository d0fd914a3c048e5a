// Start-up to a visible window and back out with Alt+E: the Release
// quvex-skins on a ready simulator folder (marker skin present, so nothing
// is unpacked) against a bare Qt window of the same size, and against a
// window of stock widgets with the same controls (the simulator's face in
// its label, the skins folder in its list), started the same way under the
// same X server, runs interleaved. Wall time from fork to the
// end of the process; peak memory is the child's max RSS. The chooser runs
// a third time in each round under LANG=de_DE.UTF-8 (its catalogue and Qt's
// loaded, Alt+B to end), against the English runs of the same rounds, and
// a fourth time on a skins folder that also holds 20,000 subfolders and
// 20,000 small bitmaps: what that costs beyond the small folder, against
// `find -maxdepth 1` of it (what listing it once costs a program).
//
//   bench_startup --app <quvex-skins> --bare <bench_bare_window>
//                 --stock <bench_stock_window> --skins <dir>
//
// --skins is the folder of drawn skins (build/resources/skins); DISPLAY must
// name an X server without a window manager (bench/run.sh starts Xvfb).
// QS_BENCH_STARTUP_RUNS sets the runs of each program (default 15).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include "bench/bench_util.h"
#include "bench/bitmaps.h"
#include "bench/x_window.h"

#include <X11/keysym.h>

namespace fs = std::filesystem;

namespace {

struct Program {
    std::string label;
    fs::path path;
    std::string title;
    std::string lang;  // LANG for the run
    KeySym exitKey;    // with Alt, ends the program
    std::vector<double> total, mapped, cpu, rssKb;
    std::vector<std::string> args = {};
};

struct Options {
    fs::path app, bare, stock, skins;
};

Options parse(int argc, char** argv) {
    Options o;
    std::map<std::string, fs::path*> flags = {
        {"--app", &o.app}, {"--bare", &o.bare}, {"--stock", &o.stock}, {"--skins", &o.skins}};
    for (int i = 1; i + 1 < argc; i += 2) {
        const auto it = flags.find(argv[i]);
        if (it != flags.end()) *it->second = argv[i + 1];
    }
    if (o.app.empty() || o.bare.empty() || o.stock.empty() || o.skins.empty()) {
        std::fprintf(stderr, "usage: %s --app PATH --bare PATH --stock PATH --skins DIR\n",
                     argv[0]);
        std::exit(2);
    }
    return o;
}

// C:\quvex\bmps holds the current look, C:\quvex\skins the chooser, its
// settings and the skins, "quvex" among them. Both programs sit there.
fs::path layOut(const fs::path& root, const Options& o, Program& app, Program& bare,
                Program& stock) {
    const fs::path drive = bench::makeDriveC(root);
    const fs::path skins = drive / "quvex" / "skins";
    fs::create_directories(drive / "quvex" / "bmps");
    fs::create_directories(skins);
    for (const auto& e : fs::directory_iterator(o.skins / "quvex")) {
        fs::copy_file(e.path(), drive / "quvex" / "bmps" / e.path().filename());
    }
    fs::copy(o.skins, skins, fs::copy_options::recursive);
    if (!fs::is_directory(skins / "quvex")) throw std::runtime_error("no quvex skin in --skins");
    std::ofstream(skins / "skins.ini") << "[Directories]\r\nquvex=bmps\r\nskins=skins\r\n";
    app.path = skins / "quvex-skins";
    bare.path = skins / "bench_bare_window";
    fs::copy_file(o.app, app.path);
    fs::copy_file(o.bare, bare.path);
    stock.path = skins / "bench_stock_window";
    fs::copy_file(o.stock, stock.path);
    stock.args = {(drive / "quvex" / "bmps" / "ti59-6.bmp").string(), skins.string()};
    return drive;
}

constexpr int kBigEntries = 20000;

// The same folders once more, the skins folder grown by kBigEntries
// subfolders and as many small bitmaps; answers that skins folder.
fs::path layOutBig(const fs::path& root, const Options& o, Program& app) {
    Program unused, unusedStock;
    layOut(root, o, app, unused, unusedStock);
    const fs::path skins = app.path.parent_path();
    const auto bitmap = bench::makeBitmap(800, 1);
    char name[48];
    for (int i = 0; i < kBigEntries; ++i) {
        std::snprintf(name, sizeof name, "Skin %05d", i);
        fs::create_directory(skins / name);
        std::snprintf(name, sizeof name, "pic%05d.bmp", i);
        bench::writeFile(skins / name, bitmap);
    }
    return skins;
}

// One run: start, wait for the window, Alt+E, wait for the end.
bool runOnce(bench::XWatcher& x, Program& p, const fs::path& cwd, const std::string& prefixEnv,
             bool keep) {
    std::vector<std::string> argv = {p.path.string()};
    argv.insert(argv.end(), p.args.begin(), p.args.end());
    bench::WindowStart one;
    if (!bench::startToWindow(x, p.label, argv, cwd,
                              {prefixEnv, "QT_QPA_PLATFORM=xcb", "LANG=" + p.lang,
                               "LANGUAGE=", "LC_ALL=", "LC_MESSAGES="},
                              p.title, p.exitKey, 20000, one)) {
        return false;
    }
    const bench::ChildRun& run = one.run;
    const double mapped = one.mapped;
    if (keep) {
        p.total.push_back(run.seconds);
        p.mapped.push_back(mapped);
        p.cpu.push_back(run.cpuSeconds);
        p.rssKb.push_back(static_cast<double>(run.maxRssKb));
    }
    return true;
}

void print(const Program& p) {
    std::printf("%s\n", p.label.c_str());
    bench::describe("to mapped window", p.mapped);
    bench::describe("to window and out (Alt+E)", p.total);
    bench::describe("CPU time (user + system)", p.cpu);
    std::printf("  %-34s median %8.0f KiB\n", "peak memory (max RSS)", bench::median(p.rssKb));
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    const int runs = bench::envCount("QS_BENCH_STARTUP_RUNS", 15);
    bench::TempDir tmp("startup");
    Program app{"quvex-skins", {}, "QUVEX Skins", "en_US.UTF-8", XK_e, {}, {}, {}, {}};
    Program bare{"bare Qt window", {}, "Bare Window", "en_US.UTF-8", XK_e, {}, {}, {}, {}};
    Program stock{"stock widgets window", {}, "Stock Window", "en_US.UTF-8", XK_e, {}, {}, {}, {}};
    const fs::path cwd = layOut(tmp.path(), options, app, bare, stock);
    Program german{
        "quvex-skins in German", app.path, "QUVEX Skins", "de_DE.UTF-8", XK_b, {}, {}, {}, {}};
    const std::string prefixEnv = "WINEPREFIX=" + (tmp.path() / "prefix").string();
    bench::TempDir bigTmp("startup-big");
    Program big{
        "quvex-skins, big skins folder", {}, "QUVEX Skins", "en_US.UTF-8", XK_e, {}, {}, {}, {}};
    const fs::path bigSkins = layOutBig(bigTmp.path(), options, big);
    const fs::path bigCwd = bigTmp.path() / "c";
    const std::string bigPrefixEnv = "WINEPREFIX=" + (bigTmp.path() / "prefix").string();
    std::vector<double> found;
    const auto findOnce = [&](bool keep) {
        const bench::ChildRun run =
            bench::runChild({"find", bigSkins.string(), "-maxdepth", "1", "-fprint", "/dev/null"});
        if (run.status != 0) return false;
        if (keep) found.push_back(run.seconds);
        return true;
    };
    // A simulator's bitmaps were not written the moment before the chooser
    // starts; the chooser trusts a file's time stamps to skip reading an
    // unchanged face twice only once they are a few seconds old.
    std::this_thread::sleep_for(std::chrono::seconds(4));

    bench::XWatcher x;
    // Warm-up: fonts, shared libraries and the files in the page cache.
    Program* const programs[] = {&app, &bare, &stock, &german};
    for (int i = 0; i < 2; ++i) {
        for (Program* p : programs) {
            if (!runOnce(x, *p, cwd, prefixEnv, false)) return 1;
        }
        if (!runOnce(x, big, bigCwd, bigPrefixEnv, false) || !findOnce(false)) return 1;
    }
    // Interleaved, the order turned every round, so drift hits all alike.
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 4; ++k) {
            if (!runOnce(x, *programs[(i + k) % 4], cwd, prefixEnv, true)) return 1;
        }
        if (!runOnce(x, big, bigCwd, bigPrefixEnv, true) || !findOnce(true)) return 1;
    }
    print(app);
    print(bare);
    print(stock);
    print(german);
    print(big);
    bench::describe("find -maxdepth 1 of the big skins folder", found);
    bench::reportRow("start-up: to mapped window", bench::median(app.mapped),
                     bench::median(bare.mapped), "s", 0);
    bench::reportRow("start-up: window and Alt+E", bench::median(app.total),
                     bench::median(bare.total), "s", 1.05);
    bench::reportRow("start-up: CPU time", bench::median(app.cpu), bench::median(bare.cpu), "s", 0);
    bench::reportRow("start-up: peak memory", bench::median(app.rssKb) / 1024,
                     bench::median(bare.rssKb) / 1024, "MiB", 1.15);
    // Against the stock widgets: the floor for any window that draws text.
    bench::reportRow("start-up vs stock widgets: to mapped window", bench::median(app.mapped),
                     bench::median(stock.mapped), "s", 0);
    bench::reportRow("start-up vs stock widgets: window and Alt+E", bench::median(app.total),
                     bench::median(stock.total), "s", 1.0);
    bench::reportRow("start-up vs stock widgets: CPU time", bench::median(app.cpu),
                     bench::median(stock.cpu), "s", 0);
    bench::reportRow("start-up vs stock widgets: peak memory", bench::median(app.rssKb) / 1024,
                     bench::median(stock.rssKb) / 1024, "MiB", 1.05);
    // German may cost at most 1 ms over English: the target is that ratio.
    const double english = bench::median(app.mapped);
    std::printf("German over English to the mapped window: %+.2f ms (medians)\n",
                (bench::median(german.mapped) - english) * 1000);
    bench::reportRow("start-up in German: to mapped window", bench::median(german.mapped), english,
                     "s", (english + 0.001) / english);
    bench::reportRow("start-up in German: CPU time", bench::median(german.cpu),
                     bench::median(app.cpu), "s", 0);
    // The big folder's cost is what it adds to a start with the small one.
    bench::reportRow("start-up: 20,000 + 20,000 skins folder, beyond a small one, vs find",
                     bench::median(big.total) - bench::median(app.total), bench::median(found), "s",
                     0);
    return 0;
}
