// SPDX-License-Identifier: MIT
// Background composition: the scene's background picture fitted onto the scene surface
// Pbox[kSceneSurface] over the staggered tile pattern, and the logo screen when there is no picture to
// show. The logo painter and the tile filler serve the show start and the world-time scene
// too.
#pragma once
#include <QString>
#include <cstdint>

struct Surface;

extern bool HoldBackground;       // F8: every scene keeps the background shown last
extern QString CurrentBackground; // the background in use ("LOGO", or the entry that failed)
extern QString BackTitle;         // the title text of the scene

// Composes the scene's background on Pbox[kSceneSurface], which takes display's size. entry is the
// picture's list entry (in random mode the next one of BackgroundList replaces it); code
// receives the picture's code field and BackTitle its title (a slogan when it has none);
// x = 0 and y = the picture's top, never negative. Without a picture that can be shown the
// logo screen is composed: entry and code become "Logo", x and y stay. Returns false when
// an event abandoned the cycle part-way.
bool ComposeBackground(QString& entry, Surface& display, QString& code, int32_t& x, int32_t& y);

// The region code of a background list entry, for its sound and compass: the first two
// characters of its file name (an entry may lie in sub-folders, whose names say nothing).
QString BackgroundRegion(const QString& entry);

// Draws the built-in logo PAbout transparently on target, scaled by scale. With x = 0 it is
// centred on DisplayWidth x DisplayHeight; otherwise its left edge is x and its top lies q
// pixels above the display's bottom. q receives the y of the logo's bottom edge.
void PaintLogo(Surface& target, int32_t x, int32_t& q, float scale);

// Fills target with picture in a staggered (brick) pattern, one picture exactly centred.
void TileFill(const Surface& picture, Surface& target);
