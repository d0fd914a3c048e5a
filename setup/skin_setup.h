// Where the simulator keeps its files, and the skin pack on first use.
#pragma once

#include <string>

#include "platform/system.h"
#include "setup/skin_window.h"

namespace setup {

class SkinSetup {
  public:
    SkinSetup(const platform::System& system, SkinWindow& window)
        : system_(system), window_(window) {}

    // The skins folder after start-up; the chosen skin folder once applied.
    std::string SkinsDir;
    // The simulator's bitmap folder; empty when it cannot be worked out.
    std::string BmpDir;

    // Works out BmpDir and SkinsDir from the executable's folder and
    // skins.ini beside it, positions the lists and shows the current face.
    void ReadSkinSettings();
    // Unpacks skins.zip from the current folder into SkinsDir unless the
    // marker folder SkinsDir\quvex exists.
    void UnpackSkinPack();

  private:
    const platform::System& system_;
    SkinWindow& window_;
};

}  // namespace setup
