#include "platform/windows/system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/host/hostio.h"
#include "platform/text/casefold.h"

namespace platform {

namespace fs = std::filesystem;
using hostio::Fd;

namespace {

std::string rootName(char letter) {
    return {letter, ':', '\\'};
}

// Windows name of a host path, or "" when no drive holds it.
std::string windowsName(const DriveTable& drives, const fs::path& host) {
    const auto at = drives.locate(host);
    if (!at) return {};
    std::string out = rootName(at->letter);
    bool first = true;
    for (const auto& part : at->relative) {
        if (part.empty() || part == ".") continue;
        if (!first) out += '\\';
        out += part.string();
        first = false;
    }
    return out;
}

// Lists a folder's visible entries for which keep(dirfd, entry) holds,
// sorted without regard to case.
template <typename Keep>
Result<std::vector<std::string>> listFolder(const fs::path& host, const std::string& win,
                                            Keep keep) {
    DIR* d = ::opendir(host.c_str());
    if (d == nullptr) return hostio::folderError(errno, win);
    std::vector<std::pair<std::string, std::string>> found;  // folded, name
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;  // hidden, and "." / ".."
        if (keep(::dirfd(d), *e)) found.emplace_back(foldName(e->d_name), e->d_name);
    }
    ::closedir(d);
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& f : found) names.push_back(std::move(f.second));
    return names;
}

// The entry's type with links followed.
mode_t typeOf(int dirfd, const dirent& e) {
    if (e.d_type == DT_REG) return S_IFREG;
    if (e.d_type == DT_DIR) return S_IFDIR;
    if (e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return 0;
    struct stat st;
    if (::fstatat(dirfd, e.d_name, &st, 0) != 0) return 0;
    return st.st_mode & S_IFMT;
}

// A folder is refused as Windows refuses it.
Result<hostio::ReadOnlyFile> openFile(const fs::path& host, const std::string& win) {
    auto f = hostio::openForReading(host, win);
    if (f && S_ISDIR(f->st.st_mode))
        return Error{ErrorKind::PermissionDenied, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "it is a folder")};
    return f;
}

// A file last changed this long before it is opened has settled: any later
// write gets a later time stamp, even where stamps count whole seconds or,
// as on FAT, two.
constexpr std::int64_t kSettledSeconds = 3;

FileStamp stampOf(const struct stat& st) {
    FileStamp s;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.modifiedSec = st.st_mtim.tv_sec;
    s.modifiedNsec = st.st_mtim.tv_nsec;
    s.changedSec = st.st_ctim.tv_sec;
    s.changedNsec = st.st_ctim.tv_nsec;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    s.settled = st.st_ctim.tv_sec + kSettledSeconds < now.tv_sec;
    return s;
}

}  // namespace

System::System(DriveTable drives, fs::path hostCwd, fs::path exePath)
    : drives_(std::move(drives)), hostCwd_(std::move(hostCwd)), exePath_(std::move(exePath)) {
    cwdFolder_ = windowsName(drives_, hostCwd_);
    if (cwdFolder_.empty()) {
        // Only when every letter is taken and none holds "/".
        cwdDrive_ = drives_.drives().empty() ? 'C' : drives_.drives().front().letter;
        cwdFolder_ = rootName(cwdDrive_);
    }
    cwdDrive_ = cwdFolder_[0];
    exeFolder_ = windowsName(drives_, exePath_.parent_path());
    if (exeFolder_.empty()) exeFolder_ = cwdFolder_;
}

System System::fromProcess() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) cwd = "/";
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = cwd / "quvex-skins";
    return System(DriveTable::fromEnvironment(), cwd, exe);
}

char System::currentDrive() const {
    return cwdDrive_;
}
std::string System::currentFolder() const {
    return cwdFolder_;
}
std::string System::programDir() const {
    return exeFolder_;
}

std::string System::windowsPath(const fs::path& host) const {
    return windowsName(drives_, host);
}

