// Run-length compressed pixel data (RLE8, RLE4) walked to its end mark, so a
// file whose header is fine but whose runs are cut short or leave the picture
// is found before it replaces a good one.
#pragma once

#include <cstdint>
#include <span>

#include "platform/base/result.h"
#include "platform/bitmap/bmp.h"

namespace platform {

// Walks `data` (the file's bytes from the pixel offset on) of a bitmap whose
// headers passed inspectBmp with RLE8 or RLE4 compression. Fails with a
// reason when a run or a move passes the right edge or the last row, or the
// data ends before its end mark while rows remain.
Result<void> walkRuns(const BmpInfo& info, std::span<const std::uint8_t> data);

}  // namespace platform
