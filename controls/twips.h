// Window units: positions and sizes are laid out in twips, 15 to a logical
// pixel; Qt scales logical pixels for HiDPI screens.
#pragma once

#include <QRect>

namespace controls {

// Twips to logical pixels, rounded half away from zero.
constexpr int twips(int t) {
    return t >= 0 ? (t + 7) / 15 : -((-t + 7) / 15);
}

// Each edge is converted on its own, so adjacent boxes in twips stay adjacent.
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

}  // namespace controls
