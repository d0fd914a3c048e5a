#include "controls/bitmap_decode.h"

#include <QByteArray>
#include <QImageReader>
#include <mutex>

#include "platform/bmp.h"

namespace controls {
namespace {

// Qt's own ceiling on one decoded image, in MB: comfortably above the largest
// picture inspectBmp lets through (16 M pixels at 4 bytes), far below
// anything that could hurt the machine.
constexpr int kAllocationLimitMb = 128;

void capQtAllocations() {
    static std::once_flag once;
    std::call_once(once, [] {
        const int current = QImageReader::allocationLimit();
        if (current == 0 || current > kAllocationLimitMb) {
            QImageReader::setAllocationLimit(kAllocationLimitMb);
        }
    });
}

platform::Error cannotDecode(const char* why) {
    return {platform::ErrorKind::IoError, {}, why};
}

}  // namespace

platform::Result<QImage> decodeBitmap(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxBitmapFileBytes) return cannotDecode("the picture file is too large");
    auto info = platform::inspectBmp(bytes);
    if (!info) return info.error();
    capQtAllocations();

    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QImage picture;
    if (!picture.loadFromData(data, "BMP")) return cannotDecode("the bitmap could not be decoded");
    if (picture.width() != info->width || picture.height() != info->height) {
        return cannotDecode("the bitmap decoded to another size than its header gives");
    }
    return picture;
}

}  // namespace controls