std::string System::driveCurrentFolder(char letter) const {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return up == cwdDrive_ ? cwdFolder_ : rootName(up);
}

Result<WinPath> System::fullPath(std::string_view path) const {
    return parseWinPath(path, cwdFolder_);
}

Result<ResolvedPath> System::resolve(std::string_view path) const {
    auto full = fullPath(path);
    if (!full) return full.error();
    auto root = drives_.hostRoot(full->drive);
    if (!root) return Error{root.error().kind, full->str(), root.error().reason};
    // ".." was resolved on the Windows path and no name holds a separator,
    // so every name below stays inside the root.
    fs::path host = *root;
    bool exists = true;
    for (const std::string& name : full->names) {
        if (exists) {
            auto entry = hostio::findEntry(host, name);
            exists = entry.has_value();
            host /= exists ? *entry : name;
        } else {
            host /= name;  // below a missing name nothing can be found
        }
    }
    return ResolvedPath{std::move(*full), std::move(host)};
}

Result<fs::path> System::toHost(std::string_view path) const {
    auto resolved = resolve(path);
    if (!resolved) return resolved.error();
    return std::move(resolved->host);
}

bool System::folderExists(std::string_view path) const {
    auto at = resolve(path);
    return at && folderExists(*at);
}

bool System::folderExists(const ResolvedPath& path) const {
    struct stat st;
    return ::stat(path.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<std::vector<std::string>> System::subfolders(std::string_view folder) const {
    auto at = resolve(folder);
    if (!at) return at.error();
    return subfolders(*at);
}

Result<std::vector<std::string>> System::subfolders(const ResolvedPath& folder) const {
    return listFolder(folder.host, folder.str(),
                      [](int dirfd, const dirent& e) { return typeOf(dirfd, e) == S_IFDIR; });
}

Result<std::vector<std::string>> System::files(std::string_view folder,
                                               std::string_view pattern) const {
    auto at = resolve(folder);
    if (!at) return at.error();
    return files(*at, pattern);
}

Result<std::vector<std::string>> System::files(const ResolvedPath& folder,
                                               std::string_view pattern) const {
    return listFolder(folder.host, folder.str(), [pattern](int dirfd, const dirent& e) {
        return matchesPattern(e.d_name, pattern) && typeOf(dirfd, e) == S_IFREG;
    });
}

Result<void> System::probeOpen(std::string_view file) const {
    auto at = resolve(file);
    if (!at) return at.error();
    auto opened = openFile(at->host, at->str());
    if (!opened) return opened.error();
    return {};
}

Result<InputFile> System::openInput(std::string_view file, std::size_t maxBytes) const {
    auto at = resolve(file);
    if (!at) return at.error();
    std::string win = at->str();
    auto opened = openFile(at->host, win);
    if (!opened) return opened.error();
    const struct stat& st = opened->st;
    if (!S_ISREG(st.st_mode))
        return Error{ErrorKind::IoError, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "it is not a regular file")};
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return Error{ErrorKind::IoError, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "the file is larger than allowed")};
    }
    return InputFile(std::move(opened->fd), stampOf(st), std::move(win));
}

Result<std::vector<std::uint8_t>> System::readFile(std::string_view file,
                                                   std::size_t maxBytes) const {
    auto at = resolve(file);
    if (!at) return at.error();
    const std::string win = at->str();
    auto opened = openFile(at->host, win);
    if (!opened) return opened.error();
    const Fd& fd = opened->fd;
    const struct stat& st = opened->st;
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return Error{ErrorKind::IoError, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "the file is larger than allowed")};
    }
    std::vector<std::uint8_t> bytes;
    const int err =
        hostio::readRest(fd.get(), bytes, static_cast<std::size_t>(st.st_size), maxBytes);
    if (err != 0) return errorFromErrno(err, win);
    if (bytes.size() > maxBytes) {
        return Error{ErrorKind::IoError, win,
                     QT_TRANSLATE_NOOP("platform::Reason", "the file is larger than allowed")};
    }
    return bytes;
}

}  // namespace platform
