// SPDX-License-Identifier: MIT
// Pixel words of Format_RGB32 surfaces, shared by the raster and drawing code of this folder.
#pragma once
#include "platform/surface.h"

#include <algorithm>

namespace pixel_words {

constexpr uint32_t kBlack = 0xFF000000u;  // monochrome 0
constexpr uint32_t kWhite = 0xFFFFFFFFu;  // monochrome 1
constexpr uint32_t kRgbBits = 0x00FFFFFFu;

// The nearest of black and white, for drawing a colour onto a monochrome surface.
inline uint32_t MonoWord(Colour c) { return RedOf(c) + GreenOf(c) + BlueOf(c) >= 384 ? kWhite : kBlack; }
// The word that drawing colour c puts on surface s.
inline uint32_t WordFor(const Surface& s, Colour c) { return s.Monochrome ? MonoWord(c) : PixelFromColour(c); }

inline uint32_t* Row(QImage& img, int y) { return reinterpret_cast<uint32_t*>(img.scanLine(y)); }
inline const uint32_t* ConstRow(const QImage& img, int y) {
    return reinterpret_cast<const uint32_t*>(img.constScanLine(y));
}

// Fills pixels [x0, x1] of row y with `word`, clipped to the surface.
inline void FillSpan(QImage& img, int y, int x0, int x1, uint32_t word) {
    if (y < 0 || y >= img.height()) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, img.width() - 1);
    if (x0 > x1) return;
    std::fill(Row(img, y) + x0, Row(img, y) + x1 + 1, word);
}

}  // namespace pixel_words
