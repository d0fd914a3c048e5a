// Image view: a bitmap file replaces the picture; anything that is not a
// bitmap we decode leaves the picture and its source as they were.
#include "controls/image_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "controls/bitmap_decode.h"
#include "tests/support/prefix_fixture.h"

namespace {

using controls::ImageView;
using qs_test::Bytes;
using qs_test::TempPrefix;

constexpr QRgb kBuiltIn = 0xff102030;

Bytes pngBytes() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

class ImageViewTest : public ::testing::Test {
  protected:
    ImageViewTest() : system_(prefix_.system()), view_(system_) {
        QImage face(6, 10, QImage::Format_RGB32);
        face.fill(kBuiltIn);
        view_.setPicture(face, "built-in face");
    }

    // Writes bytes as C:\pics\<name>.
    std::string put(const std::string& name, const Bytes& bytes) {
        TempPrefix::writeFile(prefix_.root('c') / "pics" / name, bytes);
        return "C:\\pics\\" + name;
    }

    TempPrefix prefix_;
    platform::System system_;
    ImageView view_;
};

TEST_F(ImageViewTest, LoadsABitmapAndNamesItsFullPath) {
    put("Face.bmp", TempPrefix::bmpBytes(3, 5, 0x00ff00));
    ASSERT_TRUE(view_.loadPicture("c:\\PICS\\..\\pics\\face.BMP").ok());
    EXPECT_EQ(view_.source(), "C:\\pics\\face.BMP");
    EXPECT_EQ(view_.picture().size(), QSize(3, 5));
    EXPECT_EQ(view_.picture().pixel(1, 1), 0xff00ff00);
}

TEST_F(ImageViewTest, DoubledSeparatorNamesTheSameFile) {
    put("ti59-6.bmp", TempPrefix::bmpBytes(2, 2, 0x0000ff));
    ASSERT_TRUE(view_.loadPicture("C:\\pics\\\\ti59-6.bmp").ok());
    EXPECT_EQ(view_.source(), "C:\\pics\\ti59-6.bmp");
}

struct BadFile {
    const char* name;
    Bytes (*bytes)();  // nullptr: the file is not written
};

class ImageViewBadFile : public ImageViewTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ImageViewBadFile, KeepsThePictureItShowed) {
    std::string path = "C:\\pics\\missing.bmp";
    if (GetParam().bytes != nullptr) path = put("bad.bmp", GetParam().bytes());
    auto result = view_.loadPicture(path);
    ASSERT_FALSE(result.ok());
    EXPECT_FALSE(result.error().path.empty());
    EXPECT_EQ(view_.source(), "built-in face");
    EXPECT_EQ(view_.picture().size(), QSize(6, 10));
    EXPECT_EQ(view_.picture().pixel(0, 0), kBuiltIn);
}

const BadFile kBadFiles[] = {
    {"Missing", nullptr},
    {"Empty", [] { return Bytes{}; }},
    {"PngNamedBmp", pngBytes},
    {"Text",
     [] {
         return Bytes{'h', 'e', 'l', 'l', 'o'};
     }},
    {"TruncatedPixels",
     [] {
         Bytes b = TempPrefix::bmpBytes(40, 40, 0xffffff);
         b.resize(b.size() / 2);
         return b;
     }},
    {"TruncatedHeader",
     [] {
         Bytes b = TempPrefix::bmpBytes(4, 4, 0xffffff);
         b.resize(30);
         return b;
     }},
    {"HugeDimensions",
     [] {
         Bytes b = TempPrefix::bmpBytes(2, 2, 0xffffff);
         qs_test::put32(b, 18, 100000);
         qs_test::put32(b, 22, 100000);
         return b;
     }},
    {"NegativeWidth",
     [] {
         Bytes b = TempPrefix::bmpBytes(2, 2, 0xffffff);
         qs_test::put32(b, 18, 0xfffffffe);
         return b;
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImageViewBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& p) { return std::string(p.param.name); });

// A failed load after a file keeps that file's picture, not the one before.
TEST_F(ImageViewTest, AFailedLoadKeepsThePictureOfTheLastFile) {
    put("first.bmp", TempPrefix::bmpBytes(4, 7, 0x3366cc));
    Bytes cut = TempPrefix::bmpBytes(5, 5, 0xffffff);
    cut.resize(cut.size() - 4);
    put("cut.bmp", cut);
    ASSERT_TRUE(view_.loadPicture("C:\\pics\\first.bmp").ok());
    EXPECT_EQ(view_.sizeHint(), QSize(4, 7));
    EXPECT_FALSE(view_.loadPicture("C:\\pics\\cut.bmp").ok());
    EXPECT_EQ(view_.source(), "C:\\pics\\first.bmp");
    EXPECT_EQ(view_.picture().size(), QSize(4, 7));
    EXPECT_EQ(view_.picture().pixel(3, 6), 0xff3366cc);
}

TEST_F(ImageViewTest, AFolderIsNoPicture) {
    TempPrefix::makeFolder(prefix_.root('c') / "pics" / "dir.bmp");
    EXPECT_FALSE(view_.loadPicture("C:\\pics\\dir.bmp").ok());
    EXPECT_EQ(view_.source(), "built-in face");
}

TEST_F(ImageViewTest, StretchFillsTheBoxAndOtherwiseTheBoxTakesThePictureSize) {
    QImage half(2, 2, QImage::Format_RGB32);
    half.fill(Qt::blue);
    half.setPixel(0, 0, qRgb(255, 0, 0));  // top-left quarter red
    half.setPixel(1, 0, qRgb(255, 0, 0));
    half.setPixel(0, 1, qRgb(255, 0, 0));

    view_.setStretch(true);
    view_.resize(100, 200);
    view_.setPicture(half, "quarters");
    EXPECT_EQ(view_.size(), QSize(100, 200));
    const QImage shown = view_.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(10, 20)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(90, 180)), QColor(Qt::blue));

    view_.setStretch(false);
    EXPECT_EQ(view_.size(), QSize(2, 2));
}

