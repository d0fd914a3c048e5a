// The pictures compiled into qs_resources: present in the executable that
// links the library, in the sizes and depths the window relies on.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <ostream>
#include <string>

#include "bmp_header.h"
#include "resources/pictures.h"

namespace {

using tools_test::bmpHeader;
using tools_test::readAll;

// The path is a resource path kept as a bare pointer, so what it points at has to outlive the test
// run; the table below passes constants from pictures.h.
struct PictureRow {
    const char* path;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the struct's raw bytes instead of the path.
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
    // The height is compared as a signed number. A bitmap stored top-down carries a negative
    // height, so 776 also demands the usual bottom-up row order.
    EXPECT_EQ(header->height, row.height);
    EXPECT_EQ(header->bitsPerPixel, 24);
    EXPECT_EQ(header->compression, 0u);
    // The second look goes through Qt's decoder, since a well-formed header says nothing about the
    // pixel data. A failed load gives a null image of size 0x0, which no row expects.
    const QImage image(row.path);
    EXPECT_EQ(image.size(), QSize(row.width, row.height)) << "Qt cannot decode " << row.path;
}

// ":/pictures/about-close.bmp" -> "about_close"
std::string pictureName(const testing::TestParamInfo<PictureRow>& row) {
    // The first section keeps what follows the last slash, the second what precedes the first dot.
    std::string name = QString(row.param.path).section('/', -1).section('.', 0, 0).toStdString();
    // GoogleTest accepts only letters, digits and underscores in a parameterised test's name, so
    // hyphens have to go.
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, CompiledPicture,
                         testing::Values(PictureRow{resources::kFace, 406, 776},
                                         PictureRow{resources::kAboutQuestion, 20, 20},
                                         PictureRow{resources::kAboutClose, 13, 13},
                                         PictureRow{resources::kAboutPortrait, 48, 48}),
                         pictureName);

struct IconRow {
    const char* path;
    int side;
    bool opaque;  // the program icon; list icons have a transparent background
};

void PrintTo(const IconRow& row, std::ostream* out) {
    *out << row.path;
}

// One row per icon, checked twice over: the raw bytes against the layout, then the image the
// program's reader returns against those same bytes.
class IconPicture : public testing::TestWithParam<IconRow> {};

// The raw layout read independently of the program's reader: both sides,
// then side x side premultiplied ARGB values, all little-endian.
TEST_P(IconPicture, IsRawArgbOfItsSizeAndReadsBack) {
    const IconRow row = GetParam();
    const QByteArray bytes = readAll(row.path);
    // For side 16 this is 8 + 16 * 16 * 4 = 1032 bytes. A missing resource reads as empty and
    // fails here, before the lambda below indexes into the array without a bounds check.
    ASSERT_EQ(bytes.size(), 8 + row.side * row.side * 4) << row.path << " is not compiled in";
    // Puts four bytes together by shifts, so the value is the same whatever the host's byte order.
    // The bytes 10 00 00 00 give 16.
    auto at = [&](int i) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + i);
        return QRgb{b[0]} | QRgb{b[1]} << 8 | QRgb{b[2]} << 16 | QRgb{b[3]} << 24;
    };
    EXPECT_EQ(at(0), static_cast<QRgb>(row.side));
    EXPECT_EQ(at(4), static_cast<QRgb>(row.side));

    const QImage image = resources::iconImage(row.path);
    ASSERT_EQ(image.size(), QSize(row.side, row.side));
    // The pixel loop reads scan lines as 32-bit QRgb values and compares them with premultiplied
    // data, so any other format has to stop the test here.
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    int transparent = 0;
    for (int y = 0; y < row.side; ++y) {
        for (int x = 0; x < row.side; ++x) {
            // Skips the two sizes, then counts pixels row by row: at side 16, x = 3 and y = 2 lie
            // at 8 + (2 * 16 + 3) * 4 = 148.
            const QRgb pixel = at(8 + (y * row.side + x) * 4);
            ASSERT_EQ(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x], pixel)
                << x << "," << y;
            // Premultiplying scales a colour by alpha / 255, so red 200 at alpha 128 is stored as
            // about 100. Red above alpha shows that the colour was stored straight.
            ASSERT_LE(qRed(pixel), qAlpha(pixel)) << "not premultiplied at " << x << "," << y;
            if (qAlpha(pixel) == 0) ++transparent;
            if (row.opaque) {
                ASSERT_EQ(qAlpha(pixel), 255) << x << "," << y;
            }
        }
    }
    // Opaque rows were already held to alpha 255 at each pixel. The others need at least one fully
    // clear pixel, or the icon would show as a solid square.
    if (!row.opaque) {
        EXPECT_GT(transparent, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Icons, IconPicture,
    testing::Values(
        IconRow{resources::kProgramIcon16, 16, true}, IconRow{resources::kProgramIcon24, 24, true},
        IconRow{resources::kProgramIcon32, 32, true}, IconRow{resources::kFolderOpen, 16, false},
        IconRow{resources::kFolderClosed, 16, false}, IconRow{resources::kDriveReady, 16, false},
        IconRow{resources::kDriveNotReady, 16, false}),
    [](const auto& p) {
        std::string name = QString(p.param.path).section('/', -1).section('.', 0, 0).toStdString();
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(IconImage, AMissingIconIsNull) {
    EXPECT_TRUE(resources::iconImage(":/pictures/no-such-icon.argb").isNull());
}

TEST(ProgramIcon, OffersEverySize) {
    int argc = 1;
    char name[] = "pictures_test";
    char* argv[] = {name, nullptr};
    // Has to be set before the application object is built, because its constructor picks the
    // platform plugin. Offscreen lets the test run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const QList<QSize> sizes = resources::programIcon().availableSizes();
    for (const int size : {16, 24, 32}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << "missing " << size << " px";
    }
}

// The Windows executable's icon resource: read back by Qt's own ICO reader,
// every size is the compiled-in icon pixel for pixel, in the order 32, 24, 16.
TEST(ProgramIconFile, HoldsTheCompiledInIconsInOrder) {
    // The format is named outright, so Qt uses its ICO reader. The folder macro is a string
    // literal joined to the file name at compile time.
    QImageReader reader(QS_PICTURES_DIR "/icon.ico", "ico");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    ASSERT_EQ(reader.imageCount(), 3);
    const char* const expected[] = {resources::kProgramIcon32, resources::kProgramIcon24,
                                    resources::kProgramIcon16};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        // QImage treats images of different formats as unequal, so both sides are brought to
        // straight ARGB before they are compared.
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
        const QImage icon =
            resources::iconImage(expected[i]).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(icon.isNull());
        ASSERT_EQ(read.size(), icon.size()) << "image " << i;
        EXPECT_TRUE(read == icon) << "image " << i << " differs from " << expected[i];
    }
}

TEST(BuiltInFace, IsTheStandardSkinsFace) {
    // Only the skin's file needs the emptiness check: once that one has content, a missing
    // built-in face reads as empty and fails the comparison.
    const QByteArray builtIn = readAll(resources::kFace);
    const QByteArray standard = readAll(QS_SKINS_DIR "/quvex/ti59-6.bmp");
    ASSERT_FALSE(standard.isEmpty()) << "the skin pack is not built";
    EXPECT_TRUE(builtIn == standard);
}

}  // namespace
