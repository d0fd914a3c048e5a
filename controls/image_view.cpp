#include "controls/image_view.h"

#include <QPainter>
#include <utility>

#include "controls/bitmap_decode.h"

namespace controls {
namespace {

platform::Result<DecodedBitmap> decodeFile(const platform::System& system,
                                           std::string_view windowsPath, QSize size) {
    auto file = system.openInput(windowsPath, kMaxBitmapFileBytes);
    if (!file) return file.error();
    return decodeBitmap(*file, size);
}

}  // namespace

ImageView::ImageView(const platform::System& system, QWidget* parent)
    : QWidget(parent), system_(system) {
    setFocusPolicy(Qt::NoFocus);
}

void ImageView::setStretch(bool stretch) {
    stretch_ = stretch;
    refit();
    if (!stretch_ && !fullSize_.isEmpty()) resize(fullSize_);
    update();
}

QSize ImageView::drawnSize() const {
    return stretch_ ? size() * devicePixelRatio() : QSize();
}

void ImageView::setPicture(const QImage& picture, std::string source) {
    given_ = picture;
    shown_ = QImage();
    adopt(picture.size(), std::move(source));
}

platform::Result<void> ImageView::loadPicture(std::string_view windowsPath) {
    auto decoded = decodeFile(system_, windowsPath, drawnSize());
    if (!decoded) return decoded.error();
    given_ = QImage();
    shown_ = std::move(decoded->image);
    adopt(decoded->fullSize, system_.fullPath(windowsPath)->str());
    return {};
}

void ImageView::adopt(QSize fullSize, std::string source) {
    fullSize_ = fullSize;
    source_ = std::move(source);
    if (!stretch_ && !fullSize_.isEmpty()) resize(fullSize_);
    refit();
    update();
}

void ImageView::refit() {
    const QSize want = drawnSize().isEmpty() ? fullSize_ : drawnSize();
    if (want.isEmpty() || shown_.size() == want || (given_.isNull() && shown_.isNull())) return;
    if (!given_.isNull()) {
        shown_ = given_.size() == want
                     ? given_
                     : given_.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return;
    }
    // The file is read again at the new size; if it is gone, the copy at
    // hand is scaled instead.
    if (auto again = decodeFile(system_, source_, drawnSize())) {
        shown_ = std::move(again->image);
    } else if (!shown_.isNull()) {
        shown_ = shown_.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
}

void ImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (stretch_) refit();
}

QSize ImageView::sizeHint() const {
    return fullSize_.isEmpty() ? QWidget::sizeHint() : fullSize_;
}

void ImageView::paintEvent(QPaintEvent* /*event*/) {
    if (shown_.isNull()) return;
    QPainter painter(this);
    if (!stretch_) {
        painter.drawImage(QPoint(0, 0), shown_);
        return;
    }
    // Drawn pixel for pixel unless the screen's ratio changed since it was fitted.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), shown_);
}

}  // namespace controls
