// The one case-insensitive name lookup of the platform: what each folder
// holds, keyed by the Windows form of the name, so names are matched without
// regard to case after one scan per folder instead of one per name.
//
// The rule, everywhere (paths, copying, unpacking): the name exactly as
// written when the folder lists it; else, of the listed names that fold to
// it, the lowest in byte order ("FACE.BMP" before "Face.bmp"), so one Windows
// name always resolves to the same file. The listing decides, not an lstat:
// a file system that ignores case answers an lstat for any spelling.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/host/host.h"

namespace platform::host {

struct FolderChild {
    std::string name;  // as spelled on disk
    host::Kind type;   // of the name itself: a link is a Link
};

class FolderCache {
  public:
    // Folded name -> every stored name that folds to it, lowest first.
    using Children = std::unordered_map<std::string, std::vector<FolderChild>>;

    // The children of a host folder, read from disk on first use. A folder
    // that cannot be read has none; creating in it reports why.
    Children& children(const std::string& folder);
    // A folder just made: known to be empty, never scanned.
    void addEmpty(const std::string& folder) { folders_.try_emplace(folder); }

    // The child that name stands for on Windows, or null, by the rule above.
    static const FolderChild* find(const Children& kids, const std::string& name,
                                   const std::string& folded);
    // Records a child just made under its name, in place of one so named.
    static void put(Children& kids, const std::string& folded, FolderChild child);

  private:
    std::unordered_map<std::string, Children> folders_;
};

// folder + "/" + name.
std::string joinHostPath(const std::string& folder, std::string_view name);

}  // namespace platform::host
