// Controls are laid out in twips and found by their names.
#pragma once

#include <QString>

#include "controls/twips.h"

namespace app {

template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(controls::twipsRect(left, top, width, height));
    return widget;
}

}  // namespace app
