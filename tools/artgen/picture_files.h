// Writing pictures to disk in the exact formats the simulator and the program
// expect, independent of what Qt's writers choose by default.
#pragma once

#include <QImage>
#include <QString>

#include "status.h"

namespace artgen {

// Uncompressed 24-bit Windows bitmap, bottom-up rows, 96 dots per inch.
Status writeBmp24(const QImage& image, const QString& path);

// PNG with 8-bit RGB channels and no alpha.
Status writePngRgb(const QImage& image, const QString& path);

// PNG with 8-bit RGB and alpha channels.
Status writePngRgba(const QImage& image, const QString& path);

}  // namespace artgen
