// Header checks for Windows bitmaps. All sizes are computed in 64 bits from
// 32-bit fields, so no product or sum below can overflow.
#include "platform/bitmap/bmp.h"

#include "platform/bitmap/bmp_runs.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {

constexpr std::int64_t kFileHeader = 14;
constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;
enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

// Reads little-endian fields at offsets counted from the start of the file. Nothing here checks
// bounds, so inspectBmp must first prove that the header bytes are present.
struct Reader {
    std::span<const std::uint8_t> b;
    std::uint32_t u16(std::size_t at) const { return b[at] | (b[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const { return readU32le(b, at); }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
};

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative for top-down
    std::uint32_t bits = 0;
    std::uint32_t planes = 0;
    std::uint32_t compression = kRgb;
    std::int64_t colorsUsed = 0;
    std::int64_t paletteEntry = 4;  // bytes per palette entry
    bool core = false;              // the old 12-byte header
    int dotsPerMeterX = 0, dotsPerMeterY = 0;
};

// The path stays empty because these checks see only bytes, not the file's name.
Error bad(std::string reason) {
    return Error{ErrorKind::IoError, {}, std::move(reason)};
}

bool knownInfoSize(std::uint32_t size) {
    // BITMAPINFOHEADER, its V2 and V3 extensions, V4 and V5.
    return size == kInfoHeader || size == 52 || size == 56 || size == 108 || size == 124;
}

Header readHeader(const Reader& r, std::uint32_t infoSize) {
    Header h;
    if (infoSize == kCoreHeader) {
        h.width = r.u16(18);
        h.height = r.u16(20);
        h.planes = r.u16(22);
        h.bits = r.u16(24);
        // Old palettes store three colour bytes per entry, without the fourth, reserved byte of
        // the newer ones.
        h.paletteEntry = 3;
        h.core = true;
        return h;
    }
    h.width = r.i32(18);
    h.height = r.i32(22);
    h.planes = r.u16(26);
    h.bits = r.u16(28);
    h.compression = r.u32(30);
    h.colorsUsed = r.u32(46);
    h.dotsPerMeterX = r.i32(38);
    h.dotsPerMeterY = r.i32(42);
    return h;
}

std::string checkFormat(const Header& h) {
    if (h.width <= 0) return QT_TRANSLATE_NOOP("platform::Reason", "the width is not positive");
    if (h.height == 0) return QT_TRANSLATE_NOOP("platform::Reason", "the height is zero");
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    if (h.width > kMaxBmpPixels || rows > kMaxBmpPixels || h.width * rows > kMaxBmpPixels) {
        return QT_TRANSLATE_NOOP("platform::Reason", "the picture is too large");
    }
    if (h.planes != 1) return QT_TRANSLATE_NOOP("platform::Reason", "the plane count is not 1");
    const auto b = h.bits;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) {
        return "unsupported colour depth " + std::to_string(b);
    }
    if (h.core && (b == 16 || b == 32))
        return QT_TRANSLATE_NOOP("platform::Reason", "unsupported colour depth for an old header");
    switch (h.compression) {
        case kRgb:
            break;
        case kRle8:
            if (b != 8)
                return QT_TRANSLATE_NOOP("platform::Reason",
                                         "RLE8 compression needs 8 bits per pixel");
            break;
        case kRle4:
            if (b != 4)
                return QT_TRANSLATE_NOOP("platform::Reason",
                                         "RLE4 compression needs 4 bits per pixel");
            break;
        case kBitfields:
            if (b != 16 && b != 32)
                return QT_TRANSLATE_NOOP("platform::Reason",
                                         "bit fields need 16 or 32 bits per pixel");
            break;
        default:
            return "unsupported compression " + std::to_string(h.compression);
    }
    if ((h.compression == kRle8 || h.compression == kRle4) && h.height < 0) {
        return QT_TRANSLATE_NOOP("platform::Reason", "a compressed picture cannot be top-down");
    }
    if (b <= 8 && h.colorsUsed > (std::int64_t{1} << b))
        return QT_TRANSLATE_NOOP("platform::Reason", "the palette is too large");
    return {};
}

// Palette (and the masks after a plain info header) and pixel data, against
// the bytes present.
std::string checkLayout(const Header& h, std::uint32_t infoSize, std::int64_t pixelOffset,
                        std::int64_t size) {
    std::int64_t tablesEnd = kFileHeader + infoSize;
    if (infoSize == kInfoHeader && h.compression == kBitfields) tablesEnd += 12;
    std::int64_t colors = h.colorsUsed;
    if (colors == 0 && h.bits <= 8) colors = std::int64_t{1} << h.bits;
    tablesEnd += colors * h.paletteEntry;
    if (tablesEnd > size)
        return QT_TRANSLATE_NOOP("platform::Reason",
                                 "the colour table runs past the end of the file");
    if (pixelOffset < tablesEnd)
        return QT_TRANSLATE_NOOP("platform::Reason", "the pixel data overlaps the headers");
    if (pixelOffset >= size)
        return QT_TRANSLATE_NOOP("platform::Reason",
                                 "the pixel data lies past the end of the file");
    if (h.compression == kRle8 || h.compression == kRle4) return {};
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    const std::int64_t rowBytes = (h.width * h.bits + 31) / 32 * 4;
    if (rowBytes * rows > size - pixelOffset)
        return QT_TRANSLATE_NOOP("platform::Reason", "the pixel data is cut short");
    return {};
}

}  // namespace

