#include "controls/label.h"

#include <QFont>

namespace controls {
namespace {

// Kept clear on both sides of a fixed box's text, so a text that fills its
// box still does not touch what stands beside the box.
constexpr int kInset = 2;

}  // namespace

Label::Label(QWidget* parent) : QLabel(parent), font_(font()) {
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    fit();
}

void Label::setFontSpec(const QString& family, double pointSize, bool bold) {
    font_ = QFont(family);
    font_.setPointSizeF(pointSize);
    font_.setBold(bold);
    setFont(font_);
    fit();
}

void Label::setTextColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void Label::setFill(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    setAutoFillBackground(true);
}

void Label::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    fit();
}

void Label::setRoom(int pixels) {
    room_ = pixels;
    fit();
}

// Hidden, nothing is measured: a hidden panel's labels cost no font loading
// at start-up.
void Label::fit() {
    fitPending_ = !isVisible();
    if (fitPending_) return;
    if (autoSize_) {
        if (room_ > 0) shrinkTo(room_ - 2 * margin());
        resize(sizeHint());
    } else {
        shrinkTo(contentsRect().width() - 2 * margin() - 2 * kInset);
    }
}

void Label::shrinkTo(int width) {
    QFont f = font_;
    // Down to half the size; smaller than that nobody reads it anyway.
    const double smallest = font_.pointSizeF() / 2;
    while (QFontMetrics(f).horizontalAdvance(text()) > width && f.pointSizeF() > smallest)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    if (f != font()) setFont(f);
}

QRect Label::textRect() const {
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QRect drawn =
        QFontMetrics(font()).boundingRect(box, static_cast<int>(alignment()), text());
    return drawn.translated(pos());
}

void Label::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    // Qt already reports the label visible here, so fit() resizes and clears the flag.
    if (fitPending_) fit();
}

void Label::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (!autoSize_ && isVisible()) fit();
}

}  // namespace controls
