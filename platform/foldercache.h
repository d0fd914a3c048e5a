// What each folder under an extraction target holds, keyed by the Windows
// form of the name, so names are matched without regard to case after one
// scan per folder instead of one per entry.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

struct FolderChild {
    std::string name;    // as spelled on disk
    unsigned char type;  // DT_DIR, DT_REG, DT_LNK, ... (DT_UNKNOWN when unknown)
};

class FolderCache {
  public:
    using Children = std::unordered_map<std::string, FolderChild>;  // folded name -> child

    // The children of a host folder, read from disk on first use. A folder
    // that cannot be read has none; creating in it reports why.
    Children& children(const std::string& folder);
    // A folder just made: known to be empty, never scanned.
    void addEmpty(const std::string& folder) { folders_.try_emplace(folder); }

    // The child that name stands for on Windows, or null. When two host
    // names differ only by case, the one spelled like name is taken.
    static FolderChild* find(Children& kids, const std::string& folder, const std::string& name,
                             const std::string& folded);

  private:
    std::unordered_map<std::string, Children> folders_;
};

// folder + "/" + name.
std::string joinHostPath(const std::string& folder, std::string_view name);

}  // namespace platform