// A stretched view holds a file's picture at the box's size only; when the
// box changes the file is read again, or, once gone, the copy is scaled.
TEST_F(ImageViewTest, AStretchedViewHoldsThePictureAtTheBoxSize) {
    const auto host = prefix_.root('c') / "pics" / "face.bmp";
    TempPrefix::writeBmp(host, 40, 80, 0x3366cc);
    view_.setStretch(true);
    view_.resize(10, 20);
    view_.show();
    ASSERT_TRUE(view_.loadPicture("C:\\pics\\face.bmp").ok());
    const qreal ratio = view_.devicePixelRatio();
    EXPECT_EQ(view_.picture().size(), QSize(10, 20) * ratio);
    EXPECT_EQ(view_.picture().pixel(3, 7), 0xff3366cc);
    EXPECT_EQ(view_.sizeHint(), QSize(40, 80));
    EXPECT_EQ(QColor(view_.grab().toImage().pixel(9, 19)), QColor(0x3366cc));

    TempPrefix::writeBmp(host, 40, 80, 0x00ff00);  // read again on a resize
    view_.resize(20, 30);
    QApplication::processEvents();
    EXPECT_EQ(view_.picture().size(), QSize(20, 30) * ratio);
    EXPECT_EQ(view_.picture().pixel(0, 0), 0xff00ff00);

    std::filesystem::remove(host);
    view_.resize(8, 8);
    QApplication::processEvents();
    EXPECT_EQ(view_.picture().size(), QSize(8, 8) * ratio);
    EXPECT_EQ(view_.picture().pixel(4, 4), 0xff00ff00);
    EXPECT_EQ(view_.source(), "C:\\pics\\face.bmp");

    TempPrefix::writeBmp(host, 40, 80, 0x0000ff);  // back at its own size
    view_.setStretch(false);
    EXPECT_EQ(view_.size(), QSize(40, 80));
    EXPECT_EQ(view_.picture().size(), QSize(40, 80));
    EXPECT_EQ(view_.picture().pixel(39, 79), 0xff0000ff);
}

// Loading the face shown once more skips decoding it only when its stamp
// proves it unchanged: a face rewritten in place at the same size is read
// again, whether it was just written (stamps may not move within a tick) or
// had settled long before it was first shown.
TEST_F(ImageViewTest, AFaceRewrittenInPlaceIsReadAgain) {
    const auto host = prefix_.root('c') / "pics" / "face.bmp";
    view_.setStretch(true);
    view_.resize(10, 20);
    auto rewrite = [&](std::uint32_t rgb) {
        const Bytes bytes = TempPrefix::bmpBytes(40, 80, rgb);
        // The same file, the same size: opened for writing without truncating.
        std::fstream f(host, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.is_open());
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        f.close();
        ASSERT_FALSE(f.fail());
    };
    TempPrefix::writeBmp(host, 40, 80, 0xff0000);
    for (const bool settled : {false, true}) {
        if (settled) {
            // Older than any time stamp granularity the check allows for.
            std::this_thread::sleep_for(std::chrono::milliseconds(4100));
        }
        ASSERT_TRUE(view_.loadPicture("C:\\pics\\face.bmp").ok());
        const QRgb before = view_.picture().pixel(5, 5);
        ASSERT_TRUE(view_.loadPicture("C:\\pics\\face.bmp").ok());  // unchanged
        EXPECT_EQ(view_.picture().pixel(5, 5), before);
        const std::uint32_t next = before == 0xffff0000 ? 0x0000ff : 0xff0000;
        rewrite(next);
        ASSERT_TRUE(view_.loadPicture("C:\\pics\\face.bmp").ok());
        EXPECT_EQ(view_.picture().pixel(5, 5), 0xff000000 | next) << "settled: " << settled;
    }
}

TEST(DecodeBitmap, DecodesWhatInspectionAccepts) {
    const Bytes bmp = TempPrefix::bmpBytes(7, 3, 0x123456);
    auto image = controls::decodeBitmap(bmp);
    ASSERT_TRUE(image.ok()) << image.error().message();
    EXPECT_EQ(image->size(), QSize(7, 3));
    EXPECT_EQ(image->pixel(6, 2), 0xff123456);
}

}  // namespace
