#include "controls/panel.h"

#include "controls/accessible_controls.h"

#include "controls/twips.h"

namespace controls {

Panel::Panel(QWidget* parent) : QFrame(parent) {
    installAccessibleControls();
    // A sunken box with a one-pixel line draws the etched edge of a group box.
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setLineWidth(1);
    setMidLineWidth(0);
    setAutoFillBackground(true);
}

void Panel::setBackground(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void Panel::setTopTwips(int top) {
    move(x(), twips(top));
}

}  // namespace controls
