// Bitmap headers checked against the bytes present: good pictures of every
// kind we decode, then each way a file can lie about itself.
#include "platform/bitmap/bmp.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Describes a bitmap file to build. The defaults give a plain one: 14 + 40 header bytes, then two
// rows of 12 bytes, 78 bytes in all. Width and height are 64 bits wide and signed so that negative
// and extreme values can be written, and make can negate INT32_MIN without overflow.
struct Shape {
    std::int64_t width = 4;
    std::int64_t height = 2;
    std::uint32_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t infoSize = 40;
    std::uint32_t colorsUsed = 0;
    std::uint32_t planes = 1;
    std::int64_t offsetShift = 0;  // added to the correct pixel data offset
    std::int64_t sizeShift = 0;    // bytes added to (or cut from) the end
    Bytes pixels{};                // compressed data; else rows of zeros
    std::int64_t fileSize = -1;    // when set: the file's length, whatever the headers say
};

// Writes the low n bytes of v, lowest first, as bitmap headers store numbers. A negative value
// cast to unsigned keeps its two's complement bytes: -2 over four bytes becomes FE FF FF FF. The
// caller must make sure that at + n lies within b.
void put(Bytes& b, std::size_t at, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A bitmap exactly as long as its headers say, then shifted as the shape says.
Bytes make(const Shape& s) {
    const bool core = s.infoSize == 12;
    std::int64_t colors = s.colorsUsed;
    // A count of zero stands for the full palette at 8 bits or fewer: 256 entries at 8 bits.
    // Deeper pictures get no palette unless a count is given.
    if (colors == 0 && s.bits <= 8) colors = std::int64_t{1} << s.bits;
    // After a 40-byte header the three colour masks follow as 12 extra bytes; the longer headers
    // hold them inside.
    const std::int64_t masks = (s.infoSize == 40 && s.compression == 3) ? 12 : 0;
    const std::int64_t offset = 14 + s.infoSize + masks + colors * (core ? 3 : 4);
    const std::int64_t rows = s.height < 0 ? -s.height : s.height;
    // Each row is padded to a multiple of four bytes: 33 pixels at 1 bit give (33 + 31) / 32 * 4 =
    // 8 bytes.
    const std::int64_t data = !s.pixels.empty() ? static_cast<std::int64_t>(s.pixels.size())
                                                : (s.width * s.bits + 31) / 32 * 4 * rows;
    // A set fileSize wins over the computed length, so a row can claim 65536 x 65536 pixels
    // without the test allocating them.
    Bytes b(static_cast<std::size_t>(s.fileSize >= 0 ? s.fileSize : offset + data + s.sizeShift));
    // The header is built apart at its full length and then copied as far as the file reaches, so
    // put never writes past the end of a file made too short.
    Bytes head(static_cast<std::size_t>(14 + s.infoSize), 0);
    head[0] = 'B', head[1] = 'M';
    put(head, 2, static_cast<std::uint64_t>(offset + data), 4);
    put(head, 10, static_cast<std::uint64_t>(offset + s.offsetShift), 4);
    put(head, 14, s.infoSize, 4);
    // The 12-byte header has 16-bit width and height and no place for compression or a colour
    // count, so those two fields of the shape are not written.
    if (core) {
        put(head, 18, static_cast<std::uint64_t>(s.width), 2);
        put(head, 20, static_cast<std::uint64_t>(s.height), 2);
        put(head, 22, s.planes, 2);
        put(head, 24, s.bits, 2);
    } else {
        put(head, 18, static_cast<std::uint64_t>(s.width), 4);
        put(head, 22, static_cast<std::uint64_t>(s.height), 4);
        put(head, 26, s.planes, 2);
        put(head, 28, s.bits, 2);
        put(head, 30, s.compression, 4);
        put(head, 46, s.colorsUsed, 4);
    }
    for (std::size_t i = 0; i < head.size() && i < b.size(); ++i) b[i] = head[i];
    for (std::size_t i = 0; i < s.pixels.size(); ++i) {
        if (offset + static_cast<std::int64_t>(i) < static_cast<std::int64_t>(b.size())) {
            b[static_cast<std::size_t>(offset) + i] = s.pixels[i];
        }
    }
    return b;
}

using namespace std::string_view_literals;
Bytes text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

struct Good {
    const char* name;
    Shape shape;
    platform::BmpInfo info;
};

const Bytes kRle8End = {0, 1};  // "end of bitmap"

// The expected height carries no sign: TopDown stores -2 and expects 2. LargestAllowed sits
// exactly on the limit of 4096 * 4096 = 16777216 pixels.
const Good kGood[] = {
    {"TrueColour", {}, {4, 2, 24}},
    {"TopDown", {.height = -2}, {4, 2, 24}},
    {"Face", {.width = 406, .height = 776}, {406, 776, 24}},
    {"Monochrome", {.width = 33, .height = 3, .bits = 1}, {33, 3, 1}},
    {"SixteenColours", {.width = 5, .bits = 4}, {5, 2, 4}},
    {"Palette", {.bits = 8}, {4, 2, 8}},
    {"ShortPalette", {.bits = 8, .colorsUsed = 16}, {4, 2, 8}},
    {"BitFields16", {.bits = 16, .compression = 3}, {4, 2, 16}},
    {"V5BitFields32", {.bits = 32, .compression = 3, .infoSize = 124}, {4, 2, 32}},
    {"V4", {.infoSize = 108}, {4, 2, 24}},
    {"Rle8", {.bits = 8, .compression = 1, .pixels = kRle8End}, {4, 2, 8}},
    {"Rle4", {.bits = 4, .compression = 2, .pixels = kRle8End}, {4, 2, 4}},
    {"CoreHeader", {.width = 3, .height = 3, .infoSize = 12}, {3, 3, 24}},
    {"LargestAllowed", {.width = 4096, .height = 4096, .bits = 1}, {4096, 4096, 1}},
    {"TrailingBytesAllowed", {.sizeShift = 100}, {4, 2, 24}},
};

// GoogleTest finds this by argument lookup and prints the row's name in place of its raw bytes.
void PrintTo(const Good& row, std::ostream* os) {
    *os << row.name;
}

class GoodBmp : public ::testing::TestWithParam<Good> {};

TEST_P(GoodBmp, IsAccepted) {
    const Good& g = GetParam();
    const auto r = platform::inspectBmp(make(g.shape));
    ASSERT_TRUE(r.ok()) << r.error().reason;
    EXPECT_EQ(r->width, g.info.width);
    EXPECT_EQ(r->height, g.info.height);
    EXPECT_EQ(r->bitsPerPixel, g.info.bitsPerPixel);
}

INSTANTIATE_TEST_SUITE_P(Bmp, GoodBmp, ::testing::ValuesIn(kGood),
                         [](const auto& p) { return std::string(p.param.name); });

struct Bad {
    const char* name;
    Bytes bytes;
    const char* why;  // part of the reason given
};

// Rows with huge dimensions or colour counts set fileSize, so that only the header is extreme.
// Cuts are measured from the end. CutInPalette has 1078 bytes before its 8 pixel bytes; taking
// 1008 off leaves 78, which is 24 bytes of palette. BitFieldMasksMissing goes from 82 to 58 bytes,
// which leaves 4 of the 12 mask bytes. RowPaddingMissing loses only the one padding byte after its
// single pixel and must still be refused.
const Bad kBad[] = {
    {"Empty", {}, "too short"},
    {"CutInFileHeader", text("BM\x10\0\0\0"sv), "too short"},
    {"PngRenamed", text("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10"sv), "no BM"},
    {"GifRenamed", text("GIF89a\x10\0\x10\0\x80\0\0\0\0\0\0\0\0\0"sv), "no BM"},
    {"UnknownHeaderSize", make({.infoSize = 41}), "header size"},
    {"CutInInfoHeader",
     [] {
         // Of the 78 bytes 30 remain: the file header and the first 16 bytes of the info header,
         // so its size field can be read but the rest of it is missing.
         Bytes b = make({});
         b.resize(30);
         return b;
     }(),
     "cut short"},
    {"ZeroWidth", make({.width = 0}), "width"},
    {"NegativeWidth", make({.width = -4, .fileSize = 200}), "width"},
    {"ZeroHeight", make({.height = 0}), "height"},
    {"MostNegativeHeight", make({.width = 1, .height = INT32_MIN, .fileSize = 100}), "too large"},
    {"ProductOverflows32Bits", make({.width = 65536, .height = 65536, .fileSize = 100}),
     "too large"},
    {"HugeInBothDirections",
     make({.width = INT32_MAX, .height = INT32_MAX, .bits = 1, .fileSize = 100}), "too large"},
    {"OnePixelTooMany", make({.width = 4097, .height = 4096, .bits = 1}), "too large"},
    {"TallAndThin", make({.width = 1, .height = (1 << 24) + 1, .bits = 1, .fileSize = 100}),
     "too large"},
    {"DepthZero", make({.bits = 0}), "depth"},
    {"DepthTwo", make({.bits = 2}), "depth"},
    {"Depth64", make({.bits = 64}), "depth"},
    {"CoreHeader32Bits", make({.bits = 32, .infoSize = 12}), "depth"},
    {"TwoPlanes", make({.planes = 2}), "plane"},
    {"JpegInside", make({.compression = 4}), "compression"},
    {"PngInside", make({.compression = 5}), "compression"},
    {"Rle8At24Bits", make({.compression = 1, .pixels = kRle8End}), "RLE8"},
    {"Rle4At8Bits", make({.bits = 8, .compression = 2, .pixels = kRle8End}), "RLE4"},
    {"BitFieldsAt24Bits", make({.compression = 3}), "bit fields"},
    {"TopDownRle", make({.height = -2, .bits = 8, .compression = 1, .pixels = kRle8End}),
     "top-down"},
    {"PaletteTooLarge", make({.bits = 8, .colorsUsed = 257}), "palette"},
    {"PaletteRunsPastEnd", make({.colorsUsed = 0xFFFFFFFF, .fileSize = 100}), "colour table"},
    {"CutInPalette", make({.bits = 8, .sizeShift = -(8 + 1000)}), "colour table"},
    {"BitFieldMasksMissing", make({.bits = 16, .compression = 3, .sizeShift = -(16 + 8)}),
     "colour table"},
    {"OffsetIntoHeaders", make({.offsetShift = -54}), "overlaps"},
    {"OffsetPastEnd", make({.offsetShift = 1000}), "past the end"},
    {"OffsetAtUint32Max", make({.offsetShift = 0xFFFFFFFFLL - 54}), "past the end"},
    {"PixelsOneByteShort", make({.sizeShift = -1}), "cut short"},
    {"RowPaddingMissing", make({.width = 1, .height = 1, .sizeShift = -1}), "cut short"},
    {"RleWithoutData", make({.bits = 8, .compression = 1, .sizeShift = -8}), "past the end"},
};

void PrintTo(const Bad& row, std::ostream* os) {
    *os << row.name;
}

class BadBmp : public ::testing::TestWithParam<Bad> {};

TEST_P(BadBmp, IsRefusedWithAReason) {
    const Bad& b = GetParam();
    const auto r = platform::inspectBmp(b.bytes);
    ASSERT_FALSE(r.ok());
    // Every refusal here has the same kind, so only the reason tells which check fired. Matching a
    // part of it proves that the row failed for its own fault and not for an earlier one.
    EXPECT_EQ(r.error().kind, platform::ErrorKind::IoError);
    EXPECT_NE(r.error().reason.find(b.why), std::string::npos) << r.error().reason;
}

INSTANTIATE_TEST_SUITE_P(Bmp, BadBmp, ::testing::ValuesIn(kBad),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
