// SPDX-License-Identifier: MIT
// The 8 x 8 night pattern exactly as the show draws it (black, dark brown and the key
// colour), made here so the shadow tests do not depend on the built-in pictures.
#pragma once
#include "platform/show_surfaces.h"
#include "scene/map_render.h"

inline void MakeNightPattern(Surface& s) {
    const char* rows[3] = {"KMKKKBMK", "KBKMKMKM", "MKMKMKKK"};
    const int rowKind[8] = {0, 1, 2, 0, 1, 2, 0, 1};
    CreateSurface(s, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const char c = rows[rowKind[y]][x];
            SetPixel(s, x, y, c == 'K' ? RGB(0, 0, 0) : c == 'B' ? RGB(102, 51, 0) : kKeyColour);
        }
}
