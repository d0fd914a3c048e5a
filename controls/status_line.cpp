#include "controls/status_line.h"

#include <QEvent>
#include <QFontMetrics>

namespace controls {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void StatusLine::setStatus(const QString& line, const QString& full) {
    line_ = line;
    setToolTip(full);
    setAccessibleName(line);
    setAccessibleDescription(full);
    showFitted();
}

void StatusLine::showFitted() {
    const int room = contentsRect().width();
    setText(room > 0 ? fontMetrics().elidedText(line_, Qt::ElideRight, room) : line_);
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showFitted();
}

void StatusLine::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // Another font (a theme, a scale) fits another part of the line.
    if (event->type() == QEvent::FontChange) showFitted();
}

}  // namespace controls
