// SPDX-License-Identifier: MIT
#include "scene/miniature.h"

#include "core/numbers.h"
#include "platform/surface.h"

#include <algorithm>

float MiniatureScale = 1.0f;

float MiniatureScaleFor(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    const double window = double(windowWidth) * windowHeight, screen = double(screenWidth) * screenHeight;
    if (window * 4 >= screen) return 1.0f;
    return std::min(1.0f, float(windowWidth) / float(screenWidth));
}

void ShrinkToMiniature(Surface& picture) {
    const int w = Width(picture), h = Height(picture);
    if (!(MiniatureScale < 1.0f) || w <= 0 || h <= 0) return;
    const int sw = std::max(1, RoundHalfEven(float(w) * MiniatureScale));
    const int sh = std::max(1, RoundHalfEven(float(h) * MiniatureScale));
    Surface small = picture;
    if (!CreateSurface(small, sw, sh)) return;
    SetStretchBltMode(small, COLORONCOLOR);
    StretchBlt(small, 0, 0, sw, sh, picture, 0, 0, w, h, SRCCOPY);
    picture = small;
}
