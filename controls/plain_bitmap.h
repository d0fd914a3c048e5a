// Plain 24- and 32-bit bitmaps (an info header, no compression) are read
// without Qt: its reader costs a plugin scan and a format lookup on first
// use, and needs the whole file and the whole picture in memory, where a
// preview only needs the picture at the size of its box.
#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/bitmap/bmp.h"

namespace controls {

struct PlainBitmap {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bytesPerPixel = 3;
    std::size_t stride = 0;  // bytes per row in the file, padding included
    std::uint64_t pixelOffset = 0;
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
};

// The layout of a bitmap that passed inspectBmp, when it is a plain one.
std::optional<PlainBitmap> plainLayout(const platform::BmpInfo& info);

// Gives the rows in file order; nullptr when a row cannot be had.
class RowSource {
  public:
    virtual ~RowSource() = default;
    virtual const std::uint8_t* next() = 0;
};

// The picture at `size`: copied at its own size, or shrunk by averaging the
// pixels that fall on each target pixel when `size` is smaller both ways.
// Null when a row is missing or the size is neither.
QImage decodePlain(const PlainBitmap& bitmap, QSize size, RowSource& rows);

}  // namespace controls
