// libarchive, loaded on first use instead of with the program: most runs
// never unpack, and the library with its own dependencies would cost every
// start-up its loading time and a megabyte of memory.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include "platform/base/result.h"

namespace platform {

// The functions the extractor calls, typed from libarchive's own header.
struct LibArchive {
    decltype(&::archive_read_new) read_new;
    decltype(&::archive_read_free) read_free;
    decltype(&::archive_read_support_format_zip) read_support_format_zip;
    decltype(&::archive_read_open_fd) read_open_fd;
    decltype(&::archive_read_next_header) read_next_header;
    decltype(&::archive_read_data_block) read_data_block;
    decltype(&::archive_error_string) error_string;
    decltype(&::archive_entry_pathname) entry_pathname;
    decltype(&::archive_entry_filetype) entry_filetype;
    decltype(&::archive_entry_hardlink) entry_hardlink;
    decltype(&::archive_entry_is_encrypted) entry_is_encrypted;
    decltype(&::archive_entry_size) entry_size;
    decltype(&::archive_entry_size_is_set) entry_size_is_set;
    decltype(&::archive_entry_mtime_is_set) entry_mtime_is_set;
    decltype(&::archive_entry_mtime) entry_mtime;
    decltype(&::archive_entry_mtime_nsec) entry_mtime_nsec;
};

// The library, loaded by the first call; an IoError naming it when it is
// missing or lacks a function. Safe from any thread.
Result<const LibArchive*> libArchive();

}  // namespace platform
