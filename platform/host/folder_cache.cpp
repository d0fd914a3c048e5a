#include "platform/host/folder_cache.h"

#include <algorithm>

#include "platform/text/casefold.h"

namespace platform::host {

namespace {

void scan(const std::string& folder, FolderCache::Children& kids) {
    std::vector<host::Entry> entries;
    // A folder that cannot be read has none; creating in it reports why.
    static_cast<void>(host::listFolder(host::pathOf(folder), host::Kinds::Kept, entries));
    for (host::Entry& e : entries) {
        const std::string folded = foldName(e.name);
        FolderCache::put(kids, folded, FolderChild{std::move(e.name), e.kind});
    }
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

}  // namespace platform::host
