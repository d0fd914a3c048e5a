// Opening a folder of 20,000 subfolders and 20,000 bitmaps in the real
// window: Dir1's setPath runs the whole change handler (directory list,
// bitmap list, OK, preview) before it returns. The reference reads the same
// entries with plain readdir and stat in this process. Warm cache for both:
// runs alternate, medians are compared.
//
//   bench_big_folder        (QS_BENCH_FOLDER_RUNS runs each, default 11)
#include <dirent.h>
#include <sys/stat.h>

#include <QApplication>
#include <cstdio>

#include "app/chooser_window.h"
#include "bench/bench_util.h"
#include "bench/bitmaps.h"
#include "controls/dir_list.h"
#include "controls/file_list.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 20000;

// C:\big: the subfolders, the bitmaps (one of them the face a skin has);
// C:\small: a few of each, where the list goes between runs.
void fill(const fs::path& drive) {
    const auto bitmap = bench::makeBitmap(800, 1);
    char name[48];
    for (int i = 0; i < kEntries; ++i) {
        std::snprintf(name, sizeof name, "Skin %05d", i);
        fs::create_directories(drive / "big" / name);
        std::snprintf(name, sizeof name, "pic%05d.bmp", i);
        bench::writeFile(drive / "big" / (i == 0 ? std::string("ti59-6.bmp") : name), bitmap);
    }
    for (const char* n : {"One", "Two", "Three"}) {
        fs::create_directories(drive / "small" / n);
        bench::writeFile(drive / "small" / (std::string(n) + ".bmp"), bitmap);
    }
}

// What any program must do at least to list the folder: every name, and
// each entry's type from stat (or, cheaper, from readdir alone).
std::size_t readdirStat(const fs::path& folder, bool withStat) {
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return 0;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        struct stat st;
        if (withStat && ::fstatat(::dirfd(d), e->d_name, &st, 0) != 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(d);
    return names.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = bench::envCount("QS_BENCH_FOLDER_RUNS", 11);
    bench::TempDir tmp("folder");
    const fs::path drive = bench::makeDriveC(tmp.path());
    fill(drive);

    QApplication application(argc, argv);
    const platform::System system(platform::DriveTable::fromPrefix(tmp.path() / "prefix"), drive,
                                  drive / "quvex-skins");
    app::ChooserWindow window(system);
    window.setMessageSink([](const QString&) {});
    window.start();  // as main() does: the lists report their changes from here on
    window.show();
    QApplication::processEvents();
    auto* dir1 = window.findChild<controls::DirList*>(QStringLiteral("Dir1"));
    auto* file1 = window.findChild<controls::FileList*>(QStringLiteral("File1"));

    std::vector<double> handler, painted, reference, bare;
    for (int i = -2; i < runs; ++i) {  // two warm-up rounds
        auto start = bench::Clock::now();
        const bool opened = static_cast<bool>(dir1->setPath("C:\\big"));
        const double h = bench::secondsSince(start);
        QApplication::processEvents();  // the list laid out and painted
        const double p = bench::secondsSince(start);
        if (!opened || dir1->subfolderCount() != kEntries || file1->listCount() != kEntries) {
            std::fprintf(stderr, "big folder: the lists show %d folders and %d bitmaps\n",
                         dir1->subfolderCount(), file1->listCount());
            return 1;
        }
        platform::ignoreFailure(dir1->setPath("C:\\small"));
        QApplication::processEvents();

        start = bench::Clock::now();
        const std::size_t seen = readdirStat(drive / "big", true);
        const double r = bench::secondsSince(start);
        start = bench::Clock::now();
        const std::size_t seenBare = readdirStat(drive / "big", false);
        const double b = bench::secondsSince(start);
        if (seen != 2 * kEntries || seenBare != seen) {
            std::fprintf(stderr, "big folder: readdir saw %zu entries\n", seen);
            return 1;
        }
        if (i < 0) continue;
        handler.push_back(h);
        painted.push_back(p);
        reference.push_back(r);
        bare.push_back(b);
    }
    std::printf("folder of %d subfolders and %d bitmaps\n", kEntries, kEntries);
    bench::describe("Dir1 change handler", handler);
    bench::describe("handler and first repaint", painted);
    bench::describe("readdir + stat", reference);
    bench::describe("readdir alone", bare);
    bench::reportRow("big folder: change handler", bench::median(handler), bench::median(reference),
                     "s", 3.0);
    bench::reportRow("big folder: handler + repaint", bench::median(painted),
                     bench::median(reference), "s", 0);
    bench::reportRow("big folder: handler vs readdir alone", bench::median(handler),
                     bench::median(bare), "s", 0);
    return 0;
}
