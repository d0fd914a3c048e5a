/*
 * Starts a program, waits for its window to be mapped, and ends it with an Alt key chord, timing
 * the way. The watcher subscribes to map events on the root window when it is built, so it has to
 * exist before the program is spawned. startToWindow ties the steps together through a pidfd,
 * which lets a single poll wait for X traffic and for the end of the process.
 */
#include "bench/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bench/bench_util.h"

namespace bench {

namespace {

// Windows of programs that have just ended vanish under our feet; their
// errors say nothing about the run.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

XWatcher::XWatcher() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        std::fprintf(stderr, "bench_startup: no X display (DISPLAY=%s)\n",
                     std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "");
        std::exit(2);
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "bench_startup: the X server has no XTest extension\n");
        std::exit(2);
    }
    // Xlib's default handler ends the process on an X error, so reading a property of a window
    // that is already gone would stop the benchmark.
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
    netNameAtom_ = XInternAtom(display_, "_NET_WM_NAME", False);
    XSync(display_, True);  // nothing mapped before now counts
}

XWatcher::~XWatcher() {
    XCloseDisplay(display_);
}

// Gives 8-bit data as text and the first 32-bit item as a decimal number; a property that is
// absent gives an empty string.
std::string XWatcher::property(Window window, Atom name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display_, window, name, 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 8) value.assign(reinterpret_cast<const char*>(data), count);
        // Xlib hands over format 32 items as longs, even where a long has 64 bits.
        if (format == 32 && count > 0) value = std::to_string(*reinterpret_cast<long*>(data));
    }
    if (data != nullptr) XFree(data);
    return value;
}

bool XWatcher::belongsTo(Window window, int pid, const std::string& title) {
    // Compared as text: pid 4711 matches "4711", and a window without the property gives "", which
    // matches no pid.
    if (property(window, pidAtom_) != std::to_string(pid)) return false;
    return property(window, netNameAtom_) == title || property(window, XA_WM_NAME) == title;
}

Window XWatcher::waitForMapped(int pid, int pidfd, const std::string& title, int timeoutMs) {
    const auto start = Clock::now();
    for (;;) {
        // Empty Xlib's own queue before polling: the property round trips may already have read
        // events off the socket, and poll would not wake for those.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify && belongsTo(event.xmap.window, pid, title)) {
                return event.xmap.window;
            }
        }
        // Recomputed on every pass so that unrelated events cannot stretch the limit: 1500 ms into
        // 60000 leaves 58500.
        const int left = timeoutMs - static_cast<int>(secondsSince(start) * 1000);
        if (left <= 0) return None;
        pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {pidfd, POLLIN, 0}};
        if (::poll(fds, 2, left) > 0 && (fds[1].revents & POLLIN) != 0) return None;  // ended
    }
}

void XWatcher::altE(Window window) {
    altKey(window, XK_e);
}

void XWatcher::altKey(Window window, KeySym key) {
    const KeyCode alt = XKeysymToKeycode(display_, XK_Alt_L);
    const KeyCode code = XKeysymToKeycode(display_, key);
    // Focus comes first because XTest keys go to whichever window holds it.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XTestFakeKeyEvent(display_, alt, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XTestFakeKeyEvent(display_, alt, False, CurrentTime);
    // Callers next wait on the process, not on X, so unflushed requests could stay in the buffer.
    XFlush(display_);
}

bool startToWindow(XWatcher& x, const std::string& label, const std::vector<std::string>& argv,
                   const std::filesystem::path& cwd, const std::vector<std::string>& env,
                   const std::string& title, KeySym exitKey, int mapTimeoutMs, WindowStart& out) {
    const auto start = Clock::now();
    const int pid = spawn(argv, cwd, env);
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        std::perror("pidfd_open (needs Linux 5.3)");
        ::kill(pid, SIGKILL);
        reap(pid, start);
        return false;
    }
    const Window w = x.waitForMapped(pid, pidfd, title, mapTimeoutMs);
    out.mapped = secondsSince(start);
    bool ok = w != None;
    if (ok) {
        x.altKey(w, exitKey);
        // Polling the pidfd does not reap the process, so its status and usage are still there for
        // reap.
        pollfd fd{pidfd, POLLIN, 0};
        ok = ::poll(&fd, 1, 20000) > 0;
    }
    // Killed before reaping, or the wait could hang on a program that ignored the key.
    if (!ok) ::kill(pid, SIGKILL);
    out.run = reap(pid, start);
    ::close(pidfd);
    if (!ok || out.run.status != 0) {
        std::fprintf(stderr, "%s: %s (status %d)\n", label.c_str(),
                     w == None ? "no window appeared" : "Alt+E did not end it", out.run.status);
        return false;
    }
    return true;
}

}  // namespace bench
