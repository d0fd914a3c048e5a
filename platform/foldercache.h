// The one case-insensitive name lookup of the platform: what each folder
// holds, keyed by the Windows form of the name, so names are matched without
// regard to case after one scan per folder instead of one per name.
//
// The rule, everywhere (paths, copying, unpacking): the name exactly as
// written when the host has it; else, of the host names that fold to it, the
// lowest in byte order ("FACE.BMP" before "Face.bmp"), so one Windows name
// always resolves to the same file.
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

    // The child that name stands for on Windows, or null, by the rule above.
    static FolderChild* find(Children& kids, const std::string& folder, const std::string& name,
                             const std::string& folded);

  private:
    std::unordered_map<std::string, Children> folders_;
};

// folder + "/" + name.
std::string joinHostPath(const std::string& folder, std::string_view name);

}  // namespace platform
