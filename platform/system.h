// The Windows machine as the program sees it: drives, current folders, the
// executable's folder and the file operations the program needs, all by
// Windows path. Nothing here changes the process's working folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"
#include "platform/input_file.h"
#include "platform/result.h"
#include "platform/winpath.h"

namespace platform {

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

    // Full Windows path of any path (see parseWinPath), against the current folder.
    Result<WinPath> fullPath(std::string_view path) const;
    // Host path for a Windows path. Existing names are found without regard to
    // case (exact name first, folder scan on a miss); a missing part and all
    // below it are kept as written. Never leaves the drive's root by name:
    // ".." is resolved on the Windows path first. Links inside a drive are
    // followed as the host follows them (as under Wine), even out of it.
    Result<std::filesystem::path> toHost(std::string_view path) const;
    // Windows path for a host path, if it lies on a drive.
    Result<std::string> toWindows(const std::filesystem::path& hostPath) const;

    bool folderExists(std::string_view path) const;
    // Subfolder names of a folder, hidden ones left out, sorted without regard to case.
    Result<std::vector<std::string>> subfolders(std::string_view folder) const;
    // File names matching a wildcard pattern without regard to case, hidden
    // files left out, sorted without regard to case.
    Result<std::vector<std::string>> files(std::string_view folder, std::string_view pattern) const;
    // Opens a file for reading and closes it at once.
    Result<void> probeOpen(std::string_view file) const;
    // Opens a regular file to be read in parts; one larger than maxBytes is
    // refused (IoError).
    Result<InputFile> openInput(std::string_view file, std::size_t maxBytes) const;
    // Reads a whole file; a file larger than maxBytes is refused (IoError).
    Result<std::vector<std::uint8_t>> readFile(std::string_view file, std::size_t maxBytes) const;
    // Copies with replacement: an existing destination whose name differs only
    // by case is replaced under its existing name; a copy onto itself changes
    // nothing. Never leaves a half-written destination behind. The copy takes
    // the source's permission bits; a destination without any write bit is
    // read-only and refused (PermissionDenied), even for root, as Windows
    // refuses a read-only file. A link at the destination is replaced, not
    // written through. Errors name the path as the caller wrote it.
    Result<void> copyFile(std::string_view from, std::string_view to) const;
    // Copies the named files of one folder into another, all or nothing: on
    // any failure the destination is left exactly as it was, and the error
    // names the file that failed. A source folder that is the destination
    // folder copies nothing and succeeds. Each source must be a regular file
    // (a FIFO or device is refused before a byte is read) and only its size
    // when opened is copied; a source folder holding a listed name twice in
    // different cases is refused (BadFileName, naming both); a skin larger
    // than the destination's free space is refused before anything is
    // written (DiskFull). One apply at a time per destination folder: a
    // second waits kApplyLockWait, then fails (FileInUse). A journal in the
    // folder lets recoverApply() finish the job of one that was killed.
    Result<void> copyFilesAllOrNothing(std::string_view fromFolder,
                                       const std::vector<std::string>& names,
                                       std::string_view toFolder) const;
    // Brings a folder that an apply was killed in back to exactly the old
    // skin or exactly the new one, removing the apply's own hidden files; a
    // stranger's files are never touched. Does nothing while a live apply
    // holds the folder, or when there is nothing to do.
    Result<void> recoverApply(std::string_view folder) const;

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
