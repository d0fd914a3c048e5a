// What checking a skin and showing the faces of a skins folder cost.
//
// The check: a skin folder of 60 bitmaps listed and checked against a bitmap
// folder of the same 60 names, against the same listing without the check.
// The faces, in the real window (a fresh one per round, so no face is cached
// from an earlier round): Dir1 opened on a folder of 300 skins and, in the
// same round, on one of 300 empty subfolders, each to its first paint; then
// the event loop run until the faces of the rows in view are in and painted,
// until all 300 are in, and while the list is scrolled from end to end. The
// window's thread is timed by how long an event posted to it waits; its heap (all arenas) is read
// before and after the faces come.
//
//   bench_skin_faces        (QS_BENCH_FACES_RUNS rounds, default 11)
#include <malloc.h>

#include <QApplication>
#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

#include "app/chooser_window.h"
#include "bench/bench_util.h"
#include "bench/bitmaps.h"
#include "controls/dir_list.h"
#include "controls/dir_model.h"
#include "setup/skin_check.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBitmaps = 60;
constexpr int kSkins = 300;
constexpr std::size_t kFaceBytes = 945 * 1024;  // the drawn skins' face

std::string bitmapName(int i) {
    return i == 0 ? std::string("ti59-6.bmp") : "key" + std::to_string(i) + ".bmp";
}

// C:\quvex\bmps: the current look; skins\one: a skin of the same 60 names;
// skins\many: 300 skins with a face each (and two keys); skins\empty: 300
// empty folders. The program sits in C:\quvex\skins, as it is installed.
fs::path lay(const fs::path& drive) {
    const fs::path skins = drive / "quvex" / "skins";
    for (const char* f : {"bmps", "skins/one", "skins/empty"})
        fs::create_directories(drive / "quvex" / f);
    for (int i = 0; i < kBitmaps; ++i) {
        const std::size_t bytes = i == 0 ? kFaceBytes : 20000;
        bench::writeFile(drive / "quvex" / "bmps" / bitmapName(i), bench::makeBitmap(bytes, i));
        bench::writeFile(skins / "one" / bitmapName(i), bench::makeBitmap(bytes, 1000 + i));
    }
    char name[32];
    for (int i = 0; i < kSkins; ++i) {
        std::snprintf(name, sizeof name, "Skin %03d", i);
        fs::create_directories(skins / "empty" / name);
        const fs::path skin = skins / "many" / name;
        fs::create_directories(skin);
        bench::writeFile(skin / bitmapName(0), bench::makeBitmap(kFaceBytes, 2000 + i));
        for (int k = 1; k <= 2; ++k)
            bench::writeFile(skin / bitmapName(k), bench::makeBitmap(20000, k));
    }
    std::ofstream(skins / "skins.ini") << "[Directories]\r\nquvex=bmps\r\nskins=skins\r\n";
    bench::settleDisk();
    return skins / "quvex-skins";
}

// Opening the skin folder as the chooser does: its bitmaps listed, and with
// the check, checked.
bool openSkin(const platform::System& system, bool check) {
    const std::string folder = "C:\\quvex\\skins\\one";
    auto names = system.files(folder, "*.bmp");
    if (!names || names->size() != kBitmaps) return false;
    if (!check) return true;
    const setup::SkinCheck c = setup::checkSkin(system, folder, *names, "C:\\quvex\\bmps");
    return c.compared && c.replaces == kBitmaps && c.broken.empty();
}

void checkRows(const platform::System& system, int runs) {
    std::vector<double> with, without;
    for (int i = -3; i < runs * 10; ++i) {  // a short operation: more rounds
        for (int side = 0; side < 2; ++side) {
            const bool check = (side == 0) == (i % 2 == 0);
            const auto start = bench::Clock::now();
            if (!openSkin(system, check)) {
                std::fprintf(stderr, "skin check: the skin folder did not list or check\n");
                std::exit(1);
            }
            const double s = bench::secondsSince(start);
            if (i >= 0) (check ? with : without).push_back(s);
        }
    }
    bench::describe("60 bitmaps listed and checked", with);
    bench::describe("60 bitmaps listed", without);
    const double ref = bench::median(without);
    bench::reportRow("open a skin of 60 bitmaps: with the check vs without", bench::median(with),
                     ref, "s", (ref + 0.001) / ref);
}

std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The longest the window's thread keeps an event waiting: another thread
// posts one every half millisecond, stamped, and the longest any of them
// waited is about the longest stretch the thread was busy.
class BusyWatch {
  public:
    BusyWatch()
        : probe_([this] {
              while (!stop_) {
                  const auto sent = bench::Clock::now();
                  QMetaObject::invokeMethod(
                      qApp,
                      [this, sent] { longest_ = std::max(longest_, bench::secondsSince(sent)); },
                      Qt::QueuedConnection);
                  std::this_thread::sleep_for(std::chrono::microseconds(500));
              }
          }) {}
    ~BusyWatch() {
        stop_ = true;
        probe_.join();
    }
    BusyWatch(const BusyWatch&) = delete;
    BusyWatch& operator=(const BusyWatch&) = delete;
    void reset() {
        QApplication::processEvents();  // stamps of the stretch before
        longest_ = 0;
    }
    double longest() const { return longest_; }

  private:
    double longest_ = 0;  // the window's thread's own
    std::atomic<bool> stop_{false};
    std::thread probe_;
};

// Runs the event loop until done() holds (checked every millisecond), at
// most 20 s; the seconds it took, or -1.
template <typename Done>
double runUntil(Done done) {
    QEventLoop loop;
    QTimer poll;
    const auto start = bench::Clock::now();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || bench::secondsSince(start) > 20) loop.quit();
    });
    poll.start(1);
    loop.exec();
    return done() ? bench::secondsSince(start) : -1;
}

