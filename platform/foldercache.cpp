/*
 * Lists a host folder once and answers later lookups from that listing, which holds one child per
 * folded name. children() scans on the first request for a folder path and returns the stored map.
 * find() then works on that map and turns to the disk only when the spelling asked for differs
 * from the one kept.
 */
#include "platform/foldercache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/casefold.h"

namespace platform {

namespace {

unsigned char typeOf(mode_t mode) {
    if (S_ISDIR(mode)) return DT_DIR;
    if (S_ISLNK(mode)) return DT_LNK;
    return S_ISREG(mode) ? DT_REG : DT_UNKNOWN;
}

void scan(const std::string& folder, FolderCache::Children& kids) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        unsigned char type = e->d_type;
        struct stat st {};
        if (type == DT_UNKNOWN &&
            ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            type = typeOf(st.st_mode);
        }
        // Two host names may fold alike: the lowest in byte order stands for
        // both, whatever order the folder lists them in.
        auto [it, fresh] = kids.try_emplace(foldName(name), FolderChild{std::string(name), type});
        if (!fresh && name < it->second.name) it->second = FolderChild{std::string(name), type};
    }
    ::closedir(dir);
}

}  // namespace

std::string joinHostPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

FolderCache::Children& FolderCache::children(const std::string& folder) {
    auto [it, added] = folders_.try_emplace(folder);
    // Only a new key is scanned, so a folder entered by addEmpty, or one that could not be opened,
    // is not read again.
    if (added) scan(folder, it->second);
    return it->second;
}

FolderChild* FolderCache::find(Children& kids, const std::string& folder, const std::string& name,
                               const std::string& folded) {
    const auto it = kids.find(folded);
    if (it == kids.end()) return nullptr;
    struct stat st {};
    // The map holds one spelling per folded name, so another spelling has to be looked for on
    // disk: with FACE.BMP kept, asking for Face.bmp costs one lstat.
    if (it->second.name != name && ::lstat(joinHostPath(folder, name).c_str(), &st) == 0) {
        it->second = FolderChild{name, typeOf(st.st_mode)};
    }
    return &it->second;
}

}  // namespace platform
