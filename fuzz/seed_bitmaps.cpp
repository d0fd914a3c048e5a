// Bitmap seeds, laid out byte by byte: every depth and compression the
// preview accepts, the old and the newest header, and one cut short.
#include "fuzz/seeds.h"

namespace seeds {

namespace {

struct Layout {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: top-down
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    std::vector<std::uint32_t> masks;    // red, green, blue (, alpha)
    Bytes pixels;
};

void put(Bytes& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Bytes build(const Layout& s) {
    Bytes info;
    const bool core = s.headerSize == 12;
    put(info, s.headerSize, 4);
    if (core) {
        put(info, static_cast<std::uint32_t>(s.width), 2);
        put(info, static_cast<std::uint32_t>(s.height), 2);
        put(info, 1, 2);
        put(info, s.bits, 2);
    } else {
        put(info, static_cast<std::uint32_t>(s.width), 4);
        put(info, static_cast<std::uint32_t>(s.height), 4);
        put(info, 1, 2);
        put(info, s.bits, 2);
        put(info, s.compression, 4);
        put(info, static_cast<std::uint32_t>(s.pixels.size()), 4);
        put(info, 2835, 4);  // 72 dpi
        put(info, 2835, 4);
        put(info, static_cast<std::uint32_t>(s.palette.size()), 4);
        put(info, 0, 4);
        if (s.headerSize > 40) {
            for (const std::uint32_t m : s.masks) put(info, m, 4);
        }
    }
    info.resize(s.headerSize, 0);
    if (s.headerSize >= 108) {  // colour space sRGB, after the four masks
        for (std::size_t i = 0; i < 4; ++i) info[56 + i] = static_cast<std::uint8_t>("BGRs"[i]);
    }
    if (s.headerSize == 40 && s.compression == 3) {
        for (const std::uint32_t m : s.masks) put(info, m, 4);
    }
    for (const std::uint32_t c : s.palette) put(info, c, core ? 3 : 4);

    Bytes file{'B', 'M'};
    const auto offset = static_cast<std::uint32_t>(14 + info.size());
    put(file, offset + static_cast<std::uint32_t>(s.pixels.size()), 4);
    put(file, 0, 4);
    put(file, offset, 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), s.pixels.begin(), s.pixels.end());
    return file;
}

// Rows of packed pixel values, each padded to 4 bytes.
template <typename Value>
Bytes rows(int width, int height, int bits, Value value) {
    Bytes out;
    const auto rowBytes = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
    for (int y = 0; y < height; ++y) {
        Bytes row(rowBytes, 0);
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
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::uint32_t checker(int x, int y) {
    return static_cast<std::uint32_t>((x + y) % 2);
}
std::uint32_t ramp(int x, int y) {
    return static_cast<std::uint32_t>((x * 3 + y) % 4);
}
std::uint32_t colour(int x, int y) {
    return 0x102030u * static_cast<std::uint32_t>(x + 1) +
           0x0F0000u * static_cast<std::uint32_t>(y);
}

}  // namespace

Bytes bmp24(int width, int height, std::uint32_t rgb) {
    Layout s;
    s.width = width, s.height = height;
    s.pixels = rows(width, height, 24, [rgb](int, int) { return rgb; });
    return build(s);
}

void writeBitmaps(const std::filesystem::path& dir) {
    writeFile(dir / "rgb24-5x3.bmp", bmp24(5, 3, 0x3366CC));

    Layout pal8{40, 4, 4, 8, 0, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, {}, rows(4, 4, 8, ramp)};
    writeFile(dir / "pal8-4x4.bmp", build(pal8));

    // Run, end of line; absolute run, run, end of line; delta; run; end of bitmap.
    const Bytes rle8Data{8, 1, 0, 0, 0, 4, 0, 1, 2, 1, 4, 2, 0, 0, 0, 2, 3, 1, 2, 1, 0, 1};
    Layout rle8{40, 8, 4, 8, 1, {0x000000, 0xFFFFFF, 0x808080}, {}, rle8Data};
    writeFile(dir / "rle8-8x4.bmp", build(rle8));

    const Bytes rle4Data{6, 0x12, 0, 0, 0, 6, 0x12, 0x34, 0x56, 0, 0, 1};
    Layout rle4{40, 6, 2, 4, 2, std::vector<std::uint32_t>(16, 0x445566), {}, rle4Data};
    writeFile(dir / "rle4-6x2.bmp", build(rle4));

    Layout mono{40, 9, 2, 1, 0, {0x000000, 0xFFFFFF}, {}, rows(9, 2, 1, checker)};
    writeFile(dir / "mono-9x2.bmp", build(mono));

    Layout pal4{40, 3, 3, 4, 0, std::vector<std::uint32_t>(16, 0xABCDEF), {}, rows(3, 3, 4, ramp)};
    writeFile(dir / "pal4-3x3.bmp", build(pal4));

    Layout v5{
        124, 3, -2, 32, 3, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000u}, rows(3, 2, 32, colour)};
    writeFile(dir / "argb32-v5-top-down.bmp", build(v5));

    Layout rgb565{40, 3, 2, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, rows(3, 2, 16, colour)};
    writeFile(dir / "rgb565-bitfields.bmp", build(rgb565));

    Layout core{12, 2, 2, 24, 0, {}, {}, rows(2, 2, 24, colour)};
    writeFile(dir / "core-24.bmp", build(core));

    Bytes cut = bmp24(4, 4, 0xFFFFFF);
    cut.resize(cut.size() - 10);
    writeFile(dir / "cut-short.bmp", cut);
}

}  // namespace seeds
