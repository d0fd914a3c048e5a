/* Drops files on a window the way a file manager does, through the X drag
 * and drop protocol (XDND): it owns XdndSelection, sends XdndEnter,
 * XdndPosition and XdndDrop to the window found by its title, answers the
 * request for the data with a text/uri-list, and waits for XdndFinished.
 *
 *     xdnd_drop <window title> <file>...
 *
 * Exits 0 when the window took the drop, 1 when it refused it, 2 on any
 * other failure (no window, no answer in time); says why on stderr. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Highest XDND version spoken here; main lowers it to the target's own version when that is
   smaller. */
enum { kVersion = 5 };
static const int kFindSeconds = 10, kAcceptSeconds = 10, kFinishSeconds = 60;

static Display* dpy;
/* source is this program's own window, never mapped, which owns the selection. target is the
   window found by title, and messages name it even when they are delivered to a proxy. */
static Window source, target;
static Atom aAware, aProxy, aEnter, aPosition, aStatus, aDrop, aFinished, aSelection, aCopy,
    aUriList, aTargets;
static char* uriList;

static void die(int status, const char* what) {
    fprintf(stderr, "xdnd_drop: %s\n", what);
    exit(status);
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int titled(Window w, const char* title) {
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False), type;
    int format;
    unsigned long count, left;
    unsigned char* name = NULL;
    int same = 0;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), 0, 1024, False, utf8,
                           &type, &format, &count, &left, &name) == Success &&
        name != NULL) {
        /* Xlib puts a zero byte after the property data, so strcmp is fine here. A window that has
           this property is judged by it alone; the older WM_NAME below is read only when it is
           absent. */
        same = strcmp((const char*)name, title) == 0;
        XFree(name);
        return same;
    }
    char* plain = NULL;
    if (XFetchName(dpy, w, &plain) && plain != NULL) {
        same = strcmp(plain, title) == 0;
        XFree(plain);
    }
    return same;
}

/* The first mapped window below `w` with that title, depth first. */
static Window findTitled(Window w, const char* title) {
    XWindowAttributes a;
    /* IsViewable also requires every ancestor to be mapped, so a window inside a hidden parent
       does not match. */
    if (XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable && titled(w, title)) return w;
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window found = None;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n)) return None;
    for (unsigned int i = 0; i < n && found == None; ++i) found = findTitled(children[i], title);
    if (children != NULL) XFree(children);
    return found;
}

/* A window property of one 32-bit value, or 0. */
static unsigned long property(Window w, Atom name, Atom type) {
    Atom got;
    int format;
    unsigned long count, left, value = 0;
    unsigned char* data = NULL;
    if (XGetWindowProperty(dpy, w, name, 0, 1, False, type, &got, &format, &count, &left, &data) ==
            Success &&
        data != NULL) {
        /* Xlib hands back format 32 data as an array of C longs, even where a long has 64 bits, so
           reading through a 32-bit type would be wrong. */
        if (count == 1 && format == 32) value = *(unsigned long*)data;
        XFree(data);
    }
    return value;
}

/* file:// URIs, one a line ending in CRLF as text/uri-list asks. */
static char* makeUriList(int count, char** files) {
    size_t size = 1;
    for (int i = 0; i < count; ++i) size += 7 + 3 * strlen(files[i]) + 2;
    char* out = malloc(size);
    if (out == NULL) die(2, "out of memory");
    char* at = out;
    for (int i = 0; i < count; ++i) {
        at += sprintf(at, "file://");
        /* Bytes are read unsigned so that %02X gives exactly two digits. A negative char would
           print as eight and overrun the size computed above. UTF-8 bytes are escaped singly: C3
           A9 becomes %C3%A9. */
        for (const unsigned char* c = (const unsigned char*)files[i]; *c != 0; ++c) {
            if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                strchr("/-._~", *c) != NULL) {
                *at++ = (char)*c;
            } else {
                at += sprintf(at, "%%%02X", *c);
            }
        }
        at += sprintf(at, "\r\n");
    }
    *at = 0;
    return out;
}

