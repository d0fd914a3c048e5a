// The program's icon and the About panel's pictures.
#pragma once

#include <QImage>

namespace artgen {

// A small calculator on white, drawn for each size rather than scaled so the
// keys stay crisp at 16 pixels. `size` is 16, 24 or 32.
QImage drawProgramIcon(int size);

QImage drawAboutQuestion();  // 20 x 20: a question mark in a speech bubble, on white
QImage drawAboutClose();     // 13 x 13: a white cross on red
QImage drawAboutPortrait();  // 48 x 48: a friendly drawn face, nobody in particular

}  // namespace artgen
