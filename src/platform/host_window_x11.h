// SPDX-License-Identifier: MIT
// The X11 calls behind the preview's host window, kept in a file of their own: Xlib's
// names (Display, Window, Status...) must not meet the show's.
#pragma once
#include <cstdint>

// Opens a connection of its own and watches X11 window `id` (its size and its end). False,
// with nothing kept open, when there is no display or no such window.
bool StartHostWatch(uint32_t id, int& width, int& height);
// The socket that becomes readable when the watch has news.
int HostWatchSocket();
// Reads what has arrived: gone becomes true when the window was destroyed; resized tells
// that width and height hold its new size.
void ReadHostWatch(bool& gone, bool& resized, int& width, int& height);
void EndHostWatch();
// True when an X server answers at DISPLAY (the connection is closed again).
bool XServerReachable();
// Maps X11 window `id` again and raises it when it is not viewable (another client unmapped
// it); true when it had to. On a connection of its own, kept open for the next call.
bool MapAgainWhenUnmapped(uint32_t id);
// Gives X11 window `id` a black background, which the server paints wherever the window is
// exposed, and clears it to black now.
void PaintBlackWhereNothingIsDrawn(uint32_t id);
