// The clock wipe: a hand pivoting on (cx, cy) sweeps clockwise from 12 o'clock through a full
// turn in 72 steps of 5 degrees. Each quadrant is cut into horizontal bands of nearly one
// block height stacked outward from the centre's row; a band is uncovered by widening one
// rectangle from its edge toward the hand. A band only ever grows, so each pixel is copied
// once per quadrant. h x n exceeds the quadrant's height by up to n pixels, so the outermost
// band reaches past the picture's edge and is clipped.
//
// The hand's reach and the band ends are single precision, as the pace was tuned with.
#include "effects/catalogue.h"
#include "effects/effects.h"

#include "media/numbers.h"
#include "platform/surface.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

int PictureWidth() { return Width(*TransitionSource); }
int PictureHeight() { return Height(*TransitionSource); }

struct Bands {
    int16_t n;                 // number of bands
    int32_t h;                 // band height
    std::vector<int32_t> edge; // edge[1..n]: how far each band is uncovered
};

// Bands over a quadrant of the given height: about one block each, at least one band.
Bands BandsOver(int32_t height, int16_t s, int32_t edgeStart) {
    int16_t n = RoundToInt16(double(height) / s);
    if (n <= 0) n = 1;
    const int32_t h = RoundHalfEven(1 + double(height) / n);
    return {n, h, std::vector<int32_t>(size_t(n) + 1, edgeStart)};
}

// tan(a degrees) x h, stored as single precision.
float Reach(int a, int32_t h) {
    return float(std::tan(a * std::numbers::pi / 180) * h);
}

// Where the hand crosses band i: cx + reach x i (or cx - reach x i), single precision.
float HandAt(int32_t cx, float reach, int i, int side) {
    return float(double(cx) + side * double(reach * float(i)));
}

}  // namespace

bool SweepUpperRight(int16_t s, int16_t weight, int32_t cx, int32_t cy) {
    const int w = PictureWidth();
    const int32_t wr = RoundHalfEven(double(w - cx));
    Bands b = BandsOver(cy, s, cx);
    for (int a = 5; a <= 90; a += 5) {
        const float reach = a == 90 ? float(wr) : Reach(a, b.h);
        for (int i = 1; i <= b.n; ++i) {
            const int32_t y = cy - b.h * i;
            float xs = HandAt(cx, reach, i, +1);
            if (xs > w) xs = float(w);
            const int32_t xe = RoundHalfEven(xs);
            if (xe > b.edge[i]) {
                CopyPiece(b.edge[i], y, xe - b.edge[i], b.h);
                b.edge[i] = xe;
            }
        }
        if (!PaceStep(weight)) return false;
    }
    return true;
}

bool SweepLowerRight(int16_t s, int16_t weight, int32_t cx, int32_t cy) {
    const int w = PictureWidth();
    const int32_t wr = RoundHalfEven(double(w - cx));
    const int32_t below = RoundHalfEven(double(PictureHeight() - cy));
    Bands b = BandsOver(below, s, w);
    for (int a = 85; a >= 0; a -= 5) {
        const float reach = Reach(a, b.h);
        for (int i = 1; i <= b.n; ++i) {
            const int32_t y = cy + b.h * (i - 1);
            float xs = HandAt(cx, reach, i, +1);
            if (xs > double(cx) + wr) xs = float(double(cx) + wr);
            const int32_t xe = RoundHalfEven(xs);
            if (b.edge[i] > xe) {
                CopyPiece(xe, y, b.edge[i] - xe, b.h);
                b.edge[i] = xe;
            }
        }
        if (!PaceStep(weight)) return false;
    }
    return true;
}

bool SweepLowerLeft(int16_t s, int16_t weight, int32_t cx, int32_t cy) {
    const int32_t below = RoundHalfEven(double(PictureHeight() - cy));
    Bands b = BandsOver(below, s, cx);
    for (int a = 5; a <= 90; a += 5) {
        const float reach = a == 90 ? float(cx) : Reach(a, b.h);
        for (int i = 1; i <= b.n; ++i) {
            const int32_t y = cy + b.h * (i - 1);
            float xs = HandAt(cx, reach, i, -1);
            if (xs < 0) xs = 0;
            const int32_t xe = RoundHalfEven(xs);
            if (b.edge[i] > xe) {
                CopyPiece(xe, y, b.edge[i] - xe, b.h);
                b.edge[i] = xe;
            }
        }
        if (!PaceStep(weight)) return false;
    }
    return true;
}

bool SweepUpperLeft(int16_t s, int16_t weight, int32_t cx, int32_t cy) {
    Bands b = BandsOver(cy, s, 0);
    for (int a = 85; a >= 0; a -= 5) {
        const float reach = Reach(a, b.h);
        for (int i = 1; i <= b.n; ++i) {
            const int32_t y = cy - b.h * i;
            float xs = HandAt(cx, reach, i, -1);
            if (xs < 0) xs = 0;
            const int32_t xe = RoundHalfEven(xs);
            if (xe > b.edge[i]) {
                CopyPiece(b.edge[i], y, xe - b.edge[i], b.h);
                b.edge[i] = xe;
            }
        }
        if (!PaceStep(weight)) return false;
    }
    return true;
}