static void sendXdnd(Window to, Atom type, long l1, long l2, long l3, long l4) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    /* The event names the real target even when `to` is its proxy, so that the proxy can tell
       which window is meant. */
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)source;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(dpy, to, False, NoEventMask, &e);
    XFlush(dpy);
}

/* The data, asked for by the target whenever it likes (Qt asks already
 * while deciding whether to accept). */
static void answer(const XSelectionRequestEvent* r) {
    XEvent reply;
    memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = r->requestor;
    reply.xselection.selection = r->selection;
    reply.xselection.target = r->target;
    reply.xselection.time = r->time;
    /* Old clients may leave the property as None, in which case the target atom serves as the
       property name. Setting it to None further down is how a request is refused, and a reply goes
       out either way so that the requestor is not left waiting. */
    reply.xselection.property = r->property != None ? r->property : r->target;
    if (r->selection != aSelection) {
        reply.xselection.property = None;
    } else if (r->target == aUriList) {
        XChangeProperty(dpy, r->requestor, reply.xselection.property, aUriList, 8, PropModeReplace,
                        (const unsigned char*)uriList, (int)strlen(uriList));
    } else if (r->target == aTargets) {
        Atom targets[] = {aTargets, aUriList};
        XChangeProperty(dpy, r->requestor, reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                        (const unsigned char*)targets, 2);
    } else {
        reply.xselection.property = None;
    }
    XSendEvent(dpy, r->requestor, False, NoEventMask, &reply);
    XFlush(dpy);
}

/* The next event within `seconds`, answering data requests meanwhile; 0 when
 * none came. */
static int nextEvent(XEvent* e, double seconds) {
    const double end = now() + seconds;
    for (;;) {
        /* Xlib's queue is drained before polling, because events it has already read no longer
           make the socket readable and poll would sleep through them. */
        while (XPending(dpy) > 0) {
            XNextEvent(dpy, e);
            if (e->type == SelectionRequest) {
                answer(&e->xselectionrequest);
                continue;
            }
            return 1;
        }
        const double left = end - now();
        if (left <= 0) return 0;
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        /* The extra millisecond rounds up: with 0.0004 s left the timeout is 1 rather than 0,
           which avoids a busy loop near the deadline. */
        poll(&p, 1, (int)(left * 1000) + 1);
    }
}

/* The server's time now: a property change comes back stamped. */
static Time serverTime(void) {
    XEvent e;
    /* Appending zero bytes changes nothing but still raises PropertyNotify. The source window must
       already have PropertyChangeMask selected, or this waits in vain. */
    XChangeProperty(dpy, source, aSelection, XA_STRING, 8, PropModeAppend, NULL, 0);
    XFlush(dpy);
    while (nextEvent(&e, 5)) {
        if (e.type == PropertyNotify && e.xproperty.window == source) return e.xproperty.time;
    }
    die(2, "the X server gave no time stamp");
    return CurrentTime;
}

static void internAtoms(void) {
    aAware = XInternAtom(dpy, "XdndAware", False);
    aProxy = XInternAtom(dpy, "XdndProxy", False);
    aEnter = XInternAtom(dpy, "XdndEnter", False);
    aPosition = XInternAtom(dpy, "XdndPosition", False);
    aStatus = XInternAtom(dpy, "XdndStatus", False);
    aDrop = XInternAtom(dpy, "XdndDrop", False);
    aFinished = XInternAtom(dpy, "XdndFinished", False);
    aSelection = XInternAtom(dpy, "XdndSelection", False);
    aCopy = XInternAtom(dpy, "XdndActionCopy", False);
    aUriList = XInternAtom(dpy, "text/uri-list", False);
    aTargets = XInternAtom(dpy, "TARGETS", False);
}

