// Small helpers shared by the scene-picture tests.
#pragma once
#include "platform/surface.h"

#include <string>
#include <vector>

inline Surface FilledSurface(int w, int h, Colour c) {
    Surface s;
    s.BackColor = c;
    CreateSurface(s, w, h);
    return s;
}

// Every pixel tells where it came from: RGB(x, y, tag).
inline Surface NumberedSurface(int w, int h, int tag) {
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

// Draws source over target at (x, y) through its sprite and mask, as every transparent
// drawing of the show does.
inline void DrawTransparent(Surface& target, int x, int y, const Surface& sprite, const Surface& mask) {
    BitBlt(target, x, y, Width(mask), Height(mask), mask, 0, 0, SRCPAINT);
    BitBlt(target, x, y, Width(sprite), Height(sprite), sprite, 0, 0, SRCAND);
}

// Empty when both surfaces hold the same pixels, else where and how they first differ.
inline std::string FirstDifference(const Surface& a, const Surface& b) {
    if (Width(a) != Width(b) || Height(a) != Height(b))
        return "size " + std::to_string(Width(a)) + "x" + std::to_string(Height(a)) + " vs " +
               std::to_string(Width(b)) + "x" + std::to_string(Height(b));
    for (int y = 0; y < Height(a); ++y)
        for (int x = 0; x < Width(a); ++x)
            if (GetPixel(a, x, y) != GetPixel(b, x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(GetPixel(a, x, y)) + " vs " + std::to_string(GetPixel(b, x, y));
    return {};
}
