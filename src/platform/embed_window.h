// SPDX-License-Identifier: MIT
// The show drawn straight into a window that another program owns: a screen-saver daemon's
// window (or the root window) with "-root", a settings dialog's preview area with
// "-window-id". No window of our own appears: every repaint of Display is copied into that
// window, its size changes resize Display, and its end asks the show to close. The daemon
// keeps the input, so no key or mouse event ever arrives from it.
#pragma once
#include "platform/show_window_events.h"

#include <cstdint>

// The root window of the default screen; 0 without an X display.
uint32_t DesktopRootWindow();
// Makes Display.View a stand-in that draws into X11 window `id` (one surface pixel to one
// window pixel) and reports Resized and CloseRequested through `events`. False, with
// nothing made, when there is no X display or no such window.
bool CreateEmbeddedShowWindow(uint32_t id, const ShowWindowEvents& events);
bool ShowEmbedded();
int EmbeddedWidth();   // the target window's size in its pixels
int EmbeddedHeight();
// Stops drawing (the show has ended); the target window keeps what it shows.
void HideEmbeddedShowWindow();
void EndEmbeddedShowWindow();
