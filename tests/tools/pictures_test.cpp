// The pictures compiled into qs_resources: present in the executable that
// links the library, in the sizes and depths the window relies on.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <algorithm>
#include <ostream>
#include <string>

#include "bmp_header.h"
#include "resources/pictures.h"

namespace {

using tools_test::bmpHeader;
using tools_test::readAll;

struct PictureRow {
    const char* path;
    int width;
    int height;
};

void PrintTo(const PictureRow& row, std::ostream* out) {
    *out << row.path;
}

class CompiledPicture : public testing::TestWithParam<PictureRow> {};

TEST_P(CompiledPicture, IsAnUncompressed24BitBitmapOfItsSize) {
    const PictureRow row = GetParam();
    const QByteArray bytes = readAll(row.path);
    ASSERT_FALSE(bytes.isEmpty()) << row.path << " is not compiled in";
    const auto header = bmpHeader(bytes);
    ASSERT_TRUE(header.has_value()) << row.path << " is not a bitmap";
    EXPECT_EQ(header->width, row.width);
    EXPECT_EQ(header->height, row.height);
    EXPECT_EQ(header->bitsPerPixel, 24);
    EXPECT_EQ(header->compression, 0u);
    const QImage image(row.path);
    EXPECT_EQ(image.size(), QSize(row.width, row.height)) << "Qt cannot decode " << row.path;
}

// ":/pictures/about-close.bmp" -> "about_close"
std::string pictureName(const testing::TestParamInfo<PictureRow>& row) {
    std::string name = QString(row.param.path).section('/', -1).section('.', 0, 0).toStdString();
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, CompiledPicture,
                         testing::Values(PictureRow{resources::kFace, 406, 776},
                                         PictureRow{resources::kAboutQuestion, 20, 20},
                                         PictureRow{resources::kAboutClose, 13, 13},
                                         PictureRow{resources::kAboutPortrait, 48, 48}),
                         pictureName);

class IconPicture : public testing::TestWithParam<int> {};

TEST_P(IconPicture, IsAnOpaqueSquarePng) {
    const int size = GetParam();
    const QString path = QString(":/pictures/icon-%1.png").arg(size);
    const QByteArray bytes = readAll(path);
    ASSERT_TRUE(bytes.startsWith("\x89PNG")) << path.toStdString() << " is not a compiled-in PNG";
    // IHDR colour type 2: 8-bit RGB without alpha.
    EXPECT_EQ(static_cast<int>(bytes[25]), 2);
    const QImage image(path);
    EXPECT_EQ(image.size(), QSize(size, size));
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconPicture, testing::Values(16, 24, 32));

TEST(ProgramIcon, OffersEverySize) {
    int argc = 1;
    char name[] = "pictures_test";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const QList<QSize> sizes = resources::programIcon().availableSizes();
    for (const int size : {16, 24, 32}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << "missing " << size << " px";
    }
}

TEST(BuiltInFace, IsTheStandardSkinsFace) {
    const QByteArray builtIn = readAll(resources::kFace);
    const QByteArray standard = readAll(QS_SKINS_DIR "/quvex/ti59-6.bmp");
    ASSERT_FALSE(standard.isEmpty()) << "the skin pack is not built";
    EXPECT_TRUE(builtIn == standard);
}

}  // namespace
