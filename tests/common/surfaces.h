// SPDX-License-Identifier: MIT
// Surfaces for the tests of every layer: filled or numbered pictures, their pixels, and a
// pixel-by-pixel comparison.
#pragma once
#include "platform/surface.h"

#include <vector>

inline Surface Filled(int w, int h, Colour c) {
    Surface s;
    s.BackColor = c;
    CreateSurface(s, w, h);
    return s;
}

// A surface whose every pixel tells where it came from: RGB(x, y, tag).
inline Surface Numbered(int w, int h, int tag) {
    Surface s;
    CreateSurface(s, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(s, x, y, RGB(x, y, tag));
    return s;
}

inline std::vector<Colour> PixelsOf(const Surface& s) {
    std::vector<Colour> v;
    v.reserve(size_t(Width(s)) * size_t(Height(s)));
    for (int y = 0; y < Height(s); ++y)
        for (int x = 0; x < Width(s); ++x) v.push_back(GetPixel(s, x, y));
    return v;
}

inline bool SamePixels(const Surface& a, const Surface& b) {
    if (Width(a) != Width(b) || Height(a) != Height(b)) return false;
    for (int y = 0; y < Height(a); ++y)
        for (int x = 0; x < Width(a); ++x)
            if (GetPixel(a, x, y) != GetPixel(b, x, y)) return false;
    return true;
}
