#include "platform/archive/libarchive_loader.h"

#include <dlfcn.h>

#include <string>

namespace platform {
namespace {

// The library the build found (its soname), set by CMake.
constexpr const char* kLibrary = QS_LIBARCHIVE_SONAME;

Error cannotLoad(const char* what) {
    const char* why = ::dlerror();
    return Error{ErrorKind::IoError, kLibrary,
                 std::string(what) + (why != nullptr ? std::string(": ") + why : std::string())};
}

template <typename F>
bool bind(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

Result<const LibArchive*> load() {
    // Never closed: the functions stay in use until the program ends.
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return cannotLoad(
            QT_TRANSLATE_NOOP("platform::Reason", "the archive library cannot be loaded"));
    static LibArchive api{};
    const bool bound =
        bind(library, "archive_read_new", api.read_new) &&
        bind(library, "archive_read_free", api.read_free) &&
        bind(library, "archive_read_support_format_zip", api.read_support_format_zip) &&
        bind(library, "archive_read_open_fd", api.read_open_fd) &&
        bind(library, "archive_read_next_header", api.read_next_header) &&
        bind(library, "archive_read_data_block", api.read_data_block) &&
        bind(library, "archive_error_string", api.error_string) &&
        bind(library, "archive_entry_pathname", api.entry_pathname) &&
        bind(library, "archive_entry_filetype", api.entry_filetype) &&
        bind(library, "archive_entry_hardlink", api.entry_hardlink) &&
        bind(library, "archive_entry_is_encrypted", api.entry_is_encrypted) &&
        bind(library, "archive_entry_size", api.entry_size) &&
        bind(library, "archive_entry_size_is_set", api.entry_size_is_set) &&
        bind(library, "archive_entry_mtime_is_set", api.entry_mtime_is_set) &&
        bind(library, "archive_entry_mtime", api.entry_mtime) &&
        bind(library, "archive_entry_mtime_nsec", api.entry_mtime_nsec);
    if (!bound)
        return cannotLoad(
            QT_TRANSLATE_NOOP("platform::Reason", "the archive library lacks a function"));
    return &api;
}

}  // namespace

Result<const LibArchive*> libArchive() {
    static const Result<const LibArchive*> loaded = load();
    return loaded;
}

}  // namespace platform
