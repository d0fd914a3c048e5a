// Qt gives up on a display it cannot reach (none set, no server there, or
// one refusing more clients) with qFatal, which aborts the program. The
// chooser says so on stderr instead, where there is no window to say it in,
// and ends with a plain failure status.
#pragma once

#include <memory>

#include <QApplication>

namespace app {

// The application on its display; a display that cannot be reached ends
// the program here with EXIT_FAILURE after a line on stderr naming it.
std::unique_ptr<QApplication> openDisplay(int& argc, char** argv);

}  // namespace app
