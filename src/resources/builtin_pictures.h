// SPDX-License-Identifier: MIT
// The built-in pictures drawn by code: the tile, the logo PAbout (also the aircraft that flies
// when no aircraft picture can be shown), the two 8 x 8 patterns and the preview picture.
// Transparent pictures stand on the key colour, which their top-left pixel carries.
#pragma once
#include "platform/colour.h"

constexpr Colour kBuiltInKeyColour = RGB(255, 0, 255);

// Draws tile, PAbout, P8x8pat[0] and P8x8pat[1]. Called when frmBuffer loads; drawing again
// restores the built-in tile after a logo file replaced it.
void LoadBuiltInPictures();
// Draws PBPreview at width x height (a miniature show scene for the desktop's preview area).
// Only the preview draws it, at the size of its host's area: a show never shows it.
void DrawPreviewPicture(int width, int height);
