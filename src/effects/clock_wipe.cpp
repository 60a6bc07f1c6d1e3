// SPDX-License-Identifier: MIT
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

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Quadrant {
    int32_t height;     // of the quadrant: above or below the centre's row
    bool above;         // bands stacked upward from the centre's row
    int side;           // +1: the hand reaches right of the centre's column, -1: left
    int32_t edgeStart;  // where every band's uncovered part begins
    bool edgeMovesRight;
    float limit;        // the hand's crossing is at most (right) or at least (left) this
    int firstAngle;     // 5 sweeping up to 90 degrees, or 85 sweeping down to 0
    float reachAt90;    // the reach standing in for the tangent at 90 degrees
};

bool Sweep(const Quadrant& q, int16_t s, int16_t weight, int32_t cx, int32_t cy) {
    int16_t n = RoundToInt16(double(q.height) / s);
    if (n <= 0) n = 1;
    const int32_t h = RoundHalfEven(1 + double(q.height) / n);
    std::vector<int32_t> edge(size_t(n) + 1, q.edgeStart);  // edge[1..n]
    const int angleStep = q.firstAngle == 5 ? 5 : -5;
    for (int a = q.firstAngle; a >= 0 && a <= 90; a += angleStep) {
        const float reach =
            a == 90 ? q.reachAt90 : float(std::tan(a * std::numbers::pi / 180) * h);
        for (int i = 1; i <= n; ++i) {
            const int32_t y = q.above ? cy - h * i : cy + h * (i - 1);
            float xs = float(double(cx) + q.side * double(reach * float(i)));
            if (q.side > 0 ? xs > q.limit : xs < q.limit) xs = q.limit;
            const int32_t xe = RoundHalfEven(xs);
            if (q.edgeMovesRight && xe > edge[i]) {
                CopyPiece(edge[i], y, xe - edge[i], h);
                edge[i] = xe;
            } else if (!q.edgeMovesRight && edge[i] > xe) {
                CopyPiece(xe, y, edge[i] - xe, h);
                edge[i] = xe;
            }
        }
        if (!PaceStep(weight)) return false;
    }
    return true;
}

int32_t RightOfCentre(int32_t cx) { return RoundHalfEven(double(PictureWidth() - cx)); }
int32_t BelowCentre(int32_t cy) { return RoundHalfEven(double(PictureHeight() - cy)); }

}  // namespace

// 12 to 3 o'clock: bands widen rightward from the centre's column up to the hand.
bool SweepUpperRight(int16_t s, int16_t weight, int32_t cx, int32_t cy) {
    const int w = PictureWidth();
    return Sweep({cy, true, +1, cx, true, float(w), 5, float(RightOfCentre(cx))}, s, weight, cx,
                 cy);
}

// 3 to 6 o'clock: bands widen leftward from the right edge down to the hand.
bool SweepLowerRight(int16_t s, int16_t weight, int32_t cx, int32_t cy) {
    const int w = PictureWidth();
    const float limit = float(double(cx) + RightOfCentre(cx));
    return Sweep({BelowCentre(cy), false, +1, w, false, limit, 85, 0}, s, weight, cx, cy);
}

// 6 to 9 o'clock: bands widen leftward from the centre's column to the hand.
bool SweepLowerLeft(int16_t s, int16_t weight, int32_t cx, int32_t cy) {
    return Sweep({BelowCentre(cy), false, -1, cx, false, 0, 5, float(cx)}, s, weight, cx, cy);
}

// 9 to 12 o'clock: bands widen rightward from the left edge up to the hand.
bool SweepUpperLeft(int16_t s, int16_t weight, int32_t cx, int32_t cy) {
    return Sweep({cy, true, -1, 0, true, 0, 85, 0}, s, weight, cx, cy);
}
