// Bitmap files for tests, fuzz seeds and benchmarks, laid out byte by byte
// so a test controls every header field, including the ones a picture
// library would refuse to write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs_test {

using Bytes = std::vector<std::uint8_t>;

struct BmpLayout {
    std::uint32_t headerSize = 40;  // 12 (core), 40, 108 or 124
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: top-down
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;         // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    std::vector<std::uint32_t> palette;    // 0xRRGGBB
    std::vector<std::uint32_t> masks;      // red, green, blue (, alpha)
    Bytes pixels;                          // as stored, rows padded (see bmpRows)
    std::uint32_t xPixelsPerMetre = 2835;  // 72 dpi
};

// The whole file: file header, info header, masks, palette, pixels.
Bytes buildBmp(const BmpLayout& layout);

// Rows of `bits`-bit pixel values value(x, y), in the order stored (the
// first row first), each padded to 4 bytes; a value's low byte first.
template <typename Value>
Bytes bmpRows(int width, int height, int bits, Value value) {
    const auto rowBytes = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
    Bytes out(rowBytes * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out.data() + rowBytes * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = value(x, y);
            const auto bit = static_cast<std::size_t>(x * bits);
            if (bits >= 8) {
                for (int k = 0; k < bits / 8; ++k) {
                    row[bit / 8 + static_cast<std::size_t>(k)] =
                        static_cast<std::uint8_t>(v >> (8 * k));
                }
            } else {
                const auto shift = static_cast<unsigned>(8 - bits - static_cast<int>(bit % 8));
                row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | (v << shift));
            }
        }
    }
    return out;
}

// A 24-bit bottom-up bitmap in one colour (0xRRGGBB).
Bytes bmp24(int width, int height, std::uint32_t rgb);

// A valid 1 x 1 bitmap with `tag` after its pixels (bytes past the pixel
// data are allowed), for tests that tell files apart by their contents: any
// two have the same size and kind, so one replaces another without a word.
std::string taggedBmp(std::string_view tag);

// Little-endian patches of a built file, to damage one field.
void put16(Bytes& b, std::size_t at, std::uint32_t v);
void put32(Bytes& b, std::size_t at, std::uint32_t v);

}  // namespace qs_test
