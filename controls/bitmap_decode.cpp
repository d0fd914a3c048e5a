// untranslated (whole file): a preview that fails keeps its picture, and
// nothing says why.
#include "controls/bitmap_decode.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <mutex>
#include <vector>

#include "controls/plain_bitmap.h"
#include "platform/bitmap/bmp.h"

namespace controls {
namespace {

// Qt's own ceiling on one decoded image, in MB: comfortably above the largest
// picture inspectBmp lets through (16 M pixels at 4 bytes), far below
// anything that could hurt the machine.
constexpr int kAllocationLimitMb = 128;

// Rows are read from a file this many bytes at a time (at least one row).
constexpr std::size_t kStripBytes = 64 * 1024;

void capQtAllocations() {
    static std::once_flag once;
    std::call_once(once, [] {
        const int current = QImageReader::allocationLimit();
        if (current == 0 || current > kAllocationLimitMb) {
            QImageReader::setAllocationLimit(kAllocationLimitMb);
        }
    });
}

platform::Error cannotDecode(const char* why) {
    return {platform::ErrorKind::IoError, {}, why};
}

QImage readWithQt(std::span<const std::uint8_t> bytes) {
    capQtAllocations();
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "BMP");
    // The format is known: asking every image plugin whether it reads it
    // would load them all.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The picture at `size`, or at its own size when `size` is empty.
QSize wanted(QSize size, QSize full) {
    return size.isEmpty() ? full : size;
}

// Rows of a 32-bit picture, top to bottom.
class ImageRows : public RowSource {
  public:
    explicit ImageRows(const QImage& image) : image_(image) {}
    const std::uint8_t* next() override { return image_.constScanLine(y_++); }

  private:
    const QImage& image_;
    int y_ = 0;
};

class MemoryRows : public RowSource {
  public:
    MemoryRows(std::span<const std::uint8_t> bytes, const PlainBitmap& b)
        : at_(bytes.data() + b.pixelOffset), stride_(b.stride) {}
    const std::uint8_t* next() override {
        const std::uint8_t* row = at_;
        at_ += stride_;
        return row;
    }

  private:
    const std::uint8_t* at_;
    std::size_t stride_;
};

// Reads a strip of rows at a time; remembers the first failure.
class FileRows : public RowSource {
  public:
    FileRows(const platform::InputFile& file, const PlainBitmap& b)
        : file_(file), b_(b), perStrip_(std::max<std::size_t>(1, kStripBytes / b.stride)) {
        strip_.resize(std::min<std::size_t>(perStrip_, static_cast<std::size_t>(b.height)) *
                      b.stride);
    }
    const std::uint8_t* next() override {
        if (inStrip_ == loaded_ && !load()) return nullptr;
        return strip_.data() + (inStrip_++) * b_.stride;
    }
    const platform::Result<void>& status() const { return status_; }

  private:
    bool load() {
        const std::size_t rows = std::min(perStrip_, static_cast<std::size_t>(b_.height) - first_);
        const std::uint64_t offset = b_.pixelOffset + std::uint64_t{first_} * b_.stride;
        status_ = file_.readAt(offset, std::span(strip_).first(rows * b_.stride));
        if (!status_) return false;
        first_ += rows;
        loaded_ = rows;
        inStrip_ = 0;
        return true;
    }

