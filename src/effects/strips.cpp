// SPDX-License-Identifier: MIT
// Transitions made of full-width or full-height strips: wipes, splits, closes and blinds.
#include "effects/catalogue.h"
#include "effects/effects.h"

#include "core/numbers.h"
#include "platform/surface.h"

#include <cmath>

namespace {

// Two strips at a and b per step, a moving on by s and b back by s, while more(a, b) holds.
template <typename More, typename Copy>
bool TwoStrips(int a, int b, int16_t s, int16_t weight, More more, Copy copy) {
    while (more(a, b)) {
        copy(a);
        copy(b);
        a += s;
        b -= s;
        if (!PaceStep(weight)) return false;
    }
    return true;
}

}  // namespace

bool WipeRightToLeft(int16_t s, int16_t weight) {
    const int h = PictureHeight();
    const int16_t n = PieceCount(PictureWidth(), s);
    for (int i = n - 1; i >= 0; --i) {
        CopyPiece(i * s, 0, s, h);
        if (!PaceStep(weight)) return false;
    }
    return true;
}

bool WipeLeftToRight(int16_t s, int16_t weight) {
    const int h = PictureHeight();
    const int16_t n = PieceCount(PictureWidth(), s);
    for (int i = 0; i <= n - 1; ++i) {
        CopyPiece(i * s, 0, s, h);
        if (!PaceStep(weight)) return false;
    }
    return true;
}

bool WipeTopToBottom(int16_t s, int16_t weight) {
    const int w = PictureWidth();
    // Two strips more than the height holds: the last ones may lie outside and are clipped.
    const int16_t n = RoundToInt16(std::floor(double(PictureHeight()) / s + 0.5));
    int y = 0;
    for (int k = 1; k <= n + 2; ++k) {
        CopyPiece(0, y, w, s);
        if (!PaceStep(weight)) return false;
        y += s;
    }
    return true;
}

// Two strips leave the middle column outwards; the first step copies the middle one twice.
bool SplitFromCentreColumn(int16_t s, int16_t weight) {
    const int w = PictureWidth(), h = PictureHeight();
    const int middle = RoundHalfEven(w / 2.0);
    return TwoStrips(
        middle, middle, s, weight, [&](int a, int b) { return a <= w + s || b >= -s; },
        [&](int x) { CopyPiece(x, 0, s, h); });
}

bool SplitFromCentreRow(int16_t s, int16_t weight) {
    const int w = PictureWidth(), h = PictureHeight();
    const int middle = h / 2;  // floor of the half, sizes being positive
    return TwoStrips(
        middle, middle, s, weight, [&](int a, int b) { return a <= h || b >= -s; },
        [&](int y) { CopyPiece(0, y, w, s); });
}

// Two strips close in from the side edges; the tests use the exact half of the width.
bool CloseToCentreColumn(int16_t s, int16_t weight) {
    const int w = PictureWidth(), h = PictureHeight();
    const double half = w / 2.0;
    return TwoStrips(
        0, w, s, weight, [&](int x1, int x2) { return x1 <= half + s || x2 >= half - s; },
        [&](int x) { CopyPiece(x, 0, s, h); });
}

// The upper strip starts one strip above the picture, so its first copy is clipped away.
bool CloseToCentreRow(int16_t s, int16_t weight) {
    const int w = PictureWidth(), h = PictureHeight();
    const double half = h / 2.0;
    return TwoStrips(
        -s, h, s, weight, [&](int y1, int y2) { return y1 < half || y2 > half; },
        [&](int y) { CopyPiece(0, y, w, s); });
}

namespace {

// Blinds: one thin slat of every period widens by t per step. The offset runs in steps of t
// for at most period + 1 steps and stops once it has reached the period plus one slat.
template <typename Slat>
bool Blinds(int16_t period, int16_t weight, int length, Slat copySlat) {
    const int16_t n = RoundToInt16(std::floor(double(length) / period));
    const int16_t t = RoundToInt16(period / 20.0);
    int16_t off = int16_t(-t);
    for (int k = 0; k <= period; ++k) {
        off = int16_t(off + t);
        for (int i = 0; i <= n; ++i) copySlat(period * i + off, t);
        if (!PaceStep(weight)) return false;
        if (off >= period + t) break;
    }
    return true;
}

}  // namespace

bool VerticalBlinds(int16_t period, int16_t weight) {
    const int h = PictureHeight();
    return Blinds(period, weight, PictureWidth(),
                  [h](int x, int t) { CopyPiece(x, 0, t, h); });
}

bool HorizontalBlinds(int16_t period, int16_t weight) {
    const int w = PictureWidth();
    return Blinds(period, weight, PictureHeight(),
                  [w](int y, int t) { CopyPiece(0, y, w, t); });
}
