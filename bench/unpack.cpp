// Unpacking skin packs with the extraction (platform::unzip) against `bsdtar -xf` of
// the same archive, each run into an empty folder after the disk settled:
//   - 500 bitmaps, 100 MB in all, in 25 skin folders;
//   - 20,000 small bitmaps in one folder (the case-insensitive lookup must
//     not rescan the folder for every entry).
// The packs are written here with the shared ZIP builder (deflate), from
// bitmap-like pictures. With --like <skins.zip> the drawn skin pack's
// compression is printed beside ours, to show they compress alike.
//
//   bench_unpack [--like skins.zip]   (QS_BENCH_UNPACK_RUNS runs each, default 9)
#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <cstring>

#include "bench/bench_util.h"
#include "bench/bitmaps.h"
#include "tests/support/unzip.h"
#include "tests/support/zip_builder.h"

namespace fs = std::filesystem;

namespace {

struct Pack {
    std::string label;
    fs::path path;
    std::size_t files = 0;
    std::uint64_t bytes = 0;  // unpacked
    double target = 0;
};

Pack bigPack(const fs::path& dir) {
    Pack p{"unpack: 500 bitmaps, 100 MB", dir / "big.zip", 500, 0, 1.1};
    const std::size_t each = 100u * 1000 * 1000 / p.files;
    testzip::ZipBuilder zip(p.path);
    for (std::size_t skin = 0; skin < 25; ++skin) {
        const std::string folder = "Skin" + std::to_string(skin);
        zip.folder(folder + "/");
        for (std::size_t i = 0; i < p.files / 25; ++i) {
            const auto bytes = bench::makeBitmap(each, static_cast<std::uint32_t>(skin * 100 + i));
            zip.file(folder + "/pic" + std::to_string(i) + ".bmp", bytes);
            p.bytes += bytes.size();
        }
    }
    zip.close();
    return p;
}

Pack manyPack(const fs::path& dir) {
    Pack p{"unpack: 20,000 small bitmaps", dir / "many.zip", 20000, 0, 1.2};
    testzip::ZipBuilder zip(p.path);
    zip.folder("many/");
    char name[48];
    for (std::size_t i = 0; i < p.files; ++i) {
        std::snprintf(name, sizeof name, "many/Pic%05zu.bmp", i);
        const auto bytes = bench::makeBitmap(2000, static_cast<std::uint32_t>(i));
        zip.file(name, bytes);
        p.bytes += bytes.size();
    }
    zip.close();
    return p;
}

std::size_t filesUnder(const fs::path& dir) {
    std::size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
    return n;
}

// Unpacked bytes over packed bytes of any zip.
double compression(const fs::path& zip) {
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    std::uint64_t unpacked = 0;
    if (archive_read_open_filename(a, zip.c_str(), 1 << 16) == ARCHIVE_OK) {
        archive_entry* e = nullptr;
        while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
            unpacked += static_cast<std::uint64_t>(archive_entry_size(e));
        }
    }
    archive_read_free(a);
    return static_cast<double>(unpacked) / static_cast<double>(fs::file_size(zip));
}

bool measure(const Pack& p, const fs::path& out, int runs) {
    std::vector<double> ours, reference;
    for (int i = -1; i < runs; ++i) {  // one warm-up round
        for (int k = 0; k < 2; ++k) {
            const bool oursNow = (k == 0) == (i % 2 == 0);  // order swapped every round
            bench::freshFolder(out);
            bench::settleDisk();
            double s = -1;
            if (oursNow) {
                const auto start = bench::Clock::now();
                const auto r = testzip::extract(p.path, out);
                s = bench::secondsSince(start);
                if (!r || !r->skipped.empty()) s = -1;
            } else {
                const auto run = bench::runChild({"bsdtar", "-xf", p.path.string(), "-C", out});
                s = run.status == 0 ? run.seconds : -1;
            }
            if (s < 0 || filesUnder(out) != p.files) {
                std::fprintf(stderr, "%s: %s did not unpack every file\n", p.label.c_str(),
                             oursNow ? "ours" : "bsdtar");
                return false;
            }
            if (i >= 0) (oursNow ? ours : reference).push_back(s);
        }
    }
    std::printf("%s: %.1f MB unpacked from %.1f MB\n", p.label.c_str(),
                static_cast<double>(p.bytes) / 1e6,
                static_cast<double>(fs::file_size(p.path)) / 1e6);
    bench::describe("unzip", ours);
    bench::describe("bsdtar -xf", reference);
    bench::reportRow(p.label, bench::median(ours), bench::median(reference), "s", p.target);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = bench::envCount("QS_BENCH_UNPACK_RUNS", 9);
    bench::TempDir tmp("unpack");
    const Pack packs[] = {bigPack(tmp.path()), manyPack(tmp.path())};
    for (const Pack& p : packs) {
        std::printf("%s compresses %.2f : 1\n", p.path.filename().c_str(), compression(p.path));
    }
    if (argc == 3 && std::strcmp(argv[1], "--like") == 0) {
        std::printf("%s (drawn skins) compresses %.2f : 1\n", argv[2], compression(argv[2]));
    }
    for (const Pack& p : packs) {
        if (!measure(p, tmp.path() / "out", runs)) return 1;
    }
    return 0;
}
