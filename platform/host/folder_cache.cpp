/*
 * Lists a host folder once and keeps, under each folded name, the stored spellings in byte order.
 * children() fills the map on the first request for a folder path, with scan() passing each entry
 * to put(). find() only reads that map, so a caller that makes a file must record it with put()
 * for later lookups to see it.
 */
#include "platform/host/folder_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/text/casefold.h"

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
        // Some file systems leave the type out of the listing. The lookup then describes a link
        // itself, not its target, and if it fails the type stays DT_UNKNOWN.
        if (type == DT_UNKNOWN &&
            ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            type = typeOf(st.st_mode);
        }
        FolderCache::put(kids, foldName(name), FolderChild{std::string(name), type});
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
    if (added) scan(folder, it->second);
    return it->second;
}

const FolderChild* FolderCache::find(const Children& kids, const std::string& name,
                                     const std::string& folded) {
    const auto it = kids.find(folded);
    if (it == kids.end() || it->second.empty()) return nullptr;
    for (const FolderChild& child : it->second) {
        if (child.name == name) return &child;
    }
    // With FACE.BMP and Face.bmp stored, asking for face.bmp gives FACE.BMP.
    return &it->second.front();
}

// Kept sorted, so the lowest stands first whatever order the folder lists
// its names in.
void FolderCache::put(Children& kids, const std::string& folded, FolderChild child) {
    std::vector<FolderChild>& alike = kids[folded];
    auto at =
        std::lower_bound(alike.begin(), alike.end(), child.name,
                         [](const FolderChild& c, const std::string& n) { return c.name < n; });
    // An equal name can only stand here, at the first one not below the new name; replacing it
    // keeps the names unique.
    if (at != alike.end() && at->name == child.name) {
        *at = std::move(child);
    } else {
        alike.insert(at, std::move(child));
    }
}

}  // namespace platform
