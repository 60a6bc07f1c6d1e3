// SPDX-License-Identifier: MIT
// What the show window reports, in a header of its own: the windows that stand in for the
// show window or lie beside it (platform/embed_window.h, platform/screen_covers.h) report the
// same events, and need nothing else of platform/host_window.h.
#pragma once

// Any handler may be null.
struct ShowWindowEvents {
    void (*KeyDown)(int keyCode) = nullptr;            // Windows virtual-key number
    void (*MouseDown)(int button) = nullptr;           // 1 left, 2 right, 4 middle
    void (*MouseMove)(double x, double y) = nullptr;   // device pixels on the window
    void (*Resized)(int width, int height) = nullptr;  // client area, device pixels
    void (*CloseRequested)() = nullptr;                // the user or the desktop closes it
};
