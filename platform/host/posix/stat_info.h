// struct stat in the program's terms, for the POSIX side of host/ only.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/host.h"

namespace platform::host::posix {

inline Kind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return Kind::File;
    if (S_ISDIR(mode)) return Kind::Folder;
    if (S_ISLNK(mode)) return Kind::Link;
    return Kind::Other;
}

inline FileInfo infoOf(const struct stat& st) {
    FileInfo i;
    i.kind = kindOf(st.st_mode);
    i.id = FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    i.size = static_cast<std::uint64_t>(st.st_size);
    i.permissions = static_cast<std::uint32_t>(st.st_mode & 07777);
    // Whoever asks, root included: as its Windows attribute would say.
    i.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    i.mine = st.st_uid == ::geteuid();
    i.modified = Time{st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    i.changed = Time{st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    return i;
}

}  // namespace platform::host::posix
