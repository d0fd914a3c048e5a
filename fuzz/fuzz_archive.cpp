// Any bytes as skins.zip, extracted into a fresh destination inside a fresh
// parent folder. The input's size picks how the destination starts:
// missing, holding a folder tree and a file, or that plus links to a
// folder and a file outside it. Afterwards:
// - nothing but the destination exists in the parent, nothing new beside
//   the archive, the things the links point at are untouched, and the
//   working folder is the same;
// - the destination holds no link but those placed there, unchanged; no
//   leftover temp file (an entry may bear the temp prefix itself); nothing
//   outside it; and the folders and the file that were there are still a
//   folder and a file.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/text/casefold.h"
#include "tests/support/unzip.h"

namespace fs = std::filesystem;
using fuzzsupport::require;

namespace {

enum class Start { Missing, Plain, Links };

fs::path work;  // the archive, each run's parent folder and the link targets
fs::path archivePath;
fs::path outsideFolder;
fs::path outsideFile;
constexpr const char* kOutsideText = "not yours";

void removeWork() {
    std::error_code ec;
    if (!work.empty()) fs::remove_all(work, ec);
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeArchive(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    require(out.good(), "harness: the archive could be written", archivePath.string());
}

// Links the destination starts with, and what each points at.
std::set<std::pair<fs::path, fs::path>> placedLinks(const fs::path& dest) {
    return {{dest / "Link", outsideFolder}, {dest / "Blue" / "face.bmp", outsideFile}};
}

void prepare(const fs::path& dest, Start start) {
    if (start == Start::Missing) return;
    fs::create_directories(dest / "Blue");
    fs::create_directories(dest / "keep");
    std::ofstream(dest / "Blue" / "ti59-6.bmp") << "old";
    if (start != Start::Links) return;
    for (const auto& [link, target] : placedLinks(dest)) fs::create_symlink(target, link);
}

bool isType(const fs::path& p, fs::file_type type) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == type;
}

// Final names of the entries the report says were written.
std::set<std::string> writtenNames(const platform::ExtractReport& report) {
    std::set<std::string> names;
    for (std::string_view entry : report.written) {
        while (!entry.empty() && (entry.back() == '/' || entry.back() == '\\')) {
            entry.remove_suffix(1);
        }
        const auto cut = entry.find_last_of("/\\");
        names.insert(platform::foldName(cut == entry.npos ? entry : entry.substr(cut + 1)));
    }
    return names;
}

void checkEntry(const fs::path& p, const fs::path& dest, const fs::path& canonDest, Start start,
                const std::set<std::string>& written) {
    if (isType(p, fs::file_type::symlink)) {
        std::error_code ec;
        const bool placed =
            start == Start::Links && placedLinks(dest).count({p, fs::read_symlink(p, ec)}) > 0;
        require(placed, "no link inside the destination but those placed there, unchanged",
                p.string());
    }
    const std::string tempPrefix = ".~qs-unpack-" + std::to_string(::getpid()) + "-";
    const std::string name = p.filename().string();
    require(!name.starts_with(tempPrefix) || written.count(platform::foldName(name)) > 0,
            "no temp file is left", p.string());
    // The entry itself may be a placed link: where it lies, not where it points.
    const fs::path at = fuzzsupport::canonicalOrDie(p.parent_path()) / p.filename();
    require(fuzzsupport::within(at, canonDest), "every path lies inside the destination",
            p.string());
}

void checkDestination(const fs::path& dest, Start start, const std::set<std::string>& written) {
    require(isType(dest, fs::file_type::directory), "the destination is a folder", dest.string());
    const fs::path canonDest = fuzzsupport::canonicalOrDie(dest);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dest, ec), end; !ec && it != end; it.increment(ec)) {
        checkEntry(it->path(), dest, canonDest, start, written);
    }
    require(!ec, "harness: the destination can be listed", ec.message());
    if (start == Start::Missing) return;
    require(isType(dest / "Blue", fs::file_type::directory) &&
                isType(dest / "keep", fs::file_type::directory),
            "a folder that was there stays a folder");
    require(isType(dest / "Blue" / "ti59-6.bmp", fs::file_type::regular),
            "a file that was there stays a file");
}

void checkSurroundings(const fs::path& parent, const fs::path& cwd) {
    require(fs::current_path() == cwd, "the working folder is unchanged");
    for (const auto& e : fs::directory_iterator(parent)) {
        require(e.path().filename() == "dest", "nothing but the destination in its parent",
                e.path().string());
    }
    require(fs::is_empty(outsideFolder), "nothing is written through a link to a folder");
    require(isType(outsideFile, fs::file_type::regular) && readAll(outsideFile) == kOutsideText,
            "nothing is written through a link to a file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    work = fuzzsupport::makeTempFolder("qs-fuzz-archive");
    archivePath = work / "skins.zip";
    outsideFolder = work / "outside";
    outsideFile = work / "outside.bmp";
    fs::create_directory(outsideFolder);
    std::ofstream(outsideFile) << kOutsideText;
    std::atexit(removeWork);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path cwd = fs::current_path();
    writeArchive(data, size);
    const fs::path parent = fuzzsupport::makeTempFolder("run", work);
    const fs::path dest = parent / "dest";
    const auto start = static_cast<Start>(size % 3);
    prepare(dest, start);

    const auto report = testzip::extract(archivePath, dest);

    checkSurroundings(parent, cwd);
    if (!isType(dest, fs::file_type::not_found)) {
        checkDestination(dest, start, report ? writtenNames(*report) : std::set<std::string>{});
    }
    fs::remove_all(parent);
    for (const auto& e : fs::directory_iterator(work)) {
        const fs::path& p = e.path();
        require(p == archivePath || p == outsideFolder || p == outsideFile,
                "nothing is left beside the archive", p.string());
    }
    return 0;
}
