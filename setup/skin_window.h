// What the skin setup needs of the window, and nothing more, so it can be
// driven by a fake in tests.
#pragma once

#include <string>

#include "platform/result.h"

namespace setup {

class SkinWindow {
  public:
    virtual ~SkinWindow() = default;
    // Drive1.Drive = letter; runs the drive list's change handler nested.
    virtual platform::Result<void> selectDrive(char letter) = 0;
    // Dir1.Path = path; runs the directory list's change handler nested.
    virtual platform::Result<void> setDirPath(const std::string& path) = 0;
    // Image1.Picture = the bitmap at path; on failure the picture stays.
    virtual platform::Result<void> loadPreview(const std::string& path) = 0;
    // Dir2.Path = path: succeeds exactly when the folder exists.
    virtual platform::Result<void> probeFolder(const std::string& path) = 0;
    // Dir1 re-reads its subfolders, without a change event.
    virtual void refreshDirList() = 0;
};

}  // namespace setup
