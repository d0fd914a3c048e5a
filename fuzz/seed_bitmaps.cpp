// Bitmap seeds, laid out byte by byte: every depth and compression the
// preview accepts, the old and the newest header, and one cut short; then
// the crafted cases of the check.
#include "fuzz/seeds.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/bmp_cases.h"

namespace seeds {

using qs_test::bmp24;
using qs_test::BmpLayout;
using qs_test::bmpRows;
using qs_test::buildBmp;

namespace {

std::uint32_t checker(int x, int y) {
    return static_cast<std::uint32_t>((x + y) % 2);
}
// Values stay in 0 to 3, so they fit pal8's four-colour palette: x = 3, y = 2 gives 11 % 4 = 3.
std::uint32_t ramp(int x, int y) {
    return static_cast<std::uint32_t>((x * 3 + y) % 4);
}
std::uint32_t colour(int x, int y) {
    return 0x102030u * static_cast<std::uint32_t>(x + 1) +
           0x0F0000u * static_cast<std::uint32_t>(y);
}

}  // namespace

void writeBitmaps(const std::filesystem::path& dir) {
    writeFile(dir / "rgb24-5x3.bmp", bmp24(5, 3, 0x3366CC));

    BmpLayout pal8{
        40, 4, 4, 8, 0, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, {}, bmpRows(4, 4, 8, ramp)};
    writeFile(dir / "pal8-4x4.bmp", buildBmp(pal8));

    // Run, end of line; absolute run, run, end of line; delta; run; end of bitmap.
    const Bytes rle8Data{8, 1, 0, 0, 0, 4, 0, 1, 2, 1, 4, 2, 0, 0, 0, 2, 3, 1, 2, 1, 0, 1};
    BmpLayout rle8{40, 8, 4, 8, 1, {0x000000, 0xFFFFFF, 0x808080}, {}, rle8Data};
    writeFile(dir / "rle8-8x4.bmp", buildBmp(rle8));

    const Bytes rle4Data{6, 0x12, 0, 0, 0, 6, 0x12, 0x34, 0x56, 0, 0, 1};
    BmpLayout rle4{40, 6, 2, 4, 2, std::vector<std::uint32_t>(16, 0x445566), {}, rle4Data};
    writeFile(dir / "rle4-6x2.bmp", buildBmp(rle4));

    BmpLayout mono{40, 9, 2, 1, 0, {0x000000, 0xFFFFFF}, {}, bmpRows(9, 2, 1, checker)};
    writeFile(dir / "mono-9x2.bmp", buildBmp(mono));

    BmpLayout pal4{
        40, 3, 3, 4, 0, std::vector<std::uint32_t>(16, 0xABCDEF), {}, bmpRows(3, 3, 4, ramp)};
    writeFile(dir / "pal4-3x3.bmp", buildBmp(pal4));

    BmpLayout v5{124,
                 3,
                 -2,
                 32,
                 3,
                 {},
                 {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000u},
                 bmpRows(3, 2, 32, colour)};
    writeFile(dir / "argb32-v5-top-down.bmp", buildBmp(v5));

    BmpLayout rgb565{40, 3, 2, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, bmpRows(3, 2, 16, colour)};
    writeFile(dir / "rgb565-bitfields.bmp", buildBmp(rgb565));

    BmpLayout core{12, 2, 2, 24, 0, {}, {}, bmpRows(2, 2, 24, colour)};
    writeFile(dir / "core-24.bmp", buildBmp(core));

    Bytes cut = bmp24(4, 4, 0xFFFFFF);
    cut.resize(cut.size() - 10);
    writeFile(dir / "cut-short.bmp", cut);

    // Every form the skin check passes and every way it finds a file broken.
    for (const qs_test::BmpCase& c : qs_test::bmpCases()) {
        writeFile(dir / ("case-" + c.name + ".bmp"), c.bytes);
    }
}

}  // namespace seeds
