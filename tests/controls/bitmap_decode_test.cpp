// Bitmap decoding: plain 24- and 32-bit pictures are copied without Qt's
// reader and must come out exactly as Qt's reader gives them; everything else
// still goes to Qt, and what inspection refuses is refused.
#include "controls/bitmap_decode.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "tests/support/prefix_fixture.h"

namespace {

using qs_test::Bytes;

void put(Bytes& b, std::size_t at, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct Layout {
    int width, height, bits;
    bool topDown;
    std::uint32_t compression;  // 0 plain, 3 bit fields (32-bit only)
};

// A picture whose every pixel differs, so a flipped, shifted or swapped row
// or channel shows. 8-bit pictures get a grey palette.
Bytes bitmap(const Layout& l) {
    const auto w = static_cast<std::uint32_t>(l.width);
    const auto h = static_cast<std::uint32_t>(l.height);
    const std::uint32_t bytesPerPixel = static_cast<std::uint32_t>(l.bits) / 8;
    const std::uint32_t stride = (w * bytesPerPixel + 3) & ~3u;
    const std::uint32_t palette = l.bits == 8 ? 256 * 4 : 0;
    const std::uint32_t masks = l.compression == 3 ? 12 : 0;
    const std::uint32_t offset = 54 + masks + palette;
    Bytes b(offset + stride * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    put(b, 2, static_cast<std::uint32_t>(b.size()), 4);
    put(b, 10, offset, 4);
    put(b, 14, 40, 4);
    put(b, 18, w, 4);
    put(b, 22, l.topDown ? static_cast<std::uint32_t>(-l.height) : h, 4);
    put(b, 26, 1, 2);
    put(b, 28, static_cast<std::uint32_t>(l.bits), 2);
    put(b, 30, l.compression, 4);
    put(b, 34, stride * h, 4);
    put(b, 38, 3780, 4);
    put(b, 42, 2835, 4);
    if (masks != 0) {
        put(b, 54, 0x00FF0000, 4);
        put(b, 58, 0x0000FF00, 4);
        put(b, 62, 0x000000FF, 4);
    }
    for (std::uint32_t i = 0; i < palette / 4; ++i) put(b, 54 + i * 4, i * 0x010101u, 4);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::size_t at = offset + y * stride + x * bytesPerPixel;
            for (std::uint32_t c = 0; c < bytesPerPixel; ++c)
                b[at + c] = static_cast<std::uint8_t>(x * 37 + y * 11 + c * 90 + 5);
        }
    }
    return b;
}

QImage qtReads(const Bytes& b) {
    return QImage::fromData(b.data(), static_cast<int>(b.size()), "BMP");
}

struct Case {
    const char* name;
    Layout layout;
    bool plain;  // copied without Qt's reader
};

class DecodeLikeQt : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeLikeQt, GivesQtsPixelsFormatAndResolution) {
    const Case& c = GetParam();
    const Bytes bytes = bitmap(c.layout);
    const QImage want = qtReads(bytes);
    ASSERT_FALSE(want.isNull()) << "Qt cannot read the test picture";

    auto got = controls::decodeBitmap(bytes);
    ASSERT_TRUE(got.ok()) << got.error().message();
    EXPECT_EQ(got->format(), want.format());
    EXPECT_EQ(*got, want);
    EXPECT_EQ(got->dotsPerMeterX(), want.dotsPerMeterX());
    EXPECT_EQ(got->dotsPerMeterY(), want.dotsPerMeterY());

    const auto size = controls::plainBitmapSize(bytes);
    EXPECT_EQ(size.has_value(), c.plain);
    if (size) {
        EXPECT_EQ(*size, want.size());
    }
}

// Odd widths leave padding at the end of each row.
const Case kCases[] = {
    {"Bits24BottomUp", {7, 5, 24, false, 0}, true},
    {"Bits24TopDown", {5, 4, 24, true, 0}, true},
    {"Bits32BottomUp", {3, 6, 32, false, 0}, true},
    {"Bits32TopDown", {4, 3, 32, true, 0}, true},
    {"Bits8PaletteGoesToQt", {9, 3, 8, false, 0}, false},
    {"Bits32BitFieldsGoToQt", {3, 3, 32, false, 3}, false},
};

INSTANTIATE_TEST_SUITE_P(Pictures, DecodeLikeQt, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

struct Refused {
    const char* name;
    void (*spoil)(Bytes&);
};

class DecodeRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(DecodeRefuses, WhatInspectionRefuses) {
    Bytes bytes = bitmap({6, 4, 24, false, 0});
    GetParam().spoil(bytes);
    EXPECT_FALSE(controls::decodeBitmap(bytes).ok());
    EXPECT_FALSE(controls::plainBitmapSize(bytes).has_value());
}

const Refused kRefused[] = {
    {"PixelsCutShort", [](Bytes& b) { b.resize(b.size() - 3); }},
    {"ZeroHeight", [](Bytes& b) { put(b, 22, 0, 4); }},
    {"PixelsPastTheEnd", [](Bytes& b) { put(b, 10, static_cast<std::uint32_t>(b.size()), 4); }},
    {"UnknownCompression", [](Bytes& b) { put(b, 30, 9, 4); }},
    {"NoSignature", [](Bytes& b) { b[0] = 'X'; }},
};

INSTANTIATE_TEST_SUITE_P(Spoilt, DecodeRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