Result<BmpInfo> inspectBmp(std::span<const std::uint8_t> bytes) {
    return inspectBmp(bytes, bytes.size());
}

Result<BmpInfo> inspectBmp(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    const Reader r{head};
    // Beyond any real file; keeps every sum below in range.
    const auto size = static_cast<std::int64_t>(std::min<std::uint64_t>(fileSize, 1ull << 62));
    const auto have = static_cast<std::int64_t>(std::min<std::uint64_t>(head.size(), fileSize));
    if (have < kFileHeader + 4)
        return bad(QT_TRANSLATE_NOOP("platform::Reason", "too short for a bitmap"));
    if (head[0] != 'B' || head[1] != 'M')
        return bad(QT_TRANSLATE_NOOP("platform::Reason", "not a bitmap (no BM signature)"));
    const std::uint32_t infoSize = r.u32(14);
    if (infoSize != kCoreHeader && !knownInfoSize(infoSize)) {
        return bad("unknown bitmap header size " + std::to_string(infoSize));
    }
    if (have < kFileHeader + infoSize)
        return bad(QT_TRANSLATE_NOOP("platform::Reason", "the bitmap header is cut short"));
    const Header h = readHeader(r, infoSize);
    if (std::string why = checkFormat(h); !why.empty()) return bad(std::move(why));
    if (std::string why = checkLayout(h, infoSize, r.u32(10), size); !why.empty()) {
        return bad(std::move(why));
    }
    BmpInfo info;
    info.width = static_cast<int>(h.width);
    info.height = static_cast<int>(h.height < 0 ? -h.height : h.height);
    info.bitsPerPixel = static_cast<int>(h.bits);
    info.topDown = h.height < 0;
    info.headerSize = infoSize;
    info.compression = h.compression;
    info.pixelOffset = r.u32(10);
    info.dotsPerMeterX = h.dotsPerMeterX;
    info.dotsPerMeterY = h.dotsPerMeterY;
    return info;
}

Result<BmpInfo> checkBmp(std::span<const std::uint8_t> bytes) {
    auto info = inspectBmp(bytes);
    if (!info || !info->compressed()) return info;
    if (auto runs = walkRuns(*info, bytes.subspan(info->pixelOffset)); !runs) return runs.error();
    return info;
}

}  // namespace platform
