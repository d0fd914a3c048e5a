#include "controls/picture.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include "controls/accessible_controls.h"

namespace controls {
namespace {

// 11.6:1 against white, so the mark shows on light pictures and backgrounds.
const QColor kFocusMark(0x20, 0x20, 0x20);

}  // namespace

Picture::Picture(QWidget* parent) : QLabel(parent) {
    installAccessibleControls();
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Picture::setPicture(const QPixmap& picture) {
    setPixmap(picture);
    fit();
}

void Picture::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    fit();
}

void Picture::fit() {
    const QPixmap shown = pixmap();
    if (!autoSize_ || shown.isNull()) return;
    const int frame = 2 * frameWidth();
    resize(shown.deviceIndependentSize().toSize() + QSize(frame, frame));
}

bool Picture::isClickable() const {
    return isSignalConnected(QMetaMethod::fromSignal(&Picture::clicked));
}

void Picture::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
    pressed_ = true;
    event->accept();
}

// A click is a press and a release on the picture, as with a button: moving
// off before letting go cancels it.
void Picture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint())) emit clicked();
}

void Picture::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            if (!event->isAutoRepeat()) emit clicked();
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}

void Picture::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // The style's mark may be a pale ring (Fusion); a dotted rectangle, as
    // classic dialogs draw, is seen on any picture.
    QPainter painter(this);
    painter.setPen(QPen(kFocusMark, 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace controls
