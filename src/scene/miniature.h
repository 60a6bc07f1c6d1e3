// SPDX-License-Identifier: MIT
// The show in miniature: in a host's window much smaller than the screen (the preview pane
// of a screen saver's settings dialog) the aircraft are drawn as they would be on a screen of
// the window's size, not at the size they have on the whole screen, where a plan view would
// cover half the pane, nor the route maps' marks. Titles follow the width of such a window
// already (host/show).
#pragma once

struct Surface;

// The factor the aircraft pictures are scaled by when they are loaded; 1 for a show on the
// whole screen or in a window of a quarter of the screen or more. The show sets it.
extern float MiniatureScale;

// The factor for a window of windowWidth x windowHeight on a screen of screenWidth x
// screenHeight (device pixels): the window's width over the screen's when the window's area
// is less than a quarter of the screen's, else 1 (also when a size is unknown).
float MiniatureScaleFor(int windowWidth, int windowHeight, int screenWidth, int screenHeight);

// The small pictures of the route maps (emblems, aircraft seen from above, compass roses), drawn
// for the whole screen, shrunk by MiniatureScale (nearest pixel, so the key colour of the
// top-left pixel stays exact); nothing at a scale of 1 or for an empty picture.
void ShrinkToMiniature(Surface& picture);
