// Any bytes as a picture file for the preview. decodeBitmap never crashes
// and never makes a huge allocation (fuzz.sh caps single allocations); what
// it accepts the skin check (checkBmp) accepts too, its headers alone say
// the same wherever they decide, with the decoded picture's size equal
// to the header's and within kMaxBmpPixels, and it decodes at a smaller size
// (as a preview box asks for) to exactly that size.
#include <QImage>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/bitmap_decode.h"
#include "fuzz/fuzz_support.h"
#include "platform/bitmap/bmp.h"

using fuzzsupport::require;

namespace {

// Qt's complaints about broken pictures would flood the log and slow the run.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// A 2 x 2 24-bit bitmap: two rows of 6 pixel bytes and 2 of padding.
std::vector<std::uint8_t> smallBitmap() {
    std::vector<std::uint8_t> b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file
                                   40,  0,   0,  0, 2, 0, 0, 0, 2, 0, 0,  0, 1, 0, 24, 0};
    b.resize(54, 0);     // no compression, sizes and colour counts left to the reader
    b.resize(70, 0x7F);  // grey pixels
    return b;
}

}  // namespace

// Qt's BMP reader is built into QtGui and needs no application object; a
// plain bitmap must decode, or every run below would check nothing.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(quiet);
    const auto bytes = smallBitmap();
    const auto picture = controls::decodeBitmap(bytes);
    require(picture.ok() && picture->width() == 2 && picture->height() == 2,
            "harness: a plain bitmap decodes", picture ? "" : picture.error().reason);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto picture = controls::decodeBitmap(bytes);
    const auto info = platform::checkBmp(bytes);
    const auto head = platform::inspectBmp(
        bytes.first(std::min(bytes.size(), platform::kBmpHeadBytes)), bytes.size());
    if (head && !head->compressed()) {
        require(head.ok() == info.ok(), "the headers decide a file that is not compressed");
    }
    if (!picture) return 0;

    require(info.ok(), "what decodes passes checkBmp");
    const QImage& image = *picture;
    const std::string size_text =
        std::to_string(image.width()) + " x " + std::to_string(image.height()) + ", header " +
        std::to_string(info->width) + " x " + std::to_string(info->height);
    require(!image.isNull(), "a decoded picture is not empty");
    require(image.width() == info->width && image.height() == info->height,
            "the picture has the header's size", size_text);
    require(image.width() > 0 && image.height() > 0 &&
                std::int64_t{image.width()} * image.height() <= platform::kMaxBmpPixels,
            "the picture is within kMaxBmpPixels", size_text);

    const QSize half(std::max(1, image.width() / 2), std::max(1, image.height() / 2));
    const auto shrunk = controls::decodeBitmap(bytes, half);
    require(shrunk.ok() && shrunk->size() == half, "what decodes also decodes shrunk",
            shrunk ? size_text : shrunk.error().reason);
    return 0;
}
