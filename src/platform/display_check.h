// SPDX-License-Identifier: MIT
// Whether the program can reach a display before Qt is asked to open one: Qt ends a program
// that names a window system it cannot reach with an abort, which is no way to tell a user
// that there is no display.
#pragma once
#include <QString>
#include <cstdint>

// After ChooseWindowSystem: true when one of the window systems Qt will try (QT_QPA_PLATFORM,
// else X11) can be reached: an X server that opens, a Wayland compositor's socket that
// accepts a connection; a platform of another kind (offscreen, vnc, ...) is taken as reachable.
// False with one line on stderr otherwise.
bool DisplayReachable();
// Whether the X server of DISPLAY has a window with this id.
bool X11WindowExists(uint32_t id);
