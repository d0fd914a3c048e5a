// The running process on a POSIX host.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/host/host.h"

namespace platform::host {

namespace {

// Looks at running processes through /proc and loads shared libraries with dlopen. The walk over
// /proc takes the arguments and working folder of each other process; one whose arguments can't be
// read is left out, and one whose folder can't be read is kept with an empty folder. Library calls
// return null on failure and fetch the reason at once, because dlerror reports only the latest
// error and clears it when read.
std::string lastLoadError() {
    const char* why = ::dlerror();
    return why != nullptr ? why : "";
}

// A program's arguments, NUL-separated; Wine pads them with more NULs.
// Read far enough for any program's own name and its first arguments.
std::vector<std::string> argumentsOf(const std::string& dir) {
    std::vector<std::string> args;
    const Fd f(::open((dir + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC));
    if (!f.valid()) return args;
    // A longer command line is cut here, so its last argument may be incomplete.
    std::string line(16 * 1024, '\0');
    std::size_t got = 0;
    if (readInto(f, line.data(), line.size(), got) != 0) return args;
    line.resize(got);
    for (std::size_t at = 0; at < line.size();) {
        // Without a closing NUL, find gives npos and min turns that into the end of the line. For
        // "a", two NULs and "b", the empty stretch at 2 is skipped and the result is "a" and "b".
        const std::size_t end = std::min(line.find('\0', at), line.size());
        if (end > at) args.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return args;
}

std::filesystem::path folderOf(const std::string& dir) {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::read_symlink(dir + "/cwd", ec);
    return ec ? std::filesystem::path() : cwd;
}

}  // namespace

Status otherPrograms(std::vector<Program>& out) {
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) return errno;
    const std::uint64_t me = processId();
    while (const dirent* e = ::readdir(proc.get())) {
        char* end = nullptr;
        const unsigned long long id = std::strtoull(e->d_name, &end, 10);
        // Only names made wholly of digits are processes: "self" stops strtoull at its first
        // character and fails the first test.
        if (end == e->d_name || *end != '\0' || id == me) continue;
        const std::string dir = std::string("/proc/") + e->d_name;
        Program p{id, argumentsOf(dir), {}};
        // Kernel threads have no command line.
        if (p.names.empty()) continue;
        p.folder = folderOf(dir);
        out.push_back(std::move(p));
    }
    return 0;
}

std::uint64_t processId() {
    return static_cast<std::uint64_t>(::getpid());
}

std::optional<std::size_t> longestUserPath() {
    return std::nullopt;  // PATH_MAX is far beyond any folder a user picks
}

std::filesystem::path executablePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

void* openLibrary(const char* name, std::string& why) {
    // RTLD_NOW makes a library with unresolved functions fail here, not at the first call to one.
    // RTLD_LOCAL keeps its symbols from resolving those of libraries loaded later.
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) why = lastLoadError();
    return library;
}

void* symbolOf(void* library, const char* name, std::string& why) {
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr) why = lastLoadError();
    return symbol;
}

}  // namespace platform::host
