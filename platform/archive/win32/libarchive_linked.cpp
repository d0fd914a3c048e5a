// libarchive on Windows: linked into the one static program, so there is
// nothing to load. A descriptor of ours holds a Windows handle, not a C
// runtime descriptor, so the archive reads it through callbacks.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/archive/libarchive_loader.h"
#include "platform/base/win32/companions.h"

namespace platform {
namespace {

struct HandleSource {
    HANDLE handle;
    std::vector<char> block;
};

la_ssize_t readBlock(struct archive* a, void* data, const void** buffer) {
    auto* source = static_cast<HandleSource*>(data);
    DWORD got = 0;
    if (!::ReadFile(source->handle, source->block.data(), static_cast<DWORD>(source->block.size()),
                    &got, nullptr)) {
        archive_set_error(a, EIO, "read error %lu", ::GetLastError());
        return -1;
    }
    *buffer = source->block.data();
    return got;
}

la_int64_t seekTo(struct archive*, void* data, la_int64_t offset, int whence) {
    auto* source = static_cast<HandleSource*>(data);
    const DWORD method = whence == SEEK_SET   ? FILE_BEGIN
                         : whence == SEEK_CUR ? FILE_CURRENT
                                              : FILE_END;
    LARGE_INTEGER by, at;
    by.QuadPart = offset;
    if (!::SetFilePointerEx(source->handle, by, &at, method)) return ARCHIVE_FATAL;
    return at.QuadPart;
}

la_int64_t skipBy(struct archive* a, void* data, la_int64_t request) {
    const la_int64_t before = seekTo(a, data, 0, SEEK_CUR);
    if (before < 0 || seekTo(a, data, request, SEEK_CUR) < 0) return 0;
    return request;
}

int closeSource(struct archive*, void* data) {
    delete static_cast<HandleSource*>(data);  // the handle stays the caller's
    return ARCHIVE_OK;
}

// Names as UTF-8 from libarchive's wide form, which it decodes from the
// UTF-8 flag or the OEM code page, as Windows zip tools do; libarchive's
// narrow form would be the ANSI code page, which may not hold them.
const char* pathnameUtf8(archive_entry* e) {
    thread_local std::string name;
    const wchar_t* wide = archive_entry_pathname_w(e);
    if (wide == nullptr) return archive_entry_pathname(e);
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return nullptr;
    name.assign(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, name.data(), size, nullptr, nullptr);
    name.pop_back();
    return name.c_str();
}

int openHandle(struct archive* a, int fd, size_t blockSize) {
    auto* source = new HandleSource{win32::handleOf(fd), std::vector<char>(blockSize)};
    archive_read_set_callback_data(a, source);
    archive_read_set_read_callback(a, readBlock);
    archive_read_set_seek_callback(a, seekTo);
    archive_read_set_skip_callback(a, skipBy);
    archive_read_set_close_callback(a, closeSource);
    return archive_read_open1(a);
}

const LibArchive kLinked{
    archive_read_new,
    archive_read_free,
    archive_read_support_format_zip,
    openHandle,
    archive_read_next_header,
    archive_read_data_block,
    archive_error_string,
    pathnameUtf8,
    archive_entry_filetype,
    archive_entry_hardlink,
    archive_entry_is_encrypted,
    archive_entry_size,
    archive_entry_size_is_set,
    archive_entry_mtime_is_set,
    archive_entry_mtime,
    archive_entry_mtime_nsec,
};

}  // namespace

Result<const LibArchive*> libArchive() {
    return &kLinked;
}

}  // namespace platform
