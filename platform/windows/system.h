// The Windows machine as the program sees it: drives, current folders, the
// executable's folder and the file operations the program needs, all by
// Windows path. Nothing here changes the process's working folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/windows/drives.h"
#include "platform/windows/input_file.h"
#include "platform/windows/winpath.h"

namespace platform {

// A Windows path resolved on the host.
struct ResolvedPath {
    WinPath win;
    std::filesystem::path host;
    std::string str() const { return win.str(); }
};

// A folder's entries from one listing: what the lists show, and the names a
// sweep of our own leftovers looks at.
struct FolderListing {
    WinPath folder;                       // full
    std::vector<std::string> subfolders;  // visible, sorted without regard to case
    std::vector<std::string> files;       // visible, sorted without regard to case
    std::vector<std::string> hidden;      // every hidden entry, in the folder's order
};

class System {
  public:
    // hostCwd and exePath are host paths; both are mapped onto the drives.
    System(DriveTable drives, std::filesystem::path hostCwd, std::filesystem::path exePath);
    // The running process: drive table from the environment, getcwd(),
    // /proc/self/exe with links resolved.
    static System fromProcess();

    const DriveTable& drives() const { return drives_; }

    char currentDrive() const;          // drive of the working folder
    std::string currentFolder() const;  // "C:\work", "C:\" at a root
    // The working folder when it lies on that drive, else the drive's root.
    std::string driveCurrentFolder(char letter) const;
    std::string programDir() const;  // folder of the executable
    // The Windows name of a host path (a file the user dropped or picked),
    // "" when no drive holds it.
    std::string windowsPath(const std::filesystem::path& host) const;

    // Full Windows path of any path (see parseWinPath), against the current
    // folder. Text only: no file is looked at.
    Result<WinPath> fullPath(std::string_view path) const;
    // A path's full Windows name and the host path it names, worked out
    // together, once. Existing names are found without regard to case
    // (exact name first, folder scan on a miss); a missing part and all below
    // it are kept as written. Never leaves the drive's root by name: ".." is
    // resolved on the Windows path first. Links inside a drive are followed as
    // the host follows them (as under Wine), even out of it.
    Result<ResolvedPath> resolve(std::string_view path) const;
    // The host path alone.
    Result<std::filesystem::path> toHost(std::string_view path) const;

    // Each of these takes a path as text or one already resolved.
    bool folderExists(std::string_view path) const;
    bool folderExists(const ResolvedPath& path) const;
    // Subfolder names of a folder, hidden ones left out, sorted without regard to case.
    Result<std::vector<std::string>> subfolders(std::string_view folder) const;
    Result<std::vector<std::string>> subfolders(const ResolvedPath& folder) const;
    // Everything at once, links followed, for one listing where several
    // would be made.
    Result<FolderListing> list(const ResolvedPath& folder) const;
    // File names matching a wildcard pattern without regard to case, hidden
    // files left out, sorted without regard to case.
    Result<std::vector<std::string>> files(std::string_view folder, std::string_view pattern) const;
    Result<std::vector<std::string>> files(const ResolvedPath& folder,
                                           std::string_view pattern) const;
    // Opens a file for reading and closes it at once.
    Result<void> probeOpen(std::string_view file) const;
    // Opens a regular file to be read in parts; one larger than maxBytes is
    // refused (IoError).
    Result<InputFile> openInput(std::string_view file, std::size_t maxBytes) const;
    // The same for a file of a folder resolved once, by a name its listing
    // gave: many files of one folder cost no walk from the drive's root
    // each. A name stored in another case is found as resolve() finds it.
    Result<InputFile> openInput(const ResolvedPath& folder, std::string_view name,
                                std::size_t maxBytes) const;
    // Reads a whole file; a file larger than maxBytes is refused (IoError).
    Result<std::vector<std::uint8_t>> readFile(std::string_view file, std::size_t maxBytes) const;

    // The program files inside `folder` that programs running now were
    // started from, as full Windows paths, this program's own file left out:
    // the simulator, while a skin is applied. Empty when none runs or the
    // system does not say.
    std::vector<std::string> programsRunningIn(std::string_view folder) const;

  private:
    DriveTable drives_;
    std::filesystem::path hostCwd_;
    std::filesystem::path exePath_;
    // Worked out once: nothing in the program changes them.
    char cwdDrive_ = 'C';
    std::string cwdFolder_;
    std::string exeFolder_;
};

}  // namespace platform
