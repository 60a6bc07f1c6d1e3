// SPDX-License-Identifier: MIT
// Small helpers shared by the scene-picture tests.
#pragma once
#include "common/surfaces.h"
#include "platform/surface.h"

#include <string>
#include <vector>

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
