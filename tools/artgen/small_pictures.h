// The program's icon, the list icons and the About panel's pictures.
#pragma once

#include <QImage>

namespace artgen {

// A small calculator on white, drawn for each size rather than scaled so the
// keys stay crisp at 16 pixels. `size` is 16, 24 or 32.
QImage drawProgramIcon(int size);

// 16 x 16 on a transparent background, for the folder and drive lists.
QImage drawFolderIcon(bool open);  // a yellow folder, its flap open or shut
QImage drawDriveIcon(bool ready);  // a drive whose lamp is lit when it is ready

QImage drawAboutQuestion();  // 20 x 20: a question mark in a speech bubble, on white
QImage drawAboutClose();     // 13 x 13: a white cross on red
QImage drawAboutPortrait();  // 48 x 48: a friendly drawn face, nobody in particular

}  // namespace artgen
