// The whole check of a file: every crafted bitmap is classified as it should
// be, and from a file's start and size alone wherever that proves it whole.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/bitmap/bmp.h"
#include "platform/bitmap/bmp_runs.h"
#include "tests/support/bmp_cases.h"

namespace {

using qs_test::BmpCase;

class BmpCheck : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpCheck, ClassifiesTheFile) {
    const BmpCase& c = GetParam();
    const auto checked = platform::checkBmp(c.bytes);
    if (!c.valid()) {
        ASSERT_FALSE(checked.ok());
        EXPECT_EQ(checked.error().kind, platform::ErrorKind::IoError);
        EXPECT_NE(checked.error().reason.find(c.broken), std::string::npos)
            << checked.error().reason;
        return;
    }
    ASSERT_TRUE(checked.ok()) << checked.error().reason;
    EXPECT_EQ(checked->width, c.width);
    EXPECT_EQ(checked->height, c.height);
    EXPECT_EQ(checked->bitsPerPixel, c.bits);
    EXPECT_EQ(checked->paletted(), c.bits <= 8);
}

// Without the pixel data only compressed files stay unproven: the headers
// of every other file decide alone, and decide the same.
TEST_P(BmpCheck, TheHeadersAloneDecideUncompressedFiles) {
    const BmpCase& c = GetParam();
    const std::size_t head = std::min(c.bytes.size(), platform::kBmpHeadBytes);
    const auto fromHead = platform::inspectBmp(std::span(c.bytes).first(head), c.bytes.size());
    const auto whole = platform::checkBmp(c.bytes);
    if (fromHead && fromHead->compressed()) return;
    EXPECT_EQ(fromHead.ok(), whole.ok())
        << (whole ? fromHead.error().reason : whole.error().reason);
}

INSTANTIATE_TEST_SUITE_P(Crafted, BmpCheck, ::testing::ValuesIn(qs_test::bmpCases()),
                         [](const auto& p) {
                             std::string n = p.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// Each way compressed data can leave the picture, at its exact limit: one
// pixel or row short of it passes, at it fails.
TEST(BmpRuns, RefuseWhatLeavesThePictureAndNothingElse) {
    struct Row {
        const char* what;
        std::uint32_t compression;
        qs_test::Bytes data;
        const char* broken;  // nullptr: passes
    };
    const Row rows[] = {
        {"run to the edge", 1, {4, 0, 0, 1}, nullptr},
        {"run past the edge", 1, {5, 0, 0, 1}, "right edge"},
        {"stored pixels to the edge", 1, {0, 4, 1, 2, 3, 4, 0, 1}, nullptr},
        {"stored pixels past the edge", 1, {1, 0, 0, 4, 1, 2, 3, 4, 0, 1}, "right edge"},
        {"RLE4 odd stored pixels padded", 2, {0, 3, 0x12, 0x30, 0, 1}, nullptr},
        {"RLE4 run past the edge", 2, {5, 0x12, 0, 1}, "right edge"},
        {"move to the last row", 1, {0, 2, 3, 2, 1, 0, 0, 1}, nullptr},
        {"move past the last row", 1, {0, 2, 0, 3, 0, 1}, "last row"},
        {"move past the edge", 1, {2, 0, 0, 2, 3, 0, 0, 1}, "right edge"},
        {"line ends for every row, no end mark", 1, {0, 0, 0, 0, 0, 0}, nullptr},
        {"data ends with rows left", 1, {0, 0, 0, 0}, "cut short"},
        {"data ends inside a move", 1, {0, 2, 1}, "cut short"},
        {"end mark early", 1, {0, 1}, nullptr},
    };
    platform::BmpInfo info;
    info.width = 4;
    info.height = 3;
    for (const Row& r : rows) {
        info.compression = r.compression;
        info.bitsPerPixel = r.compression == 1 ? 8 : 4;
        const auto walked = platform::walkRuns(info, r.data);
        if (r.broken == nullptr) {
            EXPECT_TRUE(walked.ok()) << r.what << ": " << walked.error().reason;
        } else {
            ASSERT_FALSE(walked.ok()) << r.what;
            EXPECT_NE(walked.error().reason.find(r.broken), std::string::npos)
                << r.what << ": " << walked.error().reason;
        }
    }
}

}  // namespace
