// What the window is to users of assistive technology and of dark or
// high-contrast themes. The controls are found by their names, so the window
// only makes one call once it has built them.
#pragma once

class QMessageBox;
class QWidget;

namespace app {

// Names the controls a user meets, makes the window a window and the hidden
// helper lists invisible to assistive technology, and keeps every text that
// sits on a fixed background readable under any theme.
void makeAccessible(QWidget& window);

// A message box's icon is a picture like any other: named for what it
// says (its kind: "Warning"), so a screen reader does not meet it unnamed.
void nameMessageIcon(QMessageBox& box);

}  // namespace app
