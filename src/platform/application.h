// SPDX-License-Identifier: MIT
// The application object and the window system it runs on.
#pragma once
#include <QString>

// Before StartApplication: the window system to use. A desktop session on Wayland gets
// native Wayland windows (X11 when Qt cannot reach the compositor); `drawsIntoX11Window`
// (a preview or a show inside another program's X11 window, given by its id) asks for X11,
// also through XWayland. False, with the reason on stderr, when X11 is needed and no X
// server is reachable.
bool ChooseWindowSystem(bool drawsIntoX11Window);
// Creates the GUI application once (nothing when one exists, as in the tests). Windows
// closing never ends the event loop by themselves: the show decides when the program ends.
// A show (`forShow`) gets Qt's own event dispatcher rather than GLib's main loop, unless
// QT_NO_GLIB says otherwise.
void StartApplication(int& argc, char** argv, bool forShow = false);
// Destroys the application made by StartApplication, after every window of ours has gone
// (EndApplication in platform/host_window.h takes the windows down first).
void EndOwnApplication();
// Whether the windows are X11 windows (Qt's xcb platform).
bool WindowsAreX11();
// A Wayland session: WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland".
bool InWaylandSession();
// Whether a window of this program can hold the keyboard and the pointer for itself: on
// X11, outside a Wayland session. In a Wayland session (also on X11 through XWayland) the
// compositor keeps that to itself and its own locker.
bool WindowsCanHoldInput();
// The arguments after the program name, joined by single blanks, as one command line.
QString CommandLineText(int argc, char** argv);
// The folder that holds the running program, without a closing "/".
QString ProgramFolder();
