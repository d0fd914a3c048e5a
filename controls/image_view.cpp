#include "controls/image_view.h"

#include <QPainter>
#include <utility>

#include "controls/accessible_controls.h"
#include "controls/bitmap_decode.h"

namespace controls {

ImageView::ImageView(const platform::System& system, QWidget* parent)
    : QWidget(parent), system_(system) {
    setFocusPolicy(Qt::NoFocus);
    installAccessibleControls();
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
    stamp_ = {};
    adopt(picture.size(), std::move(source));
}

platform::Result<void> ImageView::loadPicture(std::string_view windowsPath) {
    auto file = system_.openInput(windowsPath, kMaxBitmapFileBytes);
    if (!file) return file.error();
    // The same face is often loaded twice in a row (at start-up, and while
    // browsing folders without bitmaps).
    const QSize want = drawnSize().isEmpty() ? fullSize_ : drawnSize();
    if (given_.isNull() && !shown_.isNull() && shown_.size() == want &&
        file->stamp().unchangedSince(stamp_)) {
        source_ = file->path();
        return {};
    }
    auto decoded = decodeBitmap(*file, drawnSize());
    if (!decoded) return decoded.error();
    given_ = QImage();
    shown_ = std::move(decoded->image);
    stamp_ = file->stamp();
    adopt(decoded->fullSize, file->path());
    return {};
}

void ImageView::adopt(QSize fullSize, std::string source) {
    fullSize_ = fullSize;
    source_ = std::move(source);
    // Assistive technology hears which file is shown; Qt announces the change.
    setAccessibleDescription(QString::fromStdString(source_));
    if (!stretch_ && !fullSize_.isEmpty()) resize(fullSize_);
    refit();
    update();
}

void ImageView::refit() {
    const QSize want = drawnSize().isEmpty() ? fullSize_ : drawnSize();
    if (want.isEmpty() || shown_.size() == want || (given_.isNull() && shown_.isNull())) return;
    if (!given_.isNull()) {
        shown_ = fitPicture(given_, want);
        return;
    }
    // The file is read again at the new size; if it is gone, the copy at
    // hand is scaled instead.
    auto file = system_.openInput(source_, kMaxBitmapFileBytes);
    auto again =
        file ? decodeBitmap(*file, drawnSize()) : platform::Result<DecodedBitmap>(file.error());
    if (again) {
        shown_ = std::move(again->image);
        stamp_ = file->stamp();
    } else if (!shown_.isNull()) {
        shown_ = fitPicture(shown_, want);
        stamp_ = {};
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
