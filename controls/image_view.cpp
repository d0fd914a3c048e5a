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
    if (!stretch_ && !picture_.isNull()) resize(picture_.size());
    update();
}

void ImageView::setPicture(const QImage& picture, std::string source) {
    show(picture, std::move(source));
}

platform::Result<void> ImageView::loadPicture(std::string_view windowsPath) {
    auto full = system_.fullPath(windowsPath);
    if (!full) return full.error();
    std::string file = full->str();
    auto bytes = system_.readFile(file, kMaxBitmapFileBytes);
    if (!bytes) return bytes.error();
    auto picture = decodeBitmap(*bytes);
    if (!picture) {
        platform::Error error = picture.error();
        error.path = file;
        return error;
    }
    show(std::move(*picture), std::move(file));
    return {};
}

void ImageView::show(QImage picture, std::string source) {
    picture_ = std::move(picture);
    source_ = std::move(source);
    if (!stretch_ && !picture_.isNull()) resize(picture_.size());
    update();
}

QSize ImageView::sizeHint() const {
    return picture_.isNull() ? QWidget::sizeHint() : picture_.size();
}

void ImageView::paintEvent(QPaintEvent* /*event*/) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    if (stretch_) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture_);
    } else {
        painter.drawImage(QPoint(0, 0), picture_);
    }
}

}  // namespace controls
