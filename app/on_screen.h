// The window starts where it was laid out when that fits the screen; at a
// large scale factor or on a small screen it is moved, never resized, to lie
// inside the screen's available area.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace app {

// Where a frame of that size goes to lie inside the area, moved as little as
// possible; one larger than the area keeps to its top-left corner.
QPoint insideArea(const QRect& frame, const QRect& area);

// Call before the window is shown, so it never appears off the screen.
void keepOnScreen(QWidget& window);

}  // namespace app
