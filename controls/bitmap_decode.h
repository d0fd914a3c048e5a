// Decoding of a Windows bitmap file's bytes into a picture. The bytes come
// from any folder the user browses, so they are checked before Qt sees them:
// another format under a .bmp name, a truncated file or absurd dimensions are
// errors, never a crash or a huge allocation.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>

#include "platform/result.h"

namespace controls {

// Largest file we read as a picture.
inline constexpr std::size_t kMaxBitmapFileBytes = 64u * 1024u * 1024u;

// IoError (with an empty path) when the bytes are not a bitmap we decode.
platform::Result<QImage> decodeBitmap(std::span<const std::uint8_t> bytes);

}  // namespace controls
