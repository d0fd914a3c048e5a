// Bitmap decoding: plain 24- and 32-bit pictures are copied without Qt's
// reader and must come out exactly as Qt's reader gives them, from memory or
// read from a file in strips; shrunk while read, each pixel is the average of
// the pixels that fall on it. Everything else still goes to Qt, and what
// inspection refuses is refused.
#include "controls/bitmap_decode.h"

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/bmp_cases.h"
#include "tests/support/prefix_fixture.h"

namespace {

using qs_test::Bytes;
using qs_test::TempPrefix;

struct Layout {
    int width, height, bits;
    bool topDown;
    std::uint32_t compression;  // 0 plain, 3 bit fields (32-bit only)
};

// A picture whose every pixel differs, so a flipped, shifted or swapped row
// or channel shows. 8-bit pictures get a grey palette.
Bytes bitmap(const Layout& l) {
    const int bytesPerPixel = l.bits / 8;
    qs_test::BmpLayout b;
    b.width = l.width;
    b.height = l.topDown ? -l.height : l.height;
    b.bits = static_cast<std::uint16_t>(l.bits);
    b.compression = l.compression;
    if (l.compression == 3) b.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (l.bits == 8) {
        for (std::uint32_t i = 0; i < 256; ++i) b.palette.push_back(i * 0x010101u);
    }
    b.pixels = qs_test::bmpRows(l.width, l.height, l.bits, [&](int x, int y) {
        std::uint32_t v = 0;
        for (int c = 0; c < bytesPerPixel; ++c) {
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(x * 37 + y * 11 + c * 90 + 5))
                 << (8 * c);
        }
        return v;
    });
    b.xPixelsPerMetre = 3780;
    return qs_test::buildBmp(b);
}

QImage qtReads(const Bytes& b) {
    return QImage::fromData(b.data(), static_cast<int>(b.size()), "BMP");
}

// Decodes through a real file, as the preview reads it.
class FileDecoder {
  public:
    platform::Result<controls::DecodedBitmap> decode(const Bytes& bytes, QSize size = {}) {
        TempPrefix::writeFile(prefix_.root('c') / "face.bmp", bytes);
        auto file = system_.openInput("C:\\face.bmp", controls::kMaxBitmapFileBytes);
        if (!file) return file.error();
        return controls::decodeBitmap(*file, size);
    }

  private:
    TempPrefix prefix_;
    platform::System system_ = prefix_.system();
};

struct Case {
    const char* name;
    Layout layout;
};

class DecodeLikeQt : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeLikeQt, GivesQtsPixelsFormatAndResolution) {
    const Bytes bytes = bitmap(GetParam().layout);
    const QImage want = qtReads(bytes);
    ASSERT_FALSE(want.isNull()) << "Qt cannot read the test picture";

    auto got = controls::decodeBitmap(bytes);
    ASSERT_TRUE(got.ok()) << got.error().message();
    EXPECT_EQ(got->format(), want.format());
    EXPECT_EQ(*got, want);
    EXPECT_EQ(got->dotsPerMeterX(), want.dotsPerMeterX());
    EXPECT_EQ(got->dotsPerMeterY(), want.dotsPerMeterY());

    FileDecoder file;
    auto read = file.decode(bytes);
    ASSERT_TRUE(read.ok()) << read.error().message();
    EXPECT_EQ(read->image, want);
    EXPECT_EQ(read->fullSize, want.size());
}

// Odd widths leave padding at the end of each row; the tall ones span many
// 64 KB strips of the file reader, the last one part full.
const Case kCases[] = {
    {"Bits24BottomUp", {7, 5, 24, false, 0}},
    {"Bits24TopDown", {5, 4, 24, true, 0}},
    {"Bits32BottomUp", {3, 6, 32, false, 0}},
    {"Bits32TopDown", {4, 3, 32, true, 0}},
    {"Bits24ManyStrips", {301, 407, 24, false, 0}},
    {"Bits32ManyStripsTopDown", {203, 333, 32, true, 0}},
    {"Bits8PaletteGoesToQt", {9, 3, 8, false, 0}},
    {"Bits32BitFieldsGoToQt", {3, 3, 32, false, 3}},
};

INSTANTIATE_TEST_SUITE_P(Pictures, DecodeLikeQt, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Target pixel (x, y) is the rounded average of the source pixels (sx, sy)
// with sx * w / W == x and sy * h / H == y: each source pixel is put in its
// bin, from Qt's own full-size reading.
QImage averaged(const QImage& full, QSize size) {
    const auto bins = static_cast<std::size_t>(size.width() * size.height());
    std::vector<std::array<std::uint64_t, 4>> sum(bins, {0, 0, 0, 0});  // r, g, b, count
    for (int sy = 0; sy < full.height(); ++sy) {
        for (int sx = 0; sx < full.width(); ++sx) {
            const std::int64_t x = std::int64_t{sx} * size.width() / full.width();
            const std::int64_t y = std::int64_t{sy} * size.height() / full.height();
            auto& bin = sum[static_cast<std::size_t>(y * size.width() + x)];
            const QRgb p = full.pixel(sx, sy);
            bin[0] += static_cast<std::uint64_t>(qRed(p));
            bin[1] += static_cast<std::uint64_t>(qGreen(p));
            bin[2] += static_cast<std::uint64_t>(qBlue(p));
            ++bin[3];
        }
    }
    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const auto& bin = sum[static_cast<std::size_t>(y * size.width() + x)];
            auto avg = [&](int i) { return static_cast<int>((bin[i] + bin[3] / 2) / bin[3]); };
            out.setPixel(x, y, qRgb(avg(0), avg(1), avg(2)));
        }
    }
    return out;
}

