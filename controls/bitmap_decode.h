// Decoding of a Windows bitmap file's bytes into a picture. The bytes come
// from any folder the user browses, so they are checked before Qt sees them:
// another format under a .bmp name, a truncated file or absurd dimensions are
// errors, never a crash or a huge allocation.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/result.h"

namespace controls {

// Largest file we read as a picture.
inline constexpr std::size_t kMaxBitmapFileBytes = 64u * 1024u * 1024u;

// IoError (with an empty path) when the bytes are not a bitmap we decode.
platform::Result<QImage> decodeBitmap(std::span<const std::uint8_t> bytes);

// The size of a plain 24- or 32-bit bitmap that passes inspection, which
// decodeBitmap copies without Qt and which then cannot fail; nothing for any
// other bytes.
std::optional<QSize> plainBitmapSize(std::span<const std::uint8_t> bytes);

// The same for a file Qt opens by name: a compiled-in picture (":/...").
platform::Result<QImage> decodeBitmapFile(const QString& path);

}  // namespace controls
