// Text that stays readable where the window fixes a background colour: the
// theme's text colour is replaced where it reads below 4.5:1 on that
// background (white text of a dark theme on the light-blue lists). Colours the
// window fixes itself are kept; they were chosen for light backgrounds, so a
// dark theme fill under one of them gives way to its parent's background.
#pragma once

#include <QColor>

class QWidget;

namespace app {

// WCAG contrast ratio, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

void keepTextReadable(QWidget& window);

}  // namespace app
