/*
 * Opens libarchive at run time and fills one static table with the addresses of its functions.
 * libArchive() runs load() once and hands every caller the same outcome, either a pointer to that
 * table or the error. The table is given out only when every function was found, so callers need
 * not test its members for null.
 */
#include "platform/archive/libarchive_loader.h"

#include <string>

#include "platform/host/host.h"

namespace platform {
namespace {

// The library the build found (its soname), set by CMake.
constexpr const char* kLibrary = QS_LIBARCHIVE_SONAME;

// The reason follows a colon when there is one; with an empty why the message ends after what.
Error cannotLoad(const char* what, const std::string& why) {
    return Error{ErrorKind::IoError, kLibrary,
                 std::string(what) + (why.empty() ? std::string() : ": " + why)};
}

// F comes from the table's member, and the cast checks nothing, so the name must belong to that
// very member.
template <typename F>
bool bindSymbol(void* library, const char* name, F& function, std::string& why) {
    function = reinterpret_cast<F>(host::symbolOf(library, name, why));
    return function != nullptr;
}

Result<const LibArchive*> load() {
    std::string why;
    void* library = host::openLibrary(kLibrary, why);
    if (library == nullptr)
        return cannotLoad(
            QT_TRANSLATE_NOOP("platform::Reason", "the archive library cannot be loaded"), why);
    static LibArchive api{};
    const auto bind = [&](const char* name, auto& function) {
        return bindSymbol(library, name, function, why);
    };
    // The chain stops at the first function not found, so why still speaks of that one.
    const bool bound = bind("archive_read_new", api.read_new) &&
                       bind("archive_read_free", api.read_free) &&
                       bind("archive_read_support_format_zip", api.read_support_format_zip) &&
                       bind("archive_read_open_fd", api.read_open_fd) &&
                       bind("archive_read_next_header", api.read_next_header) &&
                       bind("archive_read_data_block", api.read_data_block) &&
                       bind("archive_error_string", api.error_string) &&
                       bind("archive_entry_pathname", api.entry_pathname) &&
                       bind("archive_entry_filetype", api.entry_filetype) &&
                       bind("archive_entry_hardlink", api.entry_hardlink) &&
                       bind("archive_entry_is_encrypted", api.entry_is_encrypted) &&
                       bind("archive_entry_size", api.entry_size) &&
                       bind("archive_entry_size_is_set", api.entry_size_is_set) &&
                       bind("archive_entry_mtime_is_set", api.entry_mtime_is_set) &&
                       bind("archive_entry_mtime", api.entry_mtime) &&
                       bind("archive_entry_mtime_nsec", api.entry_mtime_nsec);
    if (!bound)
        return cannotLoad(
            QT_TRANSLATE_NOOP("platform::Reason", "the archive library lacks a function"), why);
    return &api;
}

}  // namespace

Result<const LibArchive*> libArchive() {
    // A failure is kept as well: later calls return the same error without trying again.
    static const Result<const LibArchive*> loaded = load();
    return loaded;
}

}  // namespace platform
