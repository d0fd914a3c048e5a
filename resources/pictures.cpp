/*
 * Turns the raw pixel resources compiled into the program into Qt images and icons. Each icon
 * passes through iconImage, which checks the header against the byte count before it reads a
 * pixel. A resource that fails gives a null image, and the icon simply lacks that picture.
 */
#include "resources/pictures.h"

#include <QByteArray>
#include <QPixmap>
#include <QResource>
#include <cstdint>

#include "platform/bitmap/bmp.h"

namespace resources {
namespace {

// Largest icon side we accept; ours are at most 32.
constexpr std::uint32_t kMaxIconSide = 256;

std::uint32_t u32(const QByteArray& bytes, qsizetype at) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    return platform::readU32le({b, static_cast<std::size_t>(bytes.size())},
                               static_cast<std::size_t>(at));
}

QIcon iconOf(const char* path) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(iconImage(path)));
    return icon;
}

}  // namespace

QImage iconImage(const char* path) {
    const QByteArray bytes = QResource(QString::fromLatin1(path)).uncompressedData();
    if (bytes.size() < 8) return {};
    const std::uint32_t width = u32(bytes, 0), height = u32(bytes, 4);
    // The size must match exactly: a 16 x 16 icon is 8 + 16 * 16 * 4 = 1032 bytes. This is what
    // keeps every read in the loop below inside the data.
    if (width == 0 || height == 0 || width > kMaxIconSide || height > kMaxIconSide ||
        bytes.size() != 8 + qsizetype{width} * height * 4) {
        return {};
    }
    QImage image(static_cast<int>(width), static_cast<int>(height),
                 QImage::Format_ARGB32_Premultiplied);
    qsizetype at = 8;
    for (int y = 0; y < image.height(); ++y) {
        // Premultiplied ARGB32 holds one 32-bit value per pixel, so the decoded number is stored
        // without conversion.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, at += 4) row[x] = u32(bytes, at);
    }
    return image;
}

QIcon programIcon() {
    QIcon icon;
    for (const char* path : {kProgramIcon16, kProgramIcon24, kProgramIcon32}) {
        icon.addPixmap(QPixmap::fromImage(iconImage(path)));
    }
    return icon;
}

QIcon folderIcon(bool open) {
    return iconOf(open ? kFolderOpen : kFolderClosed);
}

QIcon driveIcon(bool ready) {
    return iconOf(ready ? kDriveReady : kDriveNotReady);
}

}  // namespace resources
