// The 45-key keypad of the face: five columns by nine rows, each key with its
// legend and the second-function name printed above it.
#pragma once

#include <QPainter>
#include <QRect>

#include "skin_style.h"

namespace artgen {

inline constexpr int kKeyColumns = 5;
inline constexpr int kKeyRows = 9;

// Size of the keypad area; the face places it below the card slot.
inline constexpr int kKeypadWidth = 406;
inline constexpr int kKeypadHeight = 592;

// Draws the keypad with its top-left corner at `origin`. Pressed keys sit
// lower and darker; the simulator swaps them in while a key is held.
void drawKeypad(QPainter& painter, QPoint origin, const SkinStyle& style, bool pressed);

}  // namespace artgen