struct Shrink {
    const char* name;
    Layout layout;
    QSize size;
};

class DecodeShrunk : public ::testing::TestWithParam<Shrink> {};

TEST_P(DecodeShrunk, AveragesThePixelsFallingOnEachTargetPixel) {
    const Shrink& c = GetParam();
    const Bytes bytes = bitmap(c.layout);
    const QImage want = averaged(qtReads(bytes), c.size);

    auto got = controls::decodeBitmap(bytes, c.size);
    ASSERT_TRUE(got.ok()) << got.error().message();
    EXPECT_EQ(*got, want);

    FileDecoder file;
    auto read = file.decode(bytes, c.size);
    ASSERT_TRUE(read.ok()) << read.error().message();
    EXPECT_EQ(read->image, want);
    EXPECT_EQ(read->fullSize, QSize(c.layout.width, c.layout.height));
}

const Shrink kShrinks[] = {
    {"ToOnePixel", {7, 5, 24, false, 0}, {1, 1}},
    {"UnevenBoth", {7, 5, 24, false, 0}, {3, 2}},
    {"OnlyHeight", {6, 9, 32, true, 0}, {6, 4}},
    {"OnlyWidth", {9, 4, 24, true, 0}, {2, 4}},
    // A face-like shrink across strip boundaries that split target rows.
    {"FaceToPreview", {203, 388, 24, false, 0}, {50, 100}},
    {"FaceToPreviewTopDown", {203, 388, 32, true, 0}, {50, 97}},
    // Qt's reader decodes it; Qt's own smooth scaling would read past the
    // end of a picture this wide (found by fuzzing).
    {"VeryWideFromQtsReader", {524288, 4, 8, false, 0}, {262144, 2}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, DecodeShrunk, ::testing::ValuesIn(kShrinks),
                         [](const auto& p) { return std::string(p.param.name); });

// Growing, or a picture Qt reads, is scaled smoothly after decoding: the
// size asked for is the size given.
TEST(DecodeScaled, OtherSizesComeOutAtTheSizeAskedFor) {
    for (const Layout& l : {Layout{4, 4, 24, false, 0}, Layout{9, 3, 8, false, 0}}) {
        const Bytes bytes = bitmap(l);
        for (const QSize size : {QSize(8, 2), QSize(10, 10), QSize(2, 2)}) {
            auto got = controls::decodeBitmap(bytes, size);
            ASSERT_TRUE(got.ok()) << got.error().message();
            EXPECT_EQ(got->size(), size);
            FileDecoder file;
            auto read = file.decode(bytes, size);
            ASSERT_TRUE(read.ok()) << read.error().message();
            EXPECT_EQ(read->image, *got);
        }
    }
}

// A file cut short after it was opened and inspected: an error naming it,
// never rows from past its end.
TEST(DecodeFile, AFileCutShortWhileReadIsAnError) {
    TempPrefix prefix;
    const platform::System system = prefix.system();
    const Bytes bytes = bitmap({301, 407, 24, false, 0});
    const auto host = TempPrefix::writeFile(prefix.root('c') / "face.bmp", bytes);
    for (const QSize size : {QSize(), QSize(50, 100)}) {
        auto file = system.openInput("C:\\face.bmp", controls::kMaxBitmapFileBytes);
        ASSERT_TRUE(file.ok());
        std::filesystem::resize_file(host, bytes.size() / 2);
        auto read = controls::decodeBitmap(*file, size);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().path, "C:\\face.bmp");
        TempPrefix::writeFile(host, bytes);
    }
}

struct Refused {
    const char* name;
    void (*spoil)(Bytes&);
};

class DecodeRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(DecodeRefuses, WhatInspectionRefuses) {
    Bytes bytes = bitmap({6, 4, 24, false, 0});
    GetParam().spoil(bytes);
    EXPECT_FALSE(controls::decodeBitmap(bytes).ok());
    EXPECT_FALSE(FileDecoder().decode(bytes, {3, 2}).ok());
}

const Refused kRefused[] = {
    {"PixelsCutShort", [](Bytes& b) { b.resize(b.size() - 3); }},
    {"ZeroHeight", [](Bytes& b) { qs_test::put32(b, 22, 0); }},
    {"PixelsPastTheEnd",
     [](Bytes& b) { qs_test::put32(b, 10, static_cast<std::uint32_t>(b.size())); }},
    {"UnknownCompression", [](Bytes& b) { qs_test::put32(b, 30, 9); }},
    {"NoSignature", [](Bytes& b) { b[0] = 'X'; }},
};

INSTANTIATE_TEST_SUITE_P(Spoilt, DecodeRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

// The preview shows every bitmap the check passes, at its size, and none it
// refuses: what a skin's check says before OK is what the preview finds.
TEST(DecodeCrafted, ShowsWhatTheCheckPassesAndNothingElse) {
    for (const qs_test::BmpCase& c : qs_test::bmpCases()) {
        SCOPED_TRACE(c.name);
        const auto picture = controls::decodeBitmap(c.bytes);
        ASSERT_EQ(picture.ok(), c.valid()) << (picture ? "" : picture.error().reason);
        if (c.valid()) {
            EXPECT_EQ(picture->size(), QSize(c.width, c.height));
        }
    }
}
