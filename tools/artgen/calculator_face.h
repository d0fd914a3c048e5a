// The calculator face: case, LED display, maker's strip, card slot and keypad,
// drawn in one skin's colours. The same drawing is the program's built-in face
// and every skin's "ti59-6.bmp".
#pragma once

#include <QImage>
#include <QSize>

#include "skin_style.h"

namespace artgen {

inline constexpr QSize kFaceSize{406, 776};

QImage drawFace(const SkinStyle& style);

// The keypad alone with every key held down, for the simulator's key feedback.
QImage drawPressedKeypad(const SkinStyle& style);

// The glyphs the simulator pastes into its display, side by side: 0-9, '-',
// 'E', a lone decimal point and a blank cell.
QImage drawDisplayGlyphs(const SkinStyle& style);

// A magnetic program card with its stripe and A-E writing fields.
QImage drawProgramCard(const SkinStyle& style);

}  // namespace artgen
