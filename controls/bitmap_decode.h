// Decoding of Windows bitmaps into pictures. The files come from any folder
// the user browses, so they are checked before Qt sees them: another format
// under a .bmp name, a truncated file or absurd dimensions are errors, never
// a crash or a huge allocation.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <span>

#include "platform/base/result.h"
#include "platform/windows/input_file.h"

namespace controls {

// Largest file we read as a picture.
inline constexpr std::size_t kMaxBitmapFileBytes = 64u * 1024u * 1024u;

// A picture decoded at a chosen size, and the size it has in its file.
struct DecodedBitmap {
    QImage image;
    QSize fullSize;
};

// IoError (with an empty path) when the bytes are not a bitmap we decode.
// An empty `size` means the picture's own size; any other size is the
// picture scaled to it, smoothly.
platform::Result<QImage> decodeBitmap(std::span<const std::uint8_t> bytes, QSize size = {});

// The same from an open file. A plain 24- or 32-bit bitmap (nearly every
// face) is read in strips and shrunk as it is read, so neither the file nor
// the full-size picture is ever held; errors name the file.
platform::Result<DecodedBitmap> decodeBitmap(const platform::InputFile& file, QSize size = {});

// A picture at another size: shrunk by averaging the pixels that fall on
// each target pixel, enlarged smoothly; the picture itself when `size` is
// empty or its own.
QImage fitPicture(QImage picture, QSize size);

// The same for a file Qt opens by name: a compiled-in picture (":/...").
platform::Result<QImage> decodeBitmapFile(const QString& path);

}  // namespace controls
