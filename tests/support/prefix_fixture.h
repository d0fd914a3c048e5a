// A throw-away machine for tests: a temp folder holding drive_c (C:, ready),
// drive_d (D:, ready) and no gone (E:, not ready), plus helpers to fill the
// drives and look at them afterwards. On Linux it is a Wine-style prefix,
//   prefix/dosdevices/c: -> drive_c   (and d: -> drive_d, e: -> gone),
// read as the program reads one (which gives the host's root Z:); on
// Windows the drive table points at the folders themselves, and Z: at the
// system drive's root. It lies in a TempFolder: removed when the test passed,
// kept when it failed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/drives.h"
#include "platform/windows/system.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_folder.h"

namespace qs_test {

namespace fs = std::filesystem;

// Path relative to the snapshot's root ("a/b.bmp", "a/" for a folder) ->
// contents ("" for a folder; a link shows as "-> target").
using Snapshot = std::map<std::string, std::string>;

class TempPrefix {
  public:
    TempPrefix();
    TempPrefix(const TempPrefix&) = delete;
    TempPrefix& operator=(const TempPrefix&) = delete;

    const fs::path& dir() const { return folder_.path(); }  // the temp folder itself
    fs::path prefix() const { return dir() / "prefix"; }    // Linux: the Wine-style prefix
    // Host folder of a fixture drive ('c', 'd', 'e' or one added), any case.
    fs::path root(char letter) const;
    // Adds drive `letter` as a link to `target` (made absolute; need not exist).
    void addDrive(char letter, const fs::path& target);

    platform::DriveTable drives() const;
    // A System on this prefix; hostCwd and exePath default to C:'s root and
    // C:\app\quvex-skins.
    platform::System system(const fs::path& hostCwd = {}, const fs::path& exePath = {}) const;

    // Helpers on host paths; folders above are created as needed.
    static fs::path makeFolder(const fs::path& p);
    static fs::path writeFile(const fs::path& p, std::string_view bytes);
    static fs::path writeFile(const fs::path& p, const Bytes& bytes);
    // A 24-bit BMP of width x height pixels in one colour (0xRRGGBB).
    // Hides a file or folder as the system does: on Linux its leading dot
    // already has (as under Wine), on Windows the hidden attribute.
    static void hide(const fs::path& p);
    static fs::path writeBmp(const fs::path& p, int width, int height, std::uint32_t rgb);
    static Bytes bmpBytes(int width, int height, std::uint32_t rgb);
    static std::string readFile(const fs::path& p);
    // Every entry below `root`, hidden ones included.
    static Snapshot snapshot(const fs::path& root);

  private:
    TempFolder folder_{"qs-prefix"};
    std::map<char, fs::path> roots_;  // by lower-case letter
};

}  // namespace qs_test
