#include "controls/plain_bitmap.h"

#include <algorithm>
#include <vector>

namespace controls {
namespace {

constexpr std::uint32_t kInfoHeader = 40, kRgb = 0;

// One row of blue, green, red(, unused) bytes; the step is a constant so the
// loop compiles to straight copies.
template <std::size_t Step>
void copyRow(const std::uint8_t* in, QRgb* out, int width) {
    for (int x = 0; x < width; ++x, in += Step) {
        out[x] = 0xFF000000u | (QRgb{in[2]} << 16) | (QRgb{in[1]} << 8) | QRgb{in[0]};
    }
}

QImage copyAll(const PlainBitmap& b, RowSource& rows) {
    QImage image(b.width, b.height, QImage::Format_RGB32);
    if (image.isNull()) return image;
    for (int r = 0; r < b.height; ++r) {
        const std::uint8_t* in = rows.next();
        if (in == nullptr) return QImage();
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(b.topDown ? r : b.height - 1 - r));
        if (b.bytesPerPixel == 4) {
            copyRow<4>(in, out, b.width);
        } else {
            copyRow<3>(in, out, b.width);
        }
    }
    // As Qt's reader does: the header's resolution goes with the picture.
    image.setDotsPerMeterX(b.dotsPerMeterX);
    image.setDotsPerMeterY(b.dotsPerMeterY);
    return image;
}

// Sums the source rows that fall on one target row, then writes their
// average. Source pixel x falls on target column x * width / sourceWidth,
// source row y on target row y * height / sourceHeight. No sum can overflow:
// all pixels of a picture inspectBmp passes, at 255 each, stay below 2^32.
class Shrinker {
  public:
    Shrinker(const PlainBitmap& b, QImage& out) : b_(b), out_(out), sums_(3 * width()) {
        // Target column c takes the source columns from ceil(c * W / w) on.
        const std::uint64_t from = static_cast<std::uint64_t>(b.width), to = width();
        perColumn_.reserve(width());
        for (std::uint64_t c = 0; c < to; ++c) {
            const std::uint64_t first = (c * from + to - 1) / to;
            const std::uint64_t next = ((c + 1) * from + to - 1) / to;
            perColumn_.push_back(static_cast<std::uint32_t>(next - first));
        }
    }

    void add(const std::uint8_t* in, int sourceRow) {
        const int row = static_cast<int>(std::int64_t{sourceRow} * out_.height() / b_.height);
        if (row != row_) flush();
        row_ = row;
        ++rows_;
        if (b_.bytesPerPixel == 4) {
            addRow<4>(in);
        } else {
            addRow<3>(in);
        }
    }

    void flush() {
        if (rows_ == 0) return;
        auto* out = reinterpret_cast<QRgb*>(out_.scanLine(row_));
        for (std::size_t c = 0; c < perColumn_.size(); ++c) {
            const std::uint64_t n = std::uint64_t{perColumn_[c]} * rows_;
            const std::uint32_t* sum = &sums_[3 * c];
            auto average = [&](int i) { return static_cast<int>((sum[i] + n / 2) / n); };
            out[c] = qRgb(average(2), average(1), average(0));
        }
        std::fill(sums_.begin(), sums_.end(), 0);
        rows_ = 0;
    }

  private:
    std::size_t width() const { return static_cast<std::size_t>(out_.width()); }

    // The step is a constant so the inner loop compiles to straight adds.
    template <std::size_t Step>
    void addRow(const std::uint8_t* in) {
        std::uint32_t* sum = sums_.data();
        for (const std::uint32_t n : perColumn_) {
            std::uint32_t blue = 0, green = 0, red = 0;
            for (std::uint32_t k = 0; k < n; ++k, in += Step) {
                blue += in[0];
                green += in[1];
                red += in[2];
            }
            sum[0] += blue;
            sum[1] += green;
            sum[2] += red;
            sum += 3;
        }
    }

    const PlainBitmap& b_;
    QImage& out_;
    std::vector<std::uint32_t> sums_;       // blue, green, red per target column
    std::vector<std::uint32_t> perColumn_;  // source columns per target column
    int row_ = -1;
    std::uint32_t rows_ = 0;  // source rows summed into row_
};

QImage shrink(const PlainBitmap& b, QSize size, RowSource& rows) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return image;
    Shrinker shrinker(b, image);
    for (int r = 0; r < b.height; ++r) {
        const std::uint8_t* in = rows.next();
        if (in == nullptr) return QImage();
        shrinker.add(in, b.topDown ? r : b.height - 1 - r);
    }
    shrinker.flush();
    return image;
}

}  // namespace

std::optional<PlainBitmap> plainLayout(const platform::BmpInfo& info) {
    if (info.headerSize != kInfoHeader || info.compression != kRgb ||
        (info.bitsPerPixel != 24 && info.bitsPerPixel != 32)) {
        return std::nullopt;
    }
    PlainBitmap b;
    b.width = info.width;
    b.height = info.height;
    b.topDown = info.topDown;
    b.bytesPerPixel = info.bitsPerPixel / 8;
    b.stride =
        (static_cast<std::size_t>(info.width) * static_cast<std::size_t>(b.bytesPerPixel) + 3) &
        ~std::size_t{3};
    b.pixelOffset = info.pixelOffset;
    b.dotsPerMeterX = info.dotsPerMeterX;
    b.dotsPerMeterY = info.dotsPerMeterY;
    return b;
}

QImage decodePlain(const PlainBitmap& bitmap, QSize size, RowSource& rows) {
    if (size == QSize(bitmap.width, bitmap.height)) return copyAll(bitmap, rows);
    if (size.isEmpty() || size.width() > bitmap.width || size.height() > bitmap.height) {
        return QImage();
    }
    return shrink(bitmap, size, rows);
}

}  // namespace controls
