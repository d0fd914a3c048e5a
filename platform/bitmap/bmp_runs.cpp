#include "platform/bitmap/bmp_runs.h"

#include <string>

namespace platform {
namespace {

constexpr std::uint32_t kRle4 = 2;

Error bad(std::string reason) {
    return Error{ErrorKind::IoError, {}, std::move(reason)};
}

const char* const kCut =
    QT_TRANSLATE_NOOP("platform::Reason", "the compressed pixel data is cut short");
const char* const kPastEdge =
    QT_TRANSLATE_NOOP("platform::Reason", "a run passes the right edge of the picture");

class Walker {
  public:
    Walker(const BmpInfo& info, std::span<const std::uint8_t> data)
        : data_(data),
          width_(info.width),
          height_(info.height),
          nibbles_(info.compression == kRle4) {}

    Result<void> walk() {
        // Once every row is done, what follows (the end mark too) is optional.
        while (y_ < height_ && !ended_) {
            if (at_ + 2 > data_.size()) return bad(kCut);
            const int count = data_[at_], value = data_[at_ + 1];
            at_ += 2;
            if (count > 0) {
                if (count > width_ - x_) return bad(kPastEdge);
                x_ += count;
                continue;
            }
            if (auto step = escape(value); !step) return step;
        }
        return {};
    }

  private:
    Result<void> escape(int code) {
        switch (code) {
            case 0:  // end of line
                x_ = 0;
                ++y_;
                return {};
            case 1:  // end of bitmap: the rows left keep the background
                ended_ = true;
                return {};
            case 2:
                return move();
            default:
                return absolute(code);
        }
    }

    Result<void> move() {
        if (at_ + 2 > data_.size()) return bad(kCut);
        const int dx = data_[at_], dy = data_[at_ + 1];
        at_ += 2;
        if (dx > width_ - x_) return bad(kPastEdge);
        if (dy > height_ - 1 - y_)
            return bad(
                QT_TRANSLATE_NOOP("platform::Reason", "a run passes the last row of the picture"));
        x_ += dx;
        y_ += dy;
        return {};
    }

    // `count` pixels stored as they are, padded to a 16-bit boundary.
    Result<void> absolute(int count) {
        const auto n = static_cast<std::size_t>(count);
        const std::size_t bytes = nibbles_ ? (n + 1) / 2 : n;
        if (count > width_ - x_) return bad(kPastEdge);
        if (at_ + ((bytes + 1) & ~std::size_t{1}) > data_.size()) return bad(kCut);
        at_ += (bytes + 1) & ~std::size_t{1};
        x_ += count;
        return {};
    }

    std::span<const std::uint8_t> data_;
    int width_, height_;
    bool nibbles_;
    std::size_t at_ = 0;
    int x_ = 0, y_ = 0;
    bool ended_ = false;
};

}  // namespace

Result<void> walkRuns(const BmpInfo& info, std::span<const std::uint8_t> data) {
    return Walker(info, data).walk();
}

}  // namespace platform
