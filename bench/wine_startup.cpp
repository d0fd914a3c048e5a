// Start-up of the Windows program under Wine against the bare Qt window
// built the same way: each started with wine in a warm prefix (its
// wineserver and services already up), from start to the window's map
// event, then Alt+E and the end. Runs interleaved, the order turned each
// round, after warm-up runs; medians. Peak memory is the Wine process's
// max RSS (wine runs the program in the process it starts).
//
//   bench_wine_startup --wine PATH --cwd DIR --app 'C:\..\quvex-skins.exe'
//                      --bare 'C:\bare_window.exe'
//
// WINEPREFIX and DISPLAY come from the environment (bench/windows.sh).
// QS_BENCH_WINE_RUNS sets the runs of each program (default 11).
#include <cstdio>
#include <map>

#include "bench/bench_util.h"
#include "bench/x_window.h"

#include <X11/keysym.h>

namespace {

struct Program {
    std::string label, exe, title;
    std::vector<double> mapped, cpu, rssKb;
};

struct Options {
    std::string wine, cwd, app, bare;
};

Options parse(int argc, char** argv) {
    Options o;
    std::map<std::string, std::string*> flags = {
        {"--wine", &o.wine}, {"--cwd", &o.cwd}, {"--app", &o.app}, {"--bare", &o.bare}};
    for (int i = 1; i + 1 < argc; i += 2) {
        const auto it = flags.find(argv[i]);
        if (it != flags.end()) *it->second = argv[i + 1];
    }
    if (o.wine.empty() || o.cwd.empty() || o.app.empty() || o.bare.empty()) {
        std::fprintf(stderr, "usage: %s --wine PATH --cwd DIR --app EXE --bare EXE\n", argv[0]);
        std::exit(2);
    }
    return o;
}

bool runOnce(bench::XWatcher& x, const Options& o, Program& p, bool keep) {
    bench::WindowStart one;
    if (!bench::startToWindow(x, p.label, {o.wine, p.exe}, o.cwd, {"LANG=en_US.UTF-8", "LC_ALL="},
                              p.title, XK_e, 60000, one)) {
        return false;
    }
    if (keep) {
        p.mapped.push_back(one.mapped);
        p.cpu.push_back(one.run.cpuSeconds);
        p.rssKb.push_back(static_cast<double>(one.run.maxRssKb));
    }
    return true;
}

void print(const Program& p) {
    std::printf("%s\n", p.label.c_str());
    bench::describe("to mapped window", p.mapped);
    bench::describe("CPU time (user + system)", p.cpu);
    std::printf("  %-34s median %8.0f KiB\n", "peak memory (max RSS)", bench::median(p.rssKb));
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const int runs = bench::envCount("QS_BENCH_WINE_RUNS", 11);
    Program app{"quvex-skins.exe under Wine", o.app, "QUVEX Skins", {}, {}, {}};
    Program bare{"bare Qt window under Wine", o.bare, "Bare Window", {}, {}, {}};
    bench::XWatcher x;
    Program* const programs[] = {&app, &bare};
    for (int i = 0; i < 2; ++i) {
        for (Program* p : programs) {
            if (!runOnce(x, o, *p, false)) return 1;
        }
    }
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            if (!runOnce(x, o, *programs[(i + k) % 2], true)) return 1;
        }
    }
    print(app);
    print(bare);
    bench::reportRow("Windows under Wine: start-up to mapped window", bench::median(app.mapped),
                     bench::median(bare.mapped), "s", 1.10);
    bench::reportRow("Windows under Wine: start-up CPU time", bench::median(app.cpu),
                     bench::median(bare.cpu), "s", 0);
    bench::reportRow("Windows under Wine: peak memory", bench::median(app.rssKb) / 1024,
                     bench::median(bare.rssKb) / 1024, "MiB", 1.15);
    return 0;
}
