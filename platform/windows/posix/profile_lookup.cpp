// The profile lookup on a POSIX host: our own parser over the file's bytes.
// Files are read whole, up to kMaxProfileBytes: anything larger (or not a
// regular file, or unreadable) reads as a missing file, so a stray huge
// file can never exhaust memory.
#include "platform/host/hostio.h"
#include "platform/windows/profile.h"

namespace platform {

namespace {

// Whole regular file of at most kMaxProfileBytes, else nothing.
bool readSmallFile(const std::filesystem::path& file, std::string& out) {
    auto opened = host::openForReading(file, host::textOf(file));
    if (!opened) return false;
    const host::FileInfo& info = opened->info;
    const bool ok = info.kind == host::Kind::File && info.size <= kMaxProfileBytes;
    if (ok) {
        out.resize(static_cast<std::size_t>(info.size));
        std::size_t got = 0;
        static_cast<void>(host::readInto(opened->fd, out.data(), out.size(), got));
        out.resize(got);  // shrunk: what is there
    }
    return ok;
}

}  // namespace

std::string profileString(const std::filesystem::path& hostFile, std::string_view section,
                          std::string_view key, std::string_view defaultValue,
                          std::size_t bufferSize) {
    std::string bytes;
    // A file that cannot be read holds no key: the default comes back.
    if (!readSmallFile(hostFile, bytes)) bytes.clear();
    return profileStringFromBytes(bytes, section, key, defaultValue, bufferSize);
}

}  // namespace platform
