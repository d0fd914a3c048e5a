// Checks that bytes are a Windows bitmap we are willing to decode, before any
// decoder sees them: a picture file comes from any folder the user browses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/result.h"

namespace platform {

// What a decoder needs of the headers, read once, here.
struct BmpInfo {
    int width = 0;
    int height = 0;  // positive; bottom-up or top-down alike
    int bitsPerPixel = 0;
    bool topDown = false;
    std::uint32_t headerSize = 0;   // 12 for the old header, 40 for a plain info header, ...
    std::uint32_t compression = 0;  // 0: none (always 0 for the old header)
    std::uint64_t pixelOffset = 0;
    int dotsPerMeterX = 0, dotsPerMeterY = 0;  // 0 for the old header

    // Pixels are indices into a colour table (1, 4 and 8 bits).
    bool paletted() const { return bitsPerPixel <= 8; }
    // Run-length compressed (RLE8, RLE4): only walking the runs proves the
    // pixel data whole; for the others the file's size does.
    bool compressed() const { return compression == 1 || compression == 2; }
};

// A little-endian 32-bit field of a file's bytes (the caller checks the size).
inline std::uint32_t readU32le(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// Largest picture we decode, in pixels; a face is 406 x 776.
inline constexpr std::int64_t kMaxBmpPixels = 16 * 1024 * 1024;

// Validates the file and info headers against the data actually present:
// "BM" magic, known header size, sane dimensions, supported depth and
// compression, pixel data inside the file. Errors are IoError values whose
// reason says what is wrong.
Result<BmpInfo> inspectBmp(std::span<const std::uint8_t> bytes);
// The same from the start of a file of fileSize bytes; the headers must lie
// in `head` (kBmpHeadBytes hold the largest).
Result<BmpInfo> inspectBmp(std::span<const std::uint8_t> head, std::uint64_t fileSize);

// The whole check of a whole file: inspectBmp, and for compressed pixel data
// the runs walked to their end (see bmp_runs.h).
Result<BmpInfo> checkBmp(std::span<const std::uint8_t> bytes);

// Enough of a file's start for every header inspectBmp knows.
inline constexpr std::size_t kBmpHeadBytes = 14 + 124;

}  // namespace platform
