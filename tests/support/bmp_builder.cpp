/*
 * Builds bitmap files in memory, numbers low byte first. The info header, masks and palette are
 * laid out before the file header, whose pixel offset and file size depend on their length. Layout
 * fields are mostly written as given, so a test can make them contradict each other; finished
 * files can also be patched in place.
 */
#include "tests/support/bmp_builder.h"

#include <stdexcept>

namespace qs_test {

namespace {

// Higher bytes of v are dropped: 0x112233 in 3 bytes gives 33 22 11. At most 4 bytes, the width of
// v.
void append(Bytes& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Bytes infoHeader(const BmpLayout& s) {
    Bytes info;
    const bool core = s.headerSize == 12;
    append(info, s.headerSize, 4);
    append(info, static_cast<std::uint32_t>(s.width), core ? 2 : 4);
    append(info, static_cast<std::uint32_t>(s.height), core ? 2 : 4);
    append(info, 1, 2);  // planes
    append(info, s.bits, 2);
    if (!core) {
        append(info, s.compression, 4);
        append(info, static_cast<std::uint32_t>(s.pixels.size()), 4);
        append(info, s.xPixelsPerMetre, 4);
        append(info, 2835, 4);
        append(info, static_cast<std::uint32_t>(s.palette.size()), 4);
        append(info, 0, 4);
        if (s.headerSize > 40) {
            for (const std::uint32_t m : s.masks) append(info, m, 4);
        }
    }
    // Zeroes the fields not written above, so the block is as long as it declares.
    info.resize(s.headerSize, 0);
    if (s.headerSize >= 108) {  // colour space sRGB, after the four masks
        for (std::size_t i = 0; i < 4; ++i) info[56 + i] = static_cast<std::uint8_t>("BGRs"[i]);
    }
    // The old header keeps its bit-field masks after it.
    if (s.headerSize == 40 && s.compression == 3) {
        for (const std::uint32_t m : s.masks) append(info, m, 4);
    }
    // Low byte first stores 0xRRGGBB as blue, green, red; the longer headers add a zero byte.
    for (const std::uint32_t c : s.palette) append(info, c, core ? 3 : 4);
    return info;
}

}  // namespace

Bytes buildBmp(const BmpLayout& s) {
    // The fields take 12 or 40 bytes, and a smaller size would make the resize cut them.
    if (s.headerSize != 12 && s.headerSize < 40) throw std::invalid_argument("bitmap header size");
    const Bytes info = infoHeader(s);
    Bytes file{'B', 'M'};
    // 14 is the file header's length: a 40-byte header without palette puts the pixels at 54.
    const auto offset = static_cast<std::uint32_t>(14 + info.size());
    append(file, offset + static_cast<std::uint32_t>(s.pixels.size()), 4);
    append(file, 0, 4);
    append(file, offset, 4);
    file.reserve(offset + s.pixels.size());
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), s.pixels.begin(), s.pixels.end());
    return file;
}

Bytes bmp24(int width, int height, std::uint32_t rgb) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a bitmap needs a positive size");
    BmpLayout s;
    s.width = width, s.height = height;
    s.pixels = bmpRows(width, height, 24, [rgb](int, int) { return rgb; });
    return buildBmp(s);
}

std::string taggedBmp(std::string_view tag) {
    const Bytes b = bmp24(1, 1, 0x808080);
    std::string out(b.begin(), b.end());
    // Added after building, so the header's file size does not count the tag.
    out += tag;
    return out;
}

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    // at() throws when the offset lies beyond the file.
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

}  // namespace qs_test
