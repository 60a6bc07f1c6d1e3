// SPDX-License-Identifier: MIT
// The X11 side of a show drawn into another program's window, in a file of its own: Xlib's
// names (Display, Window, Status...) must not meet the show's.
#pragma once
#include <cstdint>

// The root window of the default screen; 0 without an X display.
uint32_t DefaultRootWindowId();
// Opens a connection of its own to window `id`, watches its size, its exposures and its end,
// and prepares to draw into it. False, with nothing kept open, when there is no display or
// no such window.
bool OpenEmbedTarget(uint32_t id, int& width, int& height);
// The socket that becomes readable when the target has news.
int EmbedTargetSocket();
// True when Xlib already holds events of the target that were read off the socket while it
// wrote (a busy server makes it read while it waits to write): the socket then shows
// nothing new, and only a look at this queue finds them.
bool EmbedTargetEventsQueued();

struct EmbedTargetNews {
    bool Gone = false;     // the window was destroyed
    bool Resized = false;  // Width, Height hold its new size
    int Width = 0, Height = 0;
    bool Exposed = false;  // the area X, Y, ExposedWidth, ExposedHeight must be drawn again
    int X = 0, Y = 0, ExposedWidth = 0, ExposedHeight = 0;
};
// Reads everything that has arrived (also what Xlib queued while it waited for replies).
void ReadEmbedTarget(EmbedTargetNews& news);

// Whether the target's server can read our pictures where they are (memory shared with it,
// see platform/shared_put_x11.h), in our own pixel layout: a picture moved there then goes
// out with no copy of its pixels.
bool EmbedTargetTakesSharedPictures();
// Copies the rectangle (x, y, w, h) of a 32-bit xRGB picture (`pixels` is its first row,
// `stride` pixels per row, `pictureWidth` x `pictureHeight` pixels) to the same place in the
// target; the part of the rectangle outside the picture is painted black.
void PutOnEmbedTarget(const uint32_t* pixels, int stride, int pictureWidth, int pictureHeight, int x, int y,
                      int w, int h);
void CloseEmbedTarget();
