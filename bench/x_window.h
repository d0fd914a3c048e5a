// Watches an X display for a program's window and types into it as a user
// would: XTest key events through the input focus, since Qt drops events
// sent to a window directly.
#pragma once

#include <X11/Xlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_util.h"

namespace bench {

class XWatcher {
  public:
    XWatcher();  // the display named by DISPLAY; exits the benchmark without one
    ~XWatcher();
    XWatcher(const XWatcher&) = delete;
    XWatcher& operator=(const XWatcher&) = delete;

    // The first window of process pid titled `title` that is mapped after
    // this call, or None when the process ends first or timeoutMs passes.
    Window waitForMapped(int pid, int pidfd, const std::string& title, int timeoutMs);
    // Focuses the window and types Alt+E.
    void altE(Window window);
    // Focuses the window and types Alt with `key` (an X keysym: XK_o).
    void altKey(Window window, KeySym key);

  private:
    bool belongsTo(Window window, int pid, const std::string& title);
    std::string property(Window window, Atom name);

    Display* display_;
    Atom pidAtom_, netNameAtom_;
};

// One start to a program's window and out: argv spawned in cwd with env,
// timed from the fork to the map of its window titled `title`, then Alt with
// exitKey, and waited for. False, said on stderr under `label`, when no
// window came within mapTimeoutMs, the key did not end it, or it failed.
struct WindowStart {
    double mapped = 0;  // seconds to the mapped window
    ChildRun run;
};
bool startToWindow(XWatcher& x, const std::string& label, const std::vector<std::string>& argv,
                   const std::filesystem::path& cwd, const std::vector<std::string>& env,
                   const std::string& title, KeySym exitKey, int mapTimeoutMs, WindowStart& out);

}  // namespace bench
