// SPDX-License-Identifier: MIT
#include "platform/display_check.h"

#include "platform/host_window_x11.h"

#include <QByteArray>
#include <QList>

#include <X11/Xlib.h>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The compositor's socket: WAYLAND_DISPLAY (by default "wayland-0") inside XDG_RUNTIME_DIR,
// or the path itself when it is absolute.
bool WaylandReachable() {
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty()) name = "wayland-0";
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    if (size_t(path.size()) >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    const bool reached = connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return reached;
}

int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

}  // namespace

bool DisplayReachable() {
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty()) platforms = "xcb";
    for (const QByteArray& p : platforms.split(';')) {
        const QByteArray name = p.split(':').first().trimmed();  // "xcb:option=..." too
        if (name == "xcb") {
            if (XServerReachable()) return true;
        } else if (name.startsWith("wayland")) {
            if (WaylandReachable()) return true;
        } else if (!name.isEmpty()) {
            return true;
        }
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr, "vesper-orvane: no display to show on (DISPLAY is %s%s).\n",
                 display.isEmpty() ? "not set" : ("\"" + display + "\", which cannot be opened").constData(),
                 platforms.contains("wayland") ? ", and no Wayland compositor answers" : "");
    return false;
}

bool X11WindowExists(uint32_t id) {
    if (id == 0) return false;
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    XErrorHandler old = XSetErrorHandler(IgnoreXError);
    XWindowAttributes attributes;
    const bool found = XGetWindowAttributes(x, ::Window(id), &attributes) != 0;
    XSync(x, False);
    XSetErrorHandler(old);
    XCloseDisplay(x);
    return found;
}
