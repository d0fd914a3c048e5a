// Adding a 100 MB skin archive (Chooser::addSkinArchive: unpacked into a
// hidden folder, checked, each skin moved into place and on the medium)
// against `bsdtar -xf` of the same archive followed by `sync -f`, the least
// a user's own unpacking would do to have the skins on disk. Each run into
// an empty skins folder after the disk settled.
//
//   bench_add_archive   (QS_BENCH_UNPACK_RUNS runs each, default 9)
#include <archive.h>
#include <archive_entry.h>

#include <cstdio>

#include "bench/bench_util.h"
#include "bench/bitmaps.h"
#include "platform/windows/drives.h"
#include "setup/chooser.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSkins = 5, kBitmapsEach = 50;
constexpr std::size_t kBitmapBytes = 100u * 1000 * 1000 / (kSkins * kBitmapsEach);

// Five skins of fifty bitmaps, nested as downloaded skins often are.
void writeArchive(const fs::path& path) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_options(a, "zip:compression=deflate");
    if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) {
        std::fprintf(stderr, "add archive: %s\n", archive_error_string(a));
        std::exit(1);
    }
    for (std::size_t skin = 0; skin < kSkins; ++skin) {
        for (std::size_t i = 0; i < kBitmapsEach; ++i) {
            const auto bytes =
                bench::makeBitmap(kBitmapBytes, static_cast<std::uint32_t>(skin * 1000 + i));
            const std::string name =
                "Skin Collection/skin" + std::to_string(skin) + "/pic" + std::to_string(i) + ".bmp";
            archive_entry* e = archive_entry_new();
            archive_entry_set_pathname(e, name.c_str());
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
            archive_write_header(a, e);
            archive_write_data(a, bytes.data(), bytes.size());
            archive_entry_free(e);
        }
    }
    archive_write_close(a);
    archive_write_free(a);
}

std::size_t filesUnder(const fs::path& dir) {
    std::size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
    return n;
}

}  // namespace

int main() {
    const int runs = bench::envCount("QS_BENCH_UNPACK_RUNS", 9);
    bench::TempDir tmp("add-archive");
    const fs::path c = bench::makeDriveC(tmp.path());
    writeArchive(c / "skins.zip");
    const fs::path skins = c / "quvex" / "skins";
    bench::freshFolder(skins);
    const platform::System system(platform::DriveTable::fromPrefix(tmp.path() / "prefix"), c,
                                  skins / "quvex-skins");
    setup::Chooser chooser(system);
    chooser.start();

    std::vector<double> ours, reference;
    for (int i = -1; i < runs; ++i) {  // one warm-up round
        for (int k = 0; k < 2; ++k) {
            const bool oursNow = (k == 0) == (i % 2 == 0);  // order swapped every round
            bench::freshFolder(skins);
            bench::settleDisk();
            double s = -1;
            if (oursNow) {
                const auto start = bench::Clock::now();
                const auto added = chooser.addSkinArchive("C:\\skins.zip");
                s = bench::secondsSince(start);
                if (!added || added->size() != kSkins) s = -1;
            } else {
                const std::string zip = (c / "skins.zip").string(), out = skins.string();
                const auto run = bench::runChild(
                    {"/bin/sh", "-c", "bsdtar -xf \"$0\" -C \"$1\" && sync -f \"$1\"", zip, out});
                s = run.status == 0 ? run.seconds : -1;
            }
            if (s < 0 || filesUnder(skins) != kSkins * kBitmapsEach) {
                std::fprintf(stderr, "add archive: %s did not unpack every file\n",
                             oursNow ? "ours" : "bsdtar");
                return 1;
            }
            if (i >= 0) (oursNow ? ours : reference).push_back(s);
        }
    }
    bench::describe("Chooser::addSkinArchive", ours);
    bench::describe("bsdtar -xf, sync -f", reference);
    bench::reportRow("add skin archive: 100 MB", bench::median(ours), bench::median(reference), "s",
                     1.0);
    return 0;
}
