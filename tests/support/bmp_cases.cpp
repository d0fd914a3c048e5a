/*
 * Assembles a table of test bitmaps in memory. Each valid case starts as a BmpLayout from layout()
 * or rle(), may gain colour masks, and becomes bytes through buildBmp; its expected size and depth
 * are taken from that same layout. The broken cases come from cutting or overwriting a good file,
 * from RLE data that breaks the rules, or from bytes given directly, and carry a piece of the
 * expected reason instead of a size.
 */
#include "tests/support/bmp_cases.h"

namespace qs_test {
namespace {

std::uint32_t ramp(int x, int y) {
    return static_cast<std::uint32_t>(x * 7 + y * 3);
}

BmpCase valid(std::string name, const BmpLayout& b) {
    // A negative height marks rows stored top-down, so the case records the magnitude: -3 gives 3
    // rows.
    const int rows = b.height < 0 ? -b.height : b.height;
    return {std::move(name), buildBmp(b), b.width, rows, b.bits, {}};
}

// `why` must not be empty: BmpCase::valid() tells the two kinds apart by that string alone.
BmpCase broken(std::string name, Bytes bytes, std::string why) {
    return {std::move(name), std::move(bytes), 0, 0, 0, std::move(why)};
}

BmpLayout layout(std::uint32_t header, int width, int height, int bits,
                 std::uint32_t compression = 0) {
    BmpLayout b;
    b.headerSize = header;
    b.width = width;
    b.height = height;
    b.bits = static_cast<std::uint16_t>(bits);
    b.compression = compression;
    // Depths up to 8 index a palette. It gets all 2^bits entries, 16 for 4 bits, so no pixel value
    // lacks a colour.
    if (bits <= 8) {
        for (std::uint32_t i = 0; i < (1u << bits); ++i) b.palette.push_back(i * 0x010203u);
    }
    const int rows = height < 0 ? -height : height;
    // With the RLE codes the pixels stay empty here and rle() supplies them.
    if (compression == 0 || compression == 3) {
        b.pixels = bmpRows(width, rows, bits, [bits](int x, int y) {
            // Keeps the ramp within the depth: at 4 bits, x = 3 and y = 1 give 24 & 15 = 8.
            // Shifting a 32-bit value by 32 is undefined, hence the separate mask.
            return ramp(x, y) & (bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
        });
    }
    return b;
}

BmpLayout withMasks(BmpLayout b, std::vector<std::uint32_t> masks) {
    b.masks = std::move(masks);
    return b;
}

BmpLayout rle(int bits, int width, int height, Bytes data) {
    BmpLayout b = layout(40, width, height, bits, bits == 8 ? 1 : 2);
    b.pixels = std::move(data);
    return b;
}

// `by` must not exceed the size, or the subtraction wraps round to a huge length.
Bytes cut(Bytes b, std::size_t by) {
    b.resize(b.size() - by);
    return b;
}

Bytes patched32(Bytes b, std::size_t at, std::uint32_t v) {
    put32(b, at, v);
    return b;
}

// Runs, an end of line, stored pixels, a move, the end mark (6 x 4; the
// RLE4 one 6 x 3).
const Bytes kRle8{4, 1, 2, 2, 0, 0, 0, 3, 5, 6, 7, 0, 0, 2, 1, 1, 2, 9, 0, 1};
const Bytes kRle4{6, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0, 0, 2, 2, 0, 2, 0x9A, 0, 1};

}  // namespace

std::vector<BmpCase> bmpCases() {
    std::vector<BmpCase> c;
    c.push_back(valid("core-24", layout(12, 3, 2, 24)));
    c.push_back(valid("core-8", layout(12, 5, 3, 8)));
    c.push_back(valid("info-24-width-5", layout(40, 5, 3, 24)));
    c.push_back(valid("info-24-top-down", layout(40, 4, -3, 24)));
    c.push_back(valid("mono-width-9", layout(40, 9, 2, 1)));
    c.push_back(valid("pal4", layout(40, 7, 3, 4)));
    c.push_back(valid("pal8", layout(40, 6, 2, 8)));
    c.push_back(valid("rgb555", layout(40, 3, 2, 16)));
    c.push_back(
        valid("rgb565-bitfields", withMasks(layout(40, 3, 2, 16, 3), {0xF800, 0x07E0, 0x001F})));
    c.push_back(valid("rgb32", layout(40, 3, 3, 32)));
    c.push_back(valid(
        "v4-argb32-bitfields",
        withMasks(layout(108, 4, 2, 32, 3), {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000u})));
    c.push_back(valid("v5-24-top-down", layout(124, 5, -2, 24)));
    c.push_back(valid("v5-xrgb32-bitfields", withMasks(layout(124, 2, 2, 32, 3),
                                                       {0x00FF0000, 0x0000FF00, 0x000000FF, 0})));
    c.push_back(valid("rle8", rle(8, 6, 4, kRle8)));
    c.push_back(valid("rle4", rle(4, 6, 3, kRle4)));
    // Larger than the face (406 x 776) both ways.
    c.push_back(valid("larger-than-face", layout(40, 500, 900, 1)));

    const Bytes good = buildBmp(layout(40, 8, 4, 24));
    c.push_back(broken("zero-bytes", {}, "too short"));
    // Leaves 30 bytes: the 14-byte file header and 16 of the 40 bytes of the info header.
    c.push_back(broken("header-cut", cut(good, good.size() - 30), "header is cut short"));
    c.push_back(broken("pixels-cut", cut(good, 5), "cut short"));
    c.push_back(broken("png-renamed", {0x89, 'P', 'N', 'G', 13,  10,  26, 10, 0, 0,
                                       0,    13,  'I', 'H', 'D', 'R', 0,  0,  0, 8},
                       "no BM"));
    // Takes 816 bytes off the end, far more than the two short pixel rows, so part of the
    // 256-entry palette goes too.
    c.push_back(broken("palette-overruns", cut(buildBmp(layout(40, 2, 2, 8)), 16 + 4 * 200),
                       "colour table"));
    c.push_back(broken("jpeg-inside", patched32(good, 30, 4), "compression"));
    c.push_back(broken("zero-width", patched32(good, 18, 0), "width"));
    c.push_back(
        broken("absurd-size", patched32(patched32(good, 18, 100000), 22, 100000), "too large"));
    c.push_back(broken("rle8-past-right-edge", buildBmp(rle(8, 4, 2, {5, 1, 0, 1})), "right edge"));
    c.push_back(broken("rle8-no-end-mark", buildBmp(rle(8, 4, 3, {4, 1, 0, 0})), "cut short"));
    // Seven stored 4-bit pixels need four bytes, but only two follow.
    c.push_back(
        broken("rle4-stored-pixels-cut", buildBmp(rle(4, 8, 2, {0, 7, 0x12, 0x34})), "cut short"));
    c.push_back(
        broken("rle8-move-past-last-row", buildBmp(rle(8, 4, 2, {0, 2, 0, 2, 0, 1})), "last row"));
    return c;
}

}  // namespace qs_test
