#include "bench/bitmaps.h"

#include <algorithm>

namespace bench {
namespace {

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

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
    const int key = (x / kCellW) * 7 + (y / kCellH) * 3 + static_cast<int>(seed % 11);
    const bool inKey = cx >= kInset && cx < kCellW - kInset && cy >= kInset && cy < kCellH - kInset;
    int c[3];
    if (!inKey) {
        const int shade = 40 + y / 4 % 60;
        c[0] = shade + static_cast<int>(seed % 50);
        c[1] = shade;
        c[2] = shade + 10;
        if ((rng.next() & 3) == 0) {
            const int d = static_cast<int>(rng.next() % 5) - 2;
            for (int& v : c) v += d;
        }
    } else {
        const bool rim =
            cx == kInset || cx == kCellW - kInset - 1 || cy == kInset || cy == kCellH - kInset - 1;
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
    const int height = std::max(8, static_cast<int>((bytes > kHeader ? bytes - kHeader : 0) / row));
    const std::size_t image = row * static_cast<std::size_t>(height);

    std::vector<std::uint8_t> b(kHeader + image, 0);
    b[0] = 'B', b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, kHeader);
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(width));
    put32(b, 22, static_cast<std::uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, 24);
    put32(b, 34, static_cast<std::uint32_t>(image));
    put32(b, 38, 2835);
    put32(b, 42, 2835);

    Rng rng{seed * 2654435761u + 1};
    for (int y = 0; y < height; ++y) {
        std::uint8_t* line = b.data() + kHeader + row * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) pixel(x, y, seed, rng, line + 3 * x);
    }
    return b;
}

}  // namespace bench
