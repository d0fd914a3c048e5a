// Applying a skin of 200 bitmaps of 1 MB: SkinApply::apply
// (staging, moving into place, keeping the replaced files aside until the
// end) into a bitmap folder that holds the previous skin's 200 files, against
// `cp` of the same files into the same folder. Before each run the folder is
// laid anew with the previous skin and the disk settled, so both start from
// the same state; the sources stay in the page cache throughout.
//
//   bench_apply             (QS_BENCH_APPLY_RUNS runs each, default 9)
#include <cstdio>
#include <fstream>

#include "bench/bench_util.h"
#include "bench/bitmaps.h"
#include "platform/apply/skin_apply.h"
#include "platform/windows/system.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 200;
constexpr std::size_t kBytes = 1 << 20;

std::vector<std::string> makeSkins(const fs::path& drive) {
    std::vector<std::string> names;
    fs::create_directories(drive / "new");
    fs::create_directories(drive / "old");
    for (int i = 0; i < kFiles; ++i) {
        names.push_back("face" + std::to_string(i) + ".bmp");
        const auto seed = static_cast<std::uint32_t>(i);
        bench::writeFile(drive / "new" / names.back(), bench::makeBitmap(kBytes, seed));
        bench::writeFile(drive / "old" / names.back(), bench::makeBitmap(kBytes, seed + 1000));
    }
    return names;
}

// The bitmap folder as the previous skin left it, written out to disk.
void layPrevious(const fs::path& drive, const std::vector<std::string>& names) {
    bench::freshFolder(drive / "bmps");
    for (const std::string& n : names) fs::copy_file(drive / "old" / n, drive / "bmps" / n);
    bench::settleDisk();
}

std::string slice(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(kBytes / 2));
    std::string block(4096, '\0');
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    return block;
}

// Every file is the new one, and nothing else is there.
bool applied(const fs::path& drive, const std::vector<std::string>& names) {
    std::size_t count = 0;
    for (const auto& e : fs::directory_iterator(drive / "bmps")) {
        (void)e;
        ++count;
    }
    if (count != names.size()) return false;
    for (const std::string& n : names) {
        if (fs::file_size(drive / "bmps" / n) != fs::file_size(drive / "new" / n)) return false;
        if (slice(drive / "bmps" / n) != slice(drive / "new" / n)) return false;
    }
    return true;
}

}  // namespace

int main() {
    const int runs = bench::envCount("QS_BENCH_APPLY_RUNS", 9);
    bench::TempDir tmp("apply");
    const fs::path drive = bench::makeDriveC(tmp.path());
    const std::vector<std::string> names = makeSkins(drive);
    const platform::System system(platform::DriveTable::fromPrefix(tmp.path() / "prefix"), drive,
                                  drive / "quvex-skins");
    std::vector<std::string> cp = {"cp"};
    for (const std::string& n : names) cp.push_back((drive / "new" / n).string());
    cp.push_back((drive / "bmps").string() + "/");

    auto ours = [&] {
        const auto start = bench::Clock::now();
        const auto r = platform::apply::SkinApply(system).apply("C:\\new", names, "C:\\bmps");
        const double s = bench::secondsSince(start);
        if (!r) std::fprintf(stderr, "apply: %s\n", r.error().message().c_str());
        return r ? s : -1;
    };
    // Our apply ends with its data on the disk; cp's comparable run is cp
    // and then sync -f of the same file system.
    const std::vector<std::string> syncDisk = {"sync", "-f", (drive / "bmps").string()};
    std::vector<double> syncTimes;
    auto reference = [&] {
        const bench::ChildRun run = bench::runChild(cp);
        if (run.status != 0) return -1.0;
        const bench::ChildRun synced = bench::runChild(syncDisk);
        if (synced.status != 0) return -1.0;
        syncTimes.push_back(synced.seconds);
        return run.seconds;
    };

    std::vector<double> ourTimes, cpTimes;
    for (int i = -1; i < runs; ++i) {  // one warm-up round
        for (int k = 0; k < 2; ++k) {
            const bool oursNow = (k == 0) == (i % 2 == 0);  // order swapped every round
            layPrevious(drive, names);
            const double s = oursNow ? ours() : reference();
            if (s < 0 || !applied(drive, names)) {
                std::fprintf(stderr, "apply: %s did not apply the skin\n", oursNow ? "ours" : "cp");
                return 1;
            }
            if (i >= 0) (oursNow ? ourTimes : cpTimes).push_back(s);
        }
    }
    std::printf("skin of %d bitmaps of %zu bytes over the previous %d\n", kFiles, kBytes, kFiles);
    bench::describe("SkinApply::apply", ourTimes);
    bench::describe("cp", cpTimes);
    syncTimes.erase(syncTimes.begin());  // the warm-up round's
    std::vector<double> durable(cpTimes.size());
    for (std::size_t i = 0; i < durable.size(); ++i) durable[i] = cpTimes[i] + syncTimes[i];
    bench::describe("cp + sync -f", durable);
    bench::reportRow("apply: 200 x 1 MB vs cp + sync -f", bench::median(ourTimes),
                     bench::median(durable), "s", 1.2);
    bench::reportRow("apply: 200 x 1 MB vs cp", bench::median(ourTimes), bench::median(cpTimes),
                     "s", 0);
    return 0;
}