static Window findTarget(const char* title) {
    const double end = now() + kFindSeconds;
    for (;;) {
        const Window w = findTitled(DefaultRootWindow(dpy), title);
        /* A window can be mapped before its toolkit sets XdndAware, so both are required and the
           search is repeated every 100 ms until the deadline. */
        if (w != None && property(w, aAware, XA_ATOM) != 0) return w;
        if (now() > end) die(2, "no window with that title takes drops");
        struct timespec pause = {0, 100 * 1000 * 1000};
        nanosleep(&pause, NULL);
    }
}

/* XdndPosition at the window's centre until its XdndStatus accepts. */
static int positionAccepted(Window sendTo, Time t) {
    XWindowAttributes a;
    int x, y;
    Window child;
    XGetWindowAttributes(dpy, target, &a);
    XTranslateCoordinates(dpy, target, DefaultRootWindow(dpy), a.width / 2, a.height / 2, &x, &y,
                          &child);
    const double end = now() + kAcceptSeconds;
    while (now() < end) {
        /* Position takes root coordinates, x in the upper 16 bits and y in the lower. A 400x300
           window at (100,50) gives (300,200), packed as 300 * 65536 + 200 = 19661000. The mask
           keeps a negative y from spilling into x. The message is sent again whenever 0.2 s pass
           without an event. */
        sendXdnd(sendTo, aPosition, 0, ((long)x << 16) | (y & 0xFFFF), (long)t, (long)aCopy);
        XEvent e;
        while (nextEvent(&e, 0.2)) {
            if (e.type == ClientMessage && e.xclient.message_type == aStatus)
                return (e.xclient.data.l[1] & 1) != 0;
        }
    }
    die(2, "the window never answered XdndPosition");
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) die(2, "usage: xdnd_drop <window title> <file>...");
    dpy = XOpenDisplay(NULL);
    if (dpy == NULL) die(2, "cannot open the display");
    internAtoms();
    uriList = makeUriList(argc - 2, argv + 2);
    target = findTarget(argv[1]);
    const unsigned long proxy = property(target, aProxy, XA_WINDOW);
    const Window sendTo = proxy != 0 ? (Window)proxy : target;
    const unsigned long theirs = property(target, aAware, XA_ATOM);
    /* Both sides must speak the same version, so the lower one wins: a target at 4 makes this 4.
       It travels in the top byte of XdndEnter's second long. */
    const long version = theirs < kVersion ? (long)theirs : kVersion;

    source = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(dpy, source, PropertyChangeMask);
    const Time t = serverTime();
    XSetSelectionOwner(dpy, aSelection, source, t);
    /* The server ignores an ownership request with an outdated time and reports no error, so the
       owner is read back. */
    if (XGetSelectionOwner(dpy, aSelection) != source) die(2, "cannot own XdndSelection");

    /* Bit 0 stays clear, meaning the types fit in the message's own three slots; only the first is
       used. */
    sendXdnd(sendTo, aEnter, version << 24, (long)aUriList, 0, 0);
    if (!positionAccepted(sendTo, t)) {
        /* Leave lets the target end its drag state. sendXdnd flushes, so the message is out before
           die exits. */
        sendXdnd(sendTo, XInternAtom(dpy, "XdndLeave", False), 0, 0, 0, 0);
        die(1, "the window refused the drag");
    }
    /* The time is the one ownership was taken with, for the target to use when it requests the
       data. */
    sendXdnd(sendTo, aDrop, 0, (long)t, 0, 0);
    XEvent e;
    /* The uriList must stay alive through this loop, since nextEvent serves data requests from it
       while waiting. Other events that it returns restart the 60 seconds. */
    while (nextEvent(&e, kFinishSeconds)) {
        if (e.type != ClientMessage || e.xclient.message_type != aFinished) continue;
        /* The success bit exists only from version 5 on; with an older target, XdndFinished alone
           counts as success. */
        if (version >= 5 && (e.xclient.data.l[1] & 1) == 0) die(1, "the window refused the drop");
        XCloseDisplay(dpy);
        free(uriList);
        return 0;
    }
    die(2, "no XdndFinished after the drop");
    return 2;
}
