// The skin pack unpacked on libarchive, standing in for the zip component
// the program used on Windows.
#pragma once

#include <string>

#include "platform/archive/unzip.h"
#include "platform/base/progress.h"
#include "platform/base/result.h"
#include "platform/windows/system.h"

namespace platform {

// The pack (Windows path, relative to the current folder), the folder it is
// unpacked into and the folder of it that says it was.
struct PackInputs {
    std::string archive;
    std::string destination;
    std::string marker;
};

class ZipExtractor {
  public:
    explicit ZipExtractor(const System& system) : system_(system) {}

    // Unpacks a pack whole or not at all: into a hidden folder inside the
    // destination, everything made durable, then each top-level entry moved
    // into place, the marker last, so that a kill, a cancel or a power cut at
    // any moment leaves no whole marker folder and the next run unpacks the
    // whole pack again (once the start has removed what the earlier one
    // left). An entry the destination holds already, in any case, stays as
    // it is; entries are taken as unzip() takes them. `progress` counts files
    // and the archive's bytes read; a cancel stops the unpacking before
    // anything is moved (Cancelled).
    Result<ExtractReport> run(const PackInputs& inputs, Progress& progress) const;
    // Whether `marker` stands whole in the destination: run() finished.
    bool unpackedWhole(const std::string& destination, const std::string& marker) const;

  private:
    const System& system_;
};

}  // namespace platform
