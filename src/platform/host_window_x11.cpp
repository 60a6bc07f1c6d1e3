// SPDX-License-Identifier: MIT
// The preview's watch on its host window, on a private Xlib connection: a wrong window id
// only raises errors on this connection, and its socket wakes the event loop when the host
// changes size or goes away.
#include "platform/host_window_x11.h"

#include <X11/Xlib.h>

namespace {

::Display* Connection = nullptr;
::Window Host = 0;
bool ErrorSeen = false;

int NoteError(::Display*, XErrorEvent*) {
    ErrorSeen = true;
    return 0;
}

}  // namespace

bool StartHostWatch(uint32_t id, int& width, int& height) {
    EndHostWatch();
    if (id == 0) return false;
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    // The error handler is the process's; it is ours only while the id is checked.
    ErrorSeen = false;
    auto previous = XSetErrorHandler(NoteError);
    XWindowAttributes attrs{};
    const Status found = XGetWindowAttributes(x, ::Window(id), &attrs);
    if (found && !ErrorSeen) XSelectInput(x, ::Window(id), StructureNotifyMask);
    XSync(x, False);
    XSetErrorHandler(previous);
    if (!found || ErrorSeen) {
        XCloseDisplay(x);
        return false;
    }
    Connection = x;
    Host = ::Window(id);
    width = attrs.width;
    height = attrs.height;
    return true;
}

int HostWatchSocket() { return Connection ? ConnectionNumber(Connection) : -1; }

void ReadHostWatch(bool& gone, bool& resized, int& width, int& height) {
    gone = false;
    resized = false;
    if (!Connection) return;
    while (XPending(Connection) > 0) {
        XEvent ev;
        XNextEvent(Connection, &ev);
        if (ev.type == DestroyNotify && ev.xdestroywindow.window == Host) {
            gone = true;
        } else if (ev.type == ConfigureNotify && ev.xconfigure.window == Host) {
            resized = true;
            width = ev.xconfigure.width;
            height = ev.xconfigure.height;
        }
    }
}

void EndHostWatch() {
    if (Connection) XCloseDisplay(Connection);
    Connection = nullptr;
    Host = 0;
}

bool XServerReachable() {
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    XCloseDisplay(x);
    return true;
}

namespace {
::Display* WatchConnection = nullptr;
}

bool MapAgainWhenUnmapped(uint32_t id) {
    if (id == 0) return false;
    if (!WatchConnection) WatchConnection = XOpenDisplay(nullptr);
    if (!WatchConnection) return false;
    ErrorSeen = false;
    auto previous = XSetErrorHandler(NoteError);
    XWindowAttributes attrs{};
    const Status found = XGetWindowAttributes(WatchConnection, ::Window(id), &attrs);
    const bool remap = found && !ErrorSeen && attrs.map_state == IsUnmapped;
    if (remap) XMapRaised(WatchConnection, ::Window(id));
    XSync(WatchConnection, False);
    XSetErrorHandler(previous);
    return remap;
}

void PaintBlackWhereNothingIsDrawn(uint32_t id) {
    if (id == 0) return;
    if (!WatchConnection) WatchConnection = XOpenDisplay(nullptr);
    if (!WatchConnection) return;
    ErrorSeen = false;
    auto previous = XSetErrorHandler(NoteError);
    XWindowAttributes attrs{};
    if (XGetWindowAttributes(WatchConnection, ::Window(id), &attrs) && !ErrorSeen) {
        XSetWindowBackground(WatchConnection, ::Window(id), BlackPixelOfScreen(attrs.screen));
        XClearWindow(WatchConnection, ::Window(id));
    }
    XSync(WatchConnection, False);
    XSetErrorHandler(previous);
}
