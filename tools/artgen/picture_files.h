// Writing pictures to disk in the exact formats the simulator and the program
// expect, independent of what Qt's writers choose by default.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "status.h"

namespace artgen {

// Uncompressed 24-bit Windows bitmap, bottom-up rows, 96 dots per inch.
Status writeBmp24(const QImage& image, const QString& path);

// Raw pixels as the program reads them without a decoder: width and height
// as 32-bit little-endian numbers, then the rows top to bottom, each pixel a
// 32-bit little-endian premultiplied ARGB value.
Status writeArgb(const QImage& image, const QString& path);

// A Windows icon file holding each image, in the order given, as a 32-bit
// uncompressed bitmap with straight (not premultiplied) alpha; the
// executable's icon resource is made from it.
Status writeIco(const std::vector<QImage>& images, const QString& path);

}  // namespace artgen
