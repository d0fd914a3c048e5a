#include "controls/bitmap_decode.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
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

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// Plain 24- and 32-bit pictures (nearly every face) are copied straight into
// the image: Qt's reader costs a plugin scan and a format lookup on first use,
// which at start-up is most of the picture's cost. Anything else goes to Qt.
// The bytes have passed inspectBmp, so the rows lie inside them.
bool isPlainTrueColour(std::span<const std::uint8_t> bytes, const platform::BmpInfo& info) {
    constexpr std::uint32_t kInfoHeader = 40, kRgb = 0;
    return u32(bytes, 14) == kInfoHeader && u32(bytes, 30) == kRgb &&
           (info.bitsPerPixel == 24 || info.bitsPerPixel == 32);
}

// One row of blue, green, red(, unused) bytes; the step is a constant so the
// loop compiles to straight copies.
template <std::size_t Step>
void copyRow(const std::uint8_t* in, QRgb* out, int width) {
    for (int x = 0; x < width; ++x, in += Step) {
        out[x] = 0xFF000000u | (QRgb{in[2]} << 16) | (QRgb{in[1]} << 8) | QRgb{in[0]};
    }
}

QImage copyTrueColour(std::span<const std::uint8_t> bytes, const platform::BmpInfo& info) {
    QImage image(info.width, info.height, QImage::Format_RGB32);
    if (image.isNull()) return image;
    const bool topDown = static_cast<std::int32_t>(u32(bytes, 22)) < 0;
    const bool wide = info.bitsPerPixel == 32;
    const std::size_t stride =
        (static_cast<std::size_t>(info.width) * (wide ? 4 : 3) + 3) & ~std::size_t{3};
    const std::uint8_t* pixels = bytes.data() + u32(bytes, 10);
    for (int y = 0; y < info.height; ++y) {
        const int fileRow = topDown ? y : info.height - 1 - y;
        const std::uint8_t* in = pixels + static_cast<std::size_t>(fileRow) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (wide) {
            copyRow<4>(in, out, info.width);
        } else {
            copyRow<3>(in, out, info.width);
        }
    }
    // As Qt's reader does: the header's resolution goes with the picture.
    image.setDotsPerMeterX(static_cast<int>(u32(bytes, 38)));
    image.setDotsPerMeterY(static_cast<int>(u32(bytes, 42)));
    return image;
}

QImage readWithQt(std::span<const std::uint8_t> bytes) {
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "BMP");
    // The format is known: asking every image plugin whether it reads it
    // would load them all.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

platform::Result<QImage> decodeBitmap(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxBitmapFileBytes) return cannotDecode("the picture file is too large");
    auto info = platform::inspectBmp(bytes);
    if (!info) return info.error();
    capQtAllocations();

    const QImage picture =
        isPlainTrueColour(bytes, *info) ? copyTrueColour(bytes, *info) : readWithQt(bytes);
    if (picture.isNull()) return cannotDecode("the bitmap could not be decoded");
    if (picture.width() != info->width || picture.height() != info->height) {
        return cannotDecode("the bitmap decoded to another size than its header gives");
    }
    return picture;
}

std::optional<QSize> plainBitmapSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxBitmapFileBytes) return std::nullopt;
    auto info = platform::inspectBmp(bytes);
    if (!info || !isPlainTrueColour(bytes, *info)) return std::nullopt;
    return QSize(info->width, info->height);
}

platform::Result<QImage> decodeBitmapFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return cannotDecode("the picture cannot be read");
    if (file.size() > static_cast<qint64>(kMaxBitmapFileBytes)) {
        return cannotDecode("the picture file is too large");
    }
    const QByteArray bytes = file.readAll();
    return decodeBitmap({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size())});
}

}  // namespace controls
