// Any string as a Windows path. parseWinPath either refuses it or gives a
// drive A-Z and names a host folder can hold (no separator, ".", "..",
// forbidden character, trailing dot or space), on the drive the path names,
// and parsing its own str() gives it back. System::toHost on a temp prefix
// never leaves the drive's root: drive C: is a plain folder tree without
// links, so a lexical comparison of canonical paths is exact there; each
// name there is the existing one, found without regard to case, or kept as
// written.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/text/casefold.h"
#include "platform/windows/drives.h"
#include "platform/windows/system.h"
#include "platform/windows/winpath.h"

namespace fs = std::filesystem;
using fuzzsupport::require;

namespace {

struct Fixture {
    fs::path dir;
    fs::path cDrive;  // C:'s root as the drive table has it
    fs::path cRoot;   // the same, canonical
    std::unique_ptr<platform::System> system;
};
Fixture* fixture = nullptr;

// Current folders parseWinPath is asked against, as System makes them.
constexpr std::string_view kFolders[] = {"C:\\", "C:\\Quvex\\Skins", "d:\\a b\\c"};

void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

void removeFixture() {
    std::error_code ec;
    if (fixture != nullptr) fs::remove_all(fixture->dir, ec);
}

bool hasDriveLetter(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])) != 0 &&
           static_cast<unsigned char>(p[0]) < 0x80;
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void checkName(const std::string& name, const std::string& path) {
    require(!name.empty() && name.size() <= 255, "a name has 1 to 255 bytes", path);
    require(name != "." && name != "..", "no name is . or ..", path);
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        require(u >= 0x20 && std::string_view("\\/<>:\"|?*").find(c) == std::string_view::npos,
                "no name holds a separator or a forbidden character", path);
    }
    require(name.back() != '.' && name.back() != ' ', "no name ends in a dot or space", path);
}

void checkParse(std::string_view path, std::string_view folder) {
    const auto parsed = platform::parseWinPath(path, folder);
    const std::string shown(path);
    if (!parsed) {
        const auto kind = parsed.error().kind;
        require(
            kind == platform::ErrorKind::BadFileName || kind == platform::ErrorKind::PathNotFound,
            "a refused path is a bad name or a network path", shown);
        return;
    }
    require(parsed->drive >= 'A' && parsed->drive <= 'Z', "the drive is a letter A-Z", shown);
    const char wanted = hasDriveLetter(path) ? upper(path[0]) : upper(folder[0]);
    require(parsed->drive == wanted, "the drive is the path's own, else the current one", shown);
    for (const std::string& name : parsed->names) checkName(name, shown);

    const std::string again = parsed->str();
    const auto reparsed = platform::parseWinPath(again, "C:\\");
    require(reparsed.ok() && reparsed->drive == parsed->drive && reparsed->names == parsed->names,
            "parsing str() gives the same path back", shown + " -> " + again);
}

bool sameAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

// One host name per Windows name below C:'s root: the exact name when it
// exists, else an existing one that differs only by case, else the name as
// written. (Non-ASCII case pairs are left to the platform's own folding.)
void checkNames(const std::vector<std::string>& names, const fs::path& host,
                const std::string& shown) {
    std::vector<std::string> parts;  // "." when the host path is the root itself
    for (const auto& part : host.lexically_relative(fixture->cDrive)) {
        if (!part.empty() && part != ".") parts.push_back(part.string());
    }
    require(parts.size() == names.size(), "one host name per Windows name",
            shown + " -> " + host.string());
    fs::path folder = fixture->cDrive;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::string& got = parts[i];
        std::error_code ec;
        bool caseMatch = false;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            caseMatch = caseMatch || sameAscii(it->path().filename().string(), name);
        }
        if (fs::exists(fs::symlink_status(folder / name, ec))) {
            require(got == name, "an existing exact name is kept", shown + " -> " + got);
        } else if (caseMatch) {
            require(sameAscii(got, name) && fs::exists(fs::symlink_status(folder / got, ec)),
                    "a name is found without regard to case", shown + " -> " + got);
        } else {
            require(got == name || platform::sameName(got, name), "a missing name stays as written",
                    shown + " -> " + got);
        }
        folder /= got;
    }
}

void checkToHost(std::string_view path) {
    const platform::System& sys = *fixture->system;
    const auto full = sys.fullPath(path);
    const auto host = sys.toHost(path);
    const std::string shown(path);
    if (!full) {
        require(!host, "toHost refuses what fullPath refuses", shown);
        return;
    }
    const char drive = full->drive;
    if (drive == 'D') {  // configured, but its folder is missing
        require(!host && host.error().kind == platform::ErrorKind::DeviceUnavailable,
                "a drive that is not ready gives DeviceUnavailable", shown);
        return;
    }
    if (drive != 'C' && drive != 'Z') {
        require(!host && host.error().kind == platform::ErrorKind::PathNotFound,
                "an unknown drive gives PathNotFound", shown);
        return;
    }
    require(host.ok(), "a path on a ready drive has a host path", shown);
    require(host->is_absolute(), "the host path is absolute", host->string());
    if (drive == 'Z') return;  // the host's "/": every absolute path lies in it

    const fs::path canon = fuzzsupport::canonicalOrDie(*host);
    require(fuzzsupport::within(canon, fixture->cRoot), "the host path lies under C:'s root",
            shown + " -> " + host->string());
    checkNames(full->names, *host, shown);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Fixture f;
    f.dir = fuzzsupport::makeTempFolder("qs-fuzz-winpath");
    const fs::path c = f.dir / "drive_c";
    touch(c / "Quvex" / "Skins" / "Blue" / "ti59-6.bmp");
    touch(c / "Quvex" / "Skins" / "skins.ini");
    touch(c / "Quvex" / "bmps" / "TI59-6.BMP");
    touch(c / "Work Folder" / "Grün" / "ä.txt");
    fs::create_directories(f.dir / "prefix" / "dosdevices");
    fs::create_directory_symlink("../../drive_c", f.dir / "prefix" / "dosdevices" / "c:");
    fs::create_directory_symlink(f.dir / "gone", f.dir / "prefix" / "dosdevices" / "d:");
    const fs::path cwd = c / "Quvex" / "Skins";
    f.system = std::make_unique<platform::System>(
        platform::DriveTable::fromPrefix(f.dir / "prefix"), cwd, cwd / "quvex-skins");
    require(f.system->currentFolder() == "C:\\Quvex\\Skins", "harness: the fixture's C: drive",
            f.system->currentFolder());
    f.cDrive = f.system->drives().find('C')->root;
    f.cRoot = fs::canonical(c);
    fixture = &f;
    std::atexit(removeFixture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    for (const std::string_view folder : kFolders) checkParse(path, folder);
    checkToHost(path);
    return 0;
}
