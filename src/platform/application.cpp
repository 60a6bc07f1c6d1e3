// SPDX-License-Identifier: MIT
// The Qt application: the window system it runs on, its making and its end, and what the
// program knows of its own start (its command line, its folder).
#include "platform/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include "platform/host_window_x11.h"
#include "platform/system.h"

#include <cstdio>

namespace {

// The application made by StartApplication (the tests bring their own). Only EndApplication
// destroys it, never the exit handlers: when the display server goes away, Qt ends the
// program with exit() from inside the event loop, and destroying the application there
// crashes.
QApplication* OwnApplication = nullptr;

}  // namespace

bool ChooseWindowSystem(bool drawsIntoX11Window) {
    if (QCoreApplication::instance()) return true;  // chosen already (the tests bring their own)
    if (drawsIntoX11Window) {
        // The window is an X11 window, also on a Wayland desktop (under XWayland).
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (XServerReachable()) return true;
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr,
                     "vesper-orvane: this mode draws into an X11 window, but no X server is reachable "
                     "(DISPLAY is %s); on a Wayland desktop it needs XWayland.\n",
                     display.isEmpty() ? "not set" : ("\"" + display + "\"").constData());
        return false;
    }
    // Qt's own choice stands when the user made one; a Wayland session gets Wayland windows,
    // with X11 left to fall back on.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    return true;
}

void StartApplication(int& argc, char** argv, bool forShow) {
    // A show wakes for every frame it draws, sixty and more times a second for hours. Qt's
    // own dispatcher handles a wake-up with one poll of its sockets and timers; GLib's main
    // loop, which Qt uses by default, prepares, polls and checks every source of its context
    // each time: about a sixth of the whole program's processor time at full HD. Nothing
    // in a show needs GLib's loop (the setup dialog it may open has no native dialogs), and
    // the setting is dropped again at once, so programs started from here keep theirs.
    const bool ownDispatcher = forShow && !QCoreApplication::instance() && !qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (ownDispatcher) qputenv("QT_NO_GLIB", "1");
    if (!QCoreApplication::instance()) OwnApplication = new QApplication(argc, argv);
    if (ownDispatcher) qunsetenv("QT_NO_GLIB");
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The desktop entry's name: a Wayland compositor knows the windows by it (their app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("vesper-orvane"));
}

void EndOwnApplication() {
    // The application goes last, and on Wayland within a few seconds (see FinishWithin).
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    QApplication* application = OwnApplication;
    OwnApplication = nullptr;
    if (wayland) FinishWithin(5000, [application] { delete application; });
    else delete application;
}

QString CommandLineText(int argc, char** argv) {
    QStringList parts;
    for (int i = 1; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
    return parts.join(QLatin1Char(' '));
}

QString ProgramFolder() {
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString target = exe.canonicalFilePath();
    if (target.isEmpty() && QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(target).absolutePath();
}

bool WindowsAreX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

bool InWaylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// In a Wayland session nothing of ours holds the desktop, whatever Qt's platform: a native
// window cannot grab, and an X11 grab under XWayland stops neither the compositor's key
// bindings nor the session's native windows.
bool WindowsCanHoldInput() {
    return !InWaylandSession() && !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
