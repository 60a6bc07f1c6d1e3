// SPDX-License-Identifier: MIT
// Colours as the rest of the program sees them: 24-bit values with red in the low byte,
// then green, then blue. Pixels are stored in QImage Format_RGB32 (0xAARRGGBB); the
// conversion happens only here.
#pragma once
#include <cstdint>

using Colour = uint32_t;

constexpr Colour RGB(int r, int g, int b) {
    return Colour(r & 255) | (Colour(g & 255) << 8) | (Colour(b & 255) << 16);
}
constexpr int RedOf(Colour c) { return int(c & 255); }
constexpr int GreenOf(Colour c) { return int((c >> 8) & 255); }
constexpr int BlueOf(Colour c) { return int((c >> 16) & 255); }

// Value returned by GetPixel for a point outside the surface.
constexpr Colour kOutsidePixel = 0xFFFFFFFFu;

// Pixel word of Format_RGB32 <-> Colour. The alpha byte is always 0xFF in our images.
constexpr uint32_t PixelFromColour(Colour c) {
    return 0xFF000000u | ((c & 255u) << 16) | (c & 0xFF00u) | ((c >> 16) & 255u);
}
constexpr Colour ColourFromPixel(uint32_t p) {
    return ((p >> 16) & 255u) | (p & 0xFF00u) | ((p & 255u) << 16);
}
