/*
 * Sets up drives in a temp folder and hands them to the platform code. addDrive() records a
 * drive's host folder in roots_ and, off Windows, also links it under dosdevices; root() answers
 * from the map, while drives() uses the map on Windows and the links elsewhere. system() joins
 * that table with a working folder and a program path. The static file helpers touch no drive
 * state and report failure by throwing through fail().
 */
#include "tests/support/prefix_fixture.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace qs_test {

namespace {

void fail(const std::string& what) {
    throw std::runtime_error("TempPrefix: " + what);
}

std::string linkName(char letter) {
    // tolower is undefined for negative values other than EOF, hence the cast. 'C' and 'c' both
    // give "c:", whose first character is the key in roots_.
    return {static_cast<char>(std::tolower(static_cast<unsigned char>(letter))), ':'};
}

}  // namespace

TempPrefix::TempPrefix() {
#ifndef _WIN32
    // Must come first: addDrive() puts its links in this folder and does not create it.
    makeFolder(prefix() / "dosdevices");
#endif
    addDrive('c', dir() / "drive_c");
    addDrive('d', dir() / "drive_d");
    // This target is never created here, so the link dangles and the drive is not ready.
    addDrive('e', dir() / "gone");
    makeFolder(dir() / "drive_c");
    makeFolder(dir() / "drive_d");
}

fs::path TempPrefix::root(char letter) const {
    const auto at = roots_.find(linkName(letter)[0]);
    // fail() throws, so the end iterator is not dereferenced below.
    if (at == roots_.end()) fail("no drive " + linkName(letter));
    return at->second;
}

void TempPrefix::addDrive(char letter, const fs::path& target) {
    const std::string name = linkName(letter);
    roots_[name[0]] = fs::absolute(target);
#ifndef _WIN32
    const fs::path link = prefix() / "dosdevices" / name;
    std::error_code ec;
    // Lets a letter be added again with a new target. Only the link is removed, not what it points
    // to, and a missing one is no error; `ec` then holds the outcome of create_symlink.
    fs::remove(link, ec);
    fs::create_symlink(fs::absolute(target), link, ec);
    if (ec) fail("cannot link drive " + name + ": " + ec.message());
#endif
}

platform::DriveTable TempPrefix::drives() const {
#ifdef _WIN32
    std::vector<platform::Drive> list;
    for (const auto& [letter, root] : roots_) list.push_back(platform::Drive{letter, root});
    // As Wine gives the host's root a drive, Z: is the root of the system's.
    list.push_back(platform::Drive{'Z', dir().root_path()});
    return platform::DriveTable::fromDrives(std::move(list));
#else
    return platform::DriveTable::fromPrefix(prefix());
#endif
}

platform::System TempPrefix::system(const fs::path& hostCwd, const fs::path& exePath) const {
    const fs::path cwd = hostCwd.empty() ? root('c') : hostCwd;
    const fs::path exe = exePath.empty() ? root('c') / "app" / "quvex-skins" : exePath;
    return platform::System(drives(), cwd, exe);
}

fs::path TempPrefix::makeFolder(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) fail("cannot make " + p.string() + ": " + ec.message());
    return p;
}

fs::path TempPrefix::writeFile(const fs::path& p, std::string_view bytes) {
    // A bare file name has no parent, and makeFolder would be given an empty path.
    if (p.has_parent_path()) makeFolder(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out errors that buffered output would otherwise hold back
    // until the stream closes.
    if (!out.flush()) fail("cannot write " + p.string());
    return p;
}

fs::path TempPrefix::writeFile(const fs::path& p, const Bytes& bytes) {
    return writeFile(p,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TempPrefix::hide(const fs::path& p) {
#ifdef _WIN32
    const DWORD was = ::GetFileAttributesW(p.c_str());
    if (was == INVALID_FILE_ATTRIBUTES ||
        !::SetFileAttributesW(p.c_str(), was | FILE_ATTRIBUTE_HIDDEN))
        fail("cannot hide " + p.string());
#else
    // Nothing is changed here; the name itself must already hide the file.
    if (!p.filename().string().starts_with('.'))
        fail("a hidden name starts with a dot: " + p.string());
#endif
}

Bytes TempPrefix::bmpBytes(int width, int height, std::uint32_t rgb) {
    if (width <= 0 || height <= 0) fail("a bitmap needs a positive size");
    return bmp24(width, height, rgb);
}

fs::path TempPrefix::writeBmp(const fs::path& p, int width, int height, std::uint32_t rgb) {
    return writeFile(p, bmpBytes(width, height, rgb));
}

std::string TempPrefix::readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) fail("cannot read " + p.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Snapshot TempPrefix::snapshot(const fs::path& root) {
    Snapshot out;
    std::error_code ec;
    // On an error the iterator becomes the end iterator, so the loop just stops; the check after
    // it tells a failure from a finished walk. Links to folders are not entered.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).generic_string();
        // Tested first because is_directory() and is_regular_file() follow links and would report
        // the target's kind.
        if (it->is_symlink()) {
            out[rel] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            out[rel + "/"] = "";
        } else if (!it->is_regular_file()) {
            out[rel] = "(not a file)";  // a FIFO or device is never opened
        } else {
            out[rel] = readFile(it->path());
        }
    }
    if (ec) fail("cannot list " + root.string() + ": " + ec.message());
    return out;
}

}  // namespace qs_test
