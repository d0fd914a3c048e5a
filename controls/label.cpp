/*
 * Setters that can affect the size end in fit(), which resizes a visible label at once or leaves
 * fitPending_ for showEvent() to settle; the colour setters leave the size alone.
 */
#include "controls/label.h"

#include <QFont>

namespace controls {

Label::Label(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    fit();
}

void Label::setFontSpec(const QString& family, double pointSize, bool bold) {
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    setFont(f);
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

void Label::fit() {
    // Recomputed on each call, so turning auto-size off also drops a pending fit.
    fitPending_ = autoSize_ && !isVisible();
    if (autoSize_ && !fitPending_) resize(sizeHint());
}

void Label::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    // Qt already reports the label visible here, so fit() resizes and clears the flag.
    if (fitPending_) fit();
}

}  // namespace controls
