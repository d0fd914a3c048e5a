/*
 * Turns images into the bytes of three file layouts: 24-bit BMP, a raw ARGB form with its size in
 * front, and ICO. Each public writer first converts its input to the pixel format its layout
 * needs, builds the whole file in memory through the little-endian put helpers, and hands it to
 * one shared routine that saves it. Nothing touches the disk until encoding is complete, and a
 * failure to save comes back as a Status with Qt's error text.
 */
#include "picture_files.h"

#include <QSaveFile>
#include <cstdint>
#include <vector>

namespace artgen {
namespace {

// Low byte first whatever the host's order: 0x1234 becomes 34 12.
void put16(std::vector<char>& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::vector<char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

std::vector<char> encodeBmp24(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());
    // BMP rows are padded to a multiple of 4 bytes. At 13 pixels, 39 bytes round up to 40; at 20
    // pixels, 60 stays 60.
    const std::uint32_t stride = (width * 3 + 3) & ~3U;
    const std::uint32_t pixelBytes = stride * height;
    constexpr std::uint32_t kHeaders = 14 + 40;
    constexpr std::uint32_t kDotsPerMetre = 3780;  // 96 dpi
    std::vector<char> out;
    out.reserve(kHeaders + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, kHeaders + pixelBytes);
    put32(out, 0);
    // Offset of the pixel data: 54, directly after the two headers, as there is no palette.
    put32(out, kHeaders);
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // BI_RGB
    put32(out, pixelBytes);
    put32(out, kDotsPerMetre);
    put32(out, kDotsPerMetre);
    put32(out, 0);
    put32(out, 0);
    // A positive height in the header means the bottom row comes first.
    for (int y = image.height() - 1; y >= 0; --y) {
        const uchar* row = image.constScanLine(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            // RGB888 keeps red first while BMP wants blue first, so the three bytes are written in
            // reverse.
            out.push_back(static_cast<char>(row[x * 3 + 2]));
            out.push_back(static_cast<char>(row[x * 3 + 1]));
            out.push_back(static_cast<char>(row[x * 3]));
        }
        out.insert(out.end(), stride - width * 3, '\0');
    }
    return out;
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed or short write
// leaves any earlier file at the path as it was.
Status writeBytes(const std::vector<char>& bytes, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Status::failure(file.errorString().toStdString());
    }
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        return Status::failure(file.errorString().toStdString());
    }
    return Status::success();
}

}  // namespace

Status writeBmp24(const QImage& image, const QString& path) {
    return writeBytes(encodeBmp24(image), path);
}

Status writeArgb(const QImage& source, const QString& path) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<char> out;
    out.reserve(8 + static_cast<std::size_t>(image.width() * image.height()) * 4);
    put32(out, static_cast<std::uint32_t>(image.width()));
    put32(out, static_cast<std::uint32_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Rows are taken top-down and without padding. A pixel 0xAARRGGBB goes out as the bytes BB
        // GG RR AA.
        for (int x = 0; x < image.width(); ++x) put32(out, row[x]);
    }
    return writeBytes(out, path);
}

// Encodes one icon image as a DIB without the BMP file header. The image must be square, since the
// width serves as the height in the header and in the sizes. Alpha is kept straight here, unlike
// in writeArgb.
std::vector<char> encodeIcoImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const auto side = static_cast<std::uint32_t>(image.width());
    // The mask is unused with 32-bit colour, but a reader expects its rows.
    const std::uint32_t maskStride = ((side + 31) / 32) * 4;
    std::vector<char> out;
    put32(out, 40);
    put32(out, side);
    put32(out, side * 2);  // colour rows and mask rows
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, side * side * 4 + maskStride * side);
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (std::uint32_t x = 0; x < side; ++x) put32(out, row[x]);
    }
    // Mask rows are padded to 4 bytes, so side 24 adds 4 * 24 = 96 zero bytes. Zero bits mask
    // nothing out and leave transparency to the alpha channel.
    out.insert(out.end(), maskStride * side, '\0');
    return out;
}

Status writeIco(const std::vector<QImage>& images, const QString& path) {
    std::vector<char> out;
    put16(out, 0);
    put16(out, 1);  // icon, not cursor
    put16(out, static_cast<std::uint16_t>(images.size()));
    std::vector<std::vector<char>> encoded;
    // Encoded ahead of the directory, because each directory entry states its image's byte count
    // and offset.
    for (const QImage& image : images) encoded.push_back(encodeIcoImage(image));
    // Image data starts after the 6-byte header and the 16-byte entries. With sides 32, 24 and 16
    // the first offset is 54; the first image takes 40 + 4096 + 128 = 4264 bytes, so the second
    // starts at 4318.
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The size field is one byte; a side of 256 wraps to 0, which is how the format spells
        // 256.
        out.push_back(static_cast<char>(images[i].width()));
        out.push_back(static_cast<char>(images[i].height()));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(encoded[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(encoded[i].size());
    }
    // Must follow the directory's order, or the offsets would point at the wrong images.
    for (const auto& bytes : encoded) out.insert(out.end(), bytes.begin(), bytes.end());
    return writeBytes(out, path);
}

}  // namespace artgen
