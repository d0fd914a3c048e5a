// The running process on a POSIX host.
#include <dlfcn.h>
#include <unistd.h>

#include "platform/host/host.h"

namespace platform::host {

namespace {

std::string lastLoadError() {
    const char* why = ::dlerror();
    return why != nullptr ? why : "";
}

}  // namespace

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
