// Transitions made of full-width or full-height strips: wipes, splits, closes and blinds.
#include "effects/catalogue.h"
#include "effects/effects.h"

#include "media/numbers.h"
#include "platform/surface.h"

#include <cmath>

namespace {

int PictureWidth() { return Width(*TransitionSource); }
int PictureHeight() { return Height(*TransitionSource); }

// Whole strips that fit the picture's width, half a strip rounding to the even count.
int16_t StripCount(int length, int16_t s) { return RoundToInt16(double(length) / s); }

}  // namespace

bool WipeRightToLeft(int16_t s, int16_t weight) {
    const int h = PictureHeight();
    const int16_t n = StripCount(PictureWidth(), s);
    for (int i = n - 1; i >= 0; --i) {
        CopyPiece(i * s, 0, s, h);
        if (!PaceStep(weight)) return false;
    }
    return true;
}

bool WipeLeftToRight(int16_t s, int16_t weight) {
    const int h = PictureHeight();
    const int16_t n = StripCount(PictureWidth(), s);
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
    int a = RoundHalfEven(w / 2.0), b = a;
    while (a <= w + s || b >= -s) {
        CopyPiece(a, 0, s, h);
        CopyPiece(b, 0, s, h);
        a += s;
        b -= s;
        if (!PaceStep(weight)) return false;
    }
    return true;
}

bool SplitFromCentreRow(int16_t s, int16_t weight) {
    const int w = PictureWidth(), h = PictureHeight();
    int a = h / 2, b = a;  // floor of the half, sizes being positive
    while (a <= h || b >= -s) {
        CopyPiece(0, a, w, s);
        CopyPiece(0, b, w, s);
        a += s;
        b -= s;
        if (!PaceStep(weight)) return false;
    }
    return true;
}

// Two strips close in from the side edges; the tests use the exact half of the width.
bool CloseToCentreColumn(int16_t s, int16_t weight) {
    const int w = PictureWidth(), h = PictureHeight();
    const double half = w / 2.0;
    int x1 = 0, x2 = w;
    while (x1 <= half + s || x2 >= half - s) {
        CopyPiece(x1, 0, s, h);
        CopyPiece(x2, 0, s, h);
        x1 += s;
        x2 -= s;
        if (!PaceStep(weight)) return false;
    }
    return true;
}

// The upper strip starts one strip above the picture, so its first copy is clipped away.
bool CloseToCentreRow(int16_t s, int16_t weight) {
    const int w = PictureWidth(), h = PictureHeight();
    const double half = h / 2.0;
    int y1 = -s, y2 = h;
    while (y1 < half || y2 > half) {
        CopyPiece(0, y1, w, s);
        CopyPiece(0, y2, w, s);
        y1 += s;
        y2 -= s;
        if (!PaceStep(weight)) return false;
    }
    return true;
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