struct Round {
    double skinsPaint = 0, emptyPaint = 0, visible = 0, busyLoading = 0, busyScrolling = 0;
    std::size_t facesHeap = 0;
    int scrollSteps = 0;
};

bool facesIn(const controls::DirList& list, const std::vector<int>& which) {
    const auto* model = static_cast<const controls::DirModel*>(list.model());
    return std::all_of(which.begin(), which.end(),
                       [&](int i) { return model->faceAt(model->depth() + 1 + i) != nullptr; });
}

double openPainted(controls::DirList& list, const char* folder) {
    const auto start = bench::Clock::now();
    if (!list.setPath(folder) || list.subfolderCount() != kSkins) {
        std::fprintf(stderr, "faces: %s lists %d folders\n", folder, list.subfolderCount());
        std::exit(1);
    }
    QApplication::processEvents();
    return bench::secondsSince(start);
}

Round facesRound(const platform::System& system, BusyWatch& busy, bool skinsFirst) {
    Round r;
    app::ChooserWindow window(system);
    window.setMessageSink([](const QString&) {});
    window.start();
    window.show();
    QApplication::processEvents();
    auto& list = *window.findChild<controls::DirList*>(QStringLiteral("Dir1"));
    std::vector<int> all(kSkins);
    for (int i = 0; i < kSkins; ++i) all[static_cast<std::size_t>(i)] = i;
    auto allIn = [&] { return facesIn(list, all); };
    if (skinsFirst) {
        r.skinsPaint = openPainted(list, "C:\\quvex\\skins\\many");
        if (runUntil(allIn) < 0) std::exit(1);
        r.emptyPaint = openPainted(list, "C:\\quvex\\skins\\empty");
        return r;
    }
    r.emptyPaint = openPainted(list, "C:\\quvex\\skins\\empty");
    const std::size_t before = heapInUse();
    const auto start = bench::Clock::now();
    busy.reset();
    r.skinsPaint = openPainted(list, "C:\\quvex\\skins\\many");
    const std::vector<int> shown = list.subfoldersInView();
    if (shown.empty() || runUntil([&] { return facesIn(list, shown); }) < 0) std::exit(1);
    QApplication::processEvents();  // and painted
    r.visible = bench::secondsSince(start);
    if (runUntil(allIn) < 0) {
        std::fprintf(stderr, "faces: not all %d faces came\n", kSkins);
        std::exit(1);
    }
    r.busyLoading = busy.longest();
    r.facesHeap = heapInUse() - before;
    // Three rows a step, as a wheel moves it, a step every millisecond.
    QScrollBar& bar = *list.verticalScrollBar();
    bar.setValue(0);
    busy.reset();
    int steps = 0;
    runUntil([&] {
        ++steps;
        bar.setValue(bar.value() + 3 * bar.singleStep());
        return bar.value() >= bar.maximum();
    });
    r.busyScrolling = busy.longest();
    r.scrollSteps = steps;
    return r;
}

void facesRows(const platform::System& system, int runs) {
    BusyWatch busy;
    std::vector<double> skins, empty, visible, loading, scrolling, heap;
    for (int i = -1; i < 2 * runs; ++i) {  // a warm-up round
        const Round r = facesRound(system, busy, i % 2 != 0);
        if (i < 0) continue;
        skins.push_back(r.skinsPaint);
        empty.push_back(r.emptyPaint);
        if (i % 2 != 0) continue;
        visible.push_back(r.visible);
        loading.push_back(r.busyLoading);
        scrolling.push_back(r.busyScrolling);
        if (r.scrollSteps < 10) {
            std::fprintf(stderr, "faces: the list scrolled in %d steps\n", r.scrollSteps);
            std::exit(1);
        }
        heap.push_back(static_cast<double>(r.facesHeap) / (1024.0 * 1024.0));
    }
    bench::describe("300 skins to the first paint", skins);
    bench::describe("300 empty folders to the first paint", empty);
    bench::describe("faces in view painted, from the opening", visible);
    bench::describe("longest busy stretch while the faces load", loading);
    bench::describe("longest busy stretch while scrolled end to end", scrolling);
    std::printf("faces' heap: median %.2f MiB, %.2f-%.2f\n", bench::median(heap),
                *std::min_element(heap.begin(), heap.end()),
                *std::max_element(heap.begin(), heap.end()));
    const double e = bench::median(empty);
    bench::reportRow("first paint: 300 skins vs 300 empty folders", bench::median(skins), e, "s",
                     (e + 0.005) / e);
    // These have a budget, not a second program: the budget is the reference.
    bench::reportRow("faces in view painted after the opening vs 100 ms", bench::median(visible),
                     0.1, "s", 1.0);
    // The longest of all rounds: one stall is what a user sees.
    bench::reportRow("longest busy while faces load vs 16 ms",
                     *std::max_element(loading.begin(), loading.end()), 0.016, "s", 1.0);
    bench::reportRow("longest busy while scrolled vs 16 ms",
                     *std::max_element(scrolling.begin(), scrolling.end()), 0.016, "s", 1.0);
    bench::reportRow("faces of 300 skins, heap vs 10 MiB", bench::median(heap), 10, "MiB", 1.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = bench::envCount("QS_BENCH_FACES_RUNS", 11);
    bench::TempDir tmp("faces");
    const fs::path drive = bench::makeDriveC(tmp.path());
    const fs::path program = lay(drive);

    QApplication application(argc, argv);
    const platform::System system(platform::DriveTable::fromPrefix(tmp.path() / "prefix"), drive,
                                  program);
    checkRows(system, runs);
    facesRows(system, runs);
    return 0;
}
