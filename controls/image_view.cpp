#include "controls/image_view.h"

#include <QPainter>
#include <utility>

#include "controls/bitmap_decode.h"

namespace controls {

ImageView::ImageView(const platform::System& system, QWidget* parent)
    : QWidget(parent), system_(system) {
    setFocusPolicy(Qt::NoFocus);
}

void ImageView::setStretch(bool stretch) {
    stretch_ = stretch;
    if (!stretch_ && !size_.isEmpty()) resize(size_);
    update();
}

void ImageView::setPicture(const QImage& picture, std::string source) {
    undecoded_ = {};
    picture_ = picture;
    show(picture.size(), std::move(source));
}

platform::Result<void> ImageView::loadPicture(std::string_view windowsPath) {
    auto full = system_.fullPath(windowsPath);
    if (!full) return full.error();
    std::string file = full->str();
    auto bytes = system_.readFile(file, kMaxBitmapFileBytes);
    if (!bytes) return bytes.error();
    // A plain bitmap cannot fail to decode once its header has passed, so it
    // is decoded when first needed: at start-up one preview often replaces
    // another before anything is painted.
    if (const auto plain = plainBitmapSize(*bytes)) {
        undecoded_ = std::move(*bytes);
        picture_ = QImage();
        show(*plain, std::move(file));
        return {};
    }
    auto picture = decodeBitmap(*bytes);
    if (!picture) {
        platform::Error error = picture.error();
        error.path = file;
        return error;
    }
    setPicture(*picture, std::move(file));
    return {};
}

QImage ImageView::picture() const {
    return decoded();
}

const QImage& ImageView::decoded() const {
    if (!undecoded_.empty()) {
        auto picture = decodeBitmap(undecoded_);
        picture_ = picture ? std::move(*picture) : QImage();
        undecoded_ = {};
    }
    return picture_;
}

void ImageView::show(QSize size, std::string source) {
    size_ = size;
    source_ = std::move(source);
    scaled_ = QPixmap();
    if (!stretch_ && !size_.isEmpty()) resize(size_);
    update();
}

QSize ImageView::sizeHint() const {
    return size_.isEmpty() ? QWidget::sizeHint() : size_;
}

void ImageView::paintEvent(QPaintEvent* /*event*/) {
    if (size_.isEmpty()) return;
    QPainter painter(this);
    if (stretch_) {
        painter.drawPixmap(0, 0, scaledPicture());
    } else {
        painter.drawImage(QPoint(0, 0), decoded());
    }
}

const QPixmap& ImageView::scaledPicture() {
    // Scaling a full-size face is the costly part of a repaint; the box
    // rarely changes size, so it is done once per picture and size.
    const qreal ratio = devicePixelRatioF();
    if (!scaled_.isNull() && scaled_.deviceIndependentSize() == QSizeF(size()) &&
        scaled_.devicePixelRatio() == ratio) {
        return scaled_;
    }
    QImage scaled(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    scaled.setDevicePixelRatio(ratio);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), decoded());
    painter.end();
    scaled_ = QPixmap::fromImage(std::move(scaled));
    return scaled_;
}

}  // namespace controls
