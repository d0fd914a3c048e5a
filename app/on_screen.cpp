#include "app/on_screen.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace app {

QPoint insideArea(const QRect& frame, const QRect& area) {
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

void keepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return;
    // Before the first show the frame is not known yet; the window's own box
    // is what must fit.
    const QRect frame = window.frameGeometry();
    const QPoint to = insideArea(frame, screen->availableGeometry());
    if (to != frame.topLeft()) window.move(to);
}

}  // namespace app
