// The drive table: Windows drive letters mapped onto host folders, read from a
// Wine-style prefix so a simulator installed under Wine keeps its letters.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/result.h"

namespace platform {

struct Drive {
    char letter;                 // upper case 'A'..'Z'
    std::filesystem::path root;  // host folder the drive stands for (as configured)
    std::string name() const;    // "c:" as the drive list shows it
};

class DriveTable {
  public:
    DriveTable() = default;

    // Reads <prefix>/dosdevices/x: entries (links or folders). The host root
    // "/" always gets a drive: Z: unless that is taken, else the last free one.
    static DriveTable fromPrefix(const std::filesystem::path& prefix);
    // WINEPREFIX, else ~/.wine.
    static DriveTable fromEnvironment();
    // Exactly these drives (one per letter, the first kept), as a caller lays
    // them out where no prefix can: on Windows, a test's folders.
    static DriveTable fromDrives(std::vector<Drive> drives);

    const std::vector<Drive>& drives() const { return drives_; }  // by letter
    const Drive* find(char letter) const;                         // any case

    // A drive whose root is missing or unreadable exists but is not ready.
    bool isReady(char letter) const;
    // Root of a ready drive; PathNotFound for an unknown letter,
    // DeviceUnavailable for a drive that is not ready.
    Result<std::filesystem::path> hostRoot(char letter) const;

    // The drive whose root contains the host path (canonical comparison,
    // longest match first) and the path below that root.
    struct Location {
        char letter;
        std::filesystem::path relative;
    };
    std::optional<Location> locate(const std::filesystem::path& hostPath) const;

  private:
    std::vector<Drive> drives_;
};

}  // namespace platform
