/*
 * Draws a synthetic key panel and packs it as a 24-bit BMP. makeBitmap derives the picture's
 * dimensions from the wanted byte count, then has pixel colour each point from its position, the
 * seed and a shared random state. That state advances only in the gaps between keys, so the same
 * size and seed reproduce the same picture only while the pixels are visited in the same order.
 */
#include "bench/bitmaps.h"

#include <algorithm>

#include "tests/support/bmp_builder.h"

namespace bench {
namespace {

// Xorshift generator; s must not be 0, since a zero state yields zeros forever.
struct Rng {
    std::uint32_t s;
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
};

std::uint8_t clampByte(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

constexpr int kCellW = 40, kCellH = 28, kInset = 4;

// Colour of one pixel: a face gradient with dithering, keys of flat colours
// with a darker rim, and a lettering-like pattern in each key's middle.
void pixel(int x, int y, std::uint32_t seed, Rng& rng, std::uint8_t* bgr) {
    const int cx = x % kCellW, cy = y % kCellH;
    // With seed 12, pixel (85, 30) lies in column 2, row 1, so key is 14 + 3 + 1 = 18.
    const int key = (x / kCellW) * 7 + (y / kCellH) * 3 + static_cast<int>(seed % 11);
    const bool inKey = cx >= kInset && cx < kCellW - kInset && cy >= kInset && cy < kCellH - kInset;
    int c[3];
    if (!inKey) {
        const int shade = 40 + y / 4 % 60;
        c[0] = shade + static_cast<int>(seed % 50);
        c[1] = shade;
        c[2] = shade + 10;
        // About a quarter of the gap pixels shift by -2 to 2, equally in each channel, and only
        // those draw a second number.
        if ((rng.next() & 3) == 0) {
            const int d = static_cast<int>(rng.next() % 5) - 2;
            for (int& v : c) v += d;
        }
    } else {
        const bool rim =
            cx == kInset || cx == kCellW - kInset - 1 || cy == kInset || cy == kCellH - kInset - 1;
        // The top three bits of the hash range from 0 to 7, so about three in eight pixels of the
        // middle area are lettering, without touching rng.
        const bool letter =
            cx > 12 && cx < 28 && cy > 9 && cy < 19 &&
            ((static_cast<unsigned>(cx * 5 + cy * 3 + key) * 2654435761u) >> 29) < 3;
        c[0] = 60 + key * 37 % 160;
        c[1] = 50 + key * 53 % 170;
        c[2] = 40 + key * 71 % 180;
        if (rim) {
            for (int& v : c) v -= 35;
        } else if (letter) {
            for (int& v : c) v = 235 - v / 8;
        }
    }
    for (int i = 0; i < 3; ++i) bgr[i] = clampByte(c[i]);
}

}  // namespace

std::vector<std::uint8_t> makeBitmap(std::size_t bytes, std::uint32_t seed) {
    constexpr std::size_t kHeader = 54;
    const int width = bytes >= 512 * 3 * 64 ? 512 : bytes >= 64 * 3 * 16 ? 64 : 8;
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    // For 1 << 20 bytes the width is 512 and a row 1536 bytes, giving 682 rows; for 2000 bytes it
    // is 8 wide, 24 bytes a row and 81 rows.
    const int height = std::max(8, static_cast<int>((bytes > kHeader ? bytes - kHeader : 0) / row));

    qs_test::BmpLayout layout;
    layout.width = width;
    layout.height = height;
    Rng rng{seed * 2654435761u + 1};
    // Row by row, as the pictures always were: the dithering draws on one
    // sequence of random numbers.
    layout.pixels = qs_test::bmpRows(width, height, 24, [&](int x, int y) {
        std::uint8_t bgr[3];
        pixel(x, y, seed, rng, bgr);
        return std::uint32_t{bgr[0]} | std::uint32_t{bgr[1]} << 8 | std::uint32_t{bgr[2]} << 16;
    });
    return qs_test::buildBmp(layout);
}

}  // namespace bench