    const platform::InputFile& file_;
    const PlainBitmap& b_;
    std::size_t perStrip_;
    std::vector<std::uint8_t> strip_;
    std::size_t first_ = 0;    // file row at the start of the next strip
    std::size_t loaded_ = 0;   // rows in the strip
    std::size_t inStrip_ = 0;  // rows of it handed out
    platform::Result<void> status_;
};

platform::Result<QImage> checked(QImage picture, QSize size) {
    if (picture.isNull()) return cannotDecode("the bitmap could not be decoded");
    if (picture.size() != size) {
        return cannotDecode("the bitmap decoded to another size than its header gives");
    }
    return picture;
}

platform::Error naming(platform::Error error, const platform::InputFile& file) {
    error.path = file.path();
    return error;
}

}  // namespace

QImage fitPicture(QImage picture, QSize size) {
    if (picture.isNull() || size.isEmpty() || picture.size() == size) return picture;
    const QSize between = picture.size().boundedTo(size);
    if (between != picture.size()) {
        // Shrinking is ours: Qt's smooth scaling overflows on very wide or
        // tall pictures. A face is opaque on the simulator's screen, so
        // alpha goes.
        picture = picture.convertToFormat(QImage::Format_RGB32);
        PlainBitmap layout;
        layout.width = picture.width();
        layout.height = picture.height();
        layout.topDown = true;
        layout.bytesPerPixel = 4;
        layout.stride = static_cast<std::size_t>(picture.bytesPerLine());
        ImageRows rows(picture);
        picture = decodePlain(layout, between, rows);
    }
    if (picture.isNull() || picture.size() == size) return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// A plain bitmap at `want`: shrunk while its rows are read, or decoded at its
// own size and then fitted when `want` is larger either way.
QImage decodePlainAt(const PlainBitmap& plain, QSize want, RowSource& rows) {
    const QSize full(plain.width, plain.height);
    if (want.width() <= full.width() && want.height() <= full.height()) {
        return decodePlain(plain, want, rows);
    }
    return fitPicture(decodePlain(plain, full, rows), want);
}

}  // namespace

platform::Result<QImage> decodeBitmap(std::span<const std::uint8_t> bytes, QSize size) {
    if (bytes.size() > kMaxBitmapFileBytes) return cannotDecode("the picture file is too large");
    // The same check a skin's bitmaps pass before OK: what it refuses is
    // never shown, and what it passes shows.
    auto info = platform::checkBmp(bytes);
    if (!info) return info.error();
    const QSize full(info->width, info->height);
    const QSize want = wanted(size, full);
    if (const auto plain = plainLayout(*info)) {
        MemoryRows rows(bytes, *plain);
        return checked(decodePlainAt(*plain, want, rows), want);
    }
    auto picture = checked(readWithQt(bytes), full);
    if (!picture) return picture;
    return checked(fitPicture(std::move(*picture), want), want);
}

platform::Result<DecodedBitmap> decodeBitmap(const platform::InputFile& file, QSize size) {
    if (file.size() > kMaxBitmapFileBytes) {
        return naming(cannotDecode("the picture file is too large"), file);
    }
    std::vector<std::uint8_t> head(std::min<std::size_t>(platform::kBmpHeadBytes, file.size()));
    if (auto read = file.readAt(0, head); !read) return read.error();
    auto info = platform::inspectBmp(head, file.size());
    if (!info) return naming(info.error(), file);
    const QSize full(info->width, info->height);
    const QSize want = wanted(size, full);

    const auto plain = plainLayout(*info);
    if (!plain) {
        // Palettes, bit fields and compression are rare in faces: Qt's reader
        // with the whole file.
        std::vector<std::uint8_t> bytes(file.size());
        if (auto read = file.readAt(0, bytes); !read) return read.error();
        auto picture = decodeBitmap(bytes, want);
        if (!picture) return naming(picture.error(), file);
        return DecodedBitmap{std::move(*picture), full};
    }
    FileRows rows(file, *plain);
    QImage picture = decodePlainAt(*plain, want, rows);
    if (!rows.status()) return rows.status().error();
    auto image = checked(std::move(picture), want);
    if (!image) return naming(image.error(), file);
    return DecodedBitmap{std::move(*image), full};
}

platform::Result<QImage> decodeBitmapFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return cannotDecode("the picture cannot be read");
    if (file.size() > static_cast<qint64>(kMaxBitmapFileBytes)) {
        return cannotDecode("the picture file is too large");
    }
    const QByteArray bytes = file.readAll();
    return decodeBitmap({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size())});
}

}  // namespace controls
