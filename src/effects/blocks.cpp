// SPDX-License-Identifier: MIT
// Transitions made of square blocks: the random dissolve, the alternating columns, the
// diamond from the centre and the inward spiral.
#include "effects/catalogue.h"
#include "effects/effects.h"

#include "core/numbers.h"
#include "media/shuffle.h"
#include "platform/surface.h"

#include <algorithm>
#include <vector>

// Every block once, in random order, one block per step. Block v sits in column v div ny,
// row v mod ny.
bool RandomBlockDissolve(int16_t s, int16_t weight) {
    const int16_t nx = PieceCount(PictureWidth(), s), ny = PieceCount(PictureHeight(), s);
    const int32_t n = int32_t(nx) * ny;
    if (n <= 0) return true;
    const std::vector<int32_t> order = RandomPermutation(n, 1);
    for (int32_t k = 1; k <= n && k < int32_t(order.size()); ++k) {
        const int32_t v = order[k];
        CopyPiece((v / ny) * s, (v % ny) * s, s, s);
        if (!PaceStep(weight)) return false;
    }
    return true;
}

// Even block columns fill downward from the top, odd ones upward from the bottom edge (their
// blocks aligned to it). Each step's pace comes before its copies.
bool AlternatingColumns(int16_t sw, int16_t sh, int16_t weight) {
    const int h = PictureHeight();
    const int16_t nx = PieceCount(PictureWidth(), sw), ny = PieceCount(h, sh);
    for (int i = 0; i <= ny; ++i) {
        if (!PaceStep(weight)) return false;
        for (int j = 0; j <= nx; j += 2) {
            CopyPiece(j * sw, i * sh, sw, sh);
            CopyPiece((j + 1) * sw, h - i * sh, sw, sh);
        }
    }
    return true;
}

// Rings of blocks at growing distance |a| + |b| = r around the middle block, one ring per
// step; most blocks of the late rings lie outside and are clipped.
bool DiamondFromCentre(int16_t sw, int16_t sh, int16_t weight) {
    const int16_t nx = PieceCount(PictureWidth(), sw), ny = PieceCount(PictureHeight(), sh);
    const int16_t m = std::max(nx, ny);
    const auto block = [&](int a, int b) {
        CopyPiece(RoundHalfEven((a + nx / 2.0) * sw), RoundHalfEven((b + ny / 2.0) * sh), sw, sh);
    };
    struct Run { int a, b, da, db; };
    block(0, 0);
    for (int r = 1; r <= m; ++r) {
        const Run runs[4] = {{0, -r, 1, 1}, {r, 0, -1, 1}, {0, r, -1, -1}, {-r, 0, 1, -1}};
        for (const Run& run : runs)
            for (int k = 0; k < r; ++k) block(run.a + k * run.da, run.b + k * run.db);
        if (!PaceStep(weight)) return false;
    }
    return true;
}

// Down the left side, right along the bottom, up the right side and left along the top, lap
// after lap inward, one block per step. x and y carry over between the runs and the laps: a
// lap's left side runs in the column the previous lap's top run ended in, and a run with an
// empty range leaves its coordinate as it was.
bool InwardSpiral(int16_t s, int16_t weight) {
    int16_t x0 = 0, y0 = 0;
    int16_t xr = PieceCount(PictureWidth(), s), yb = PieceCount(PictureHeight(), s);
    int x = 0, y = 0;
    while (x0 < xr || y0 < yb) {
        for (int j = y0; j <= yb; ++j) {
            y = j * s;
            CopyPiece(x, y, s, s);
            if (!PaceStep(weight)) return false;
        }
        y -= s;
        for (int j = x0; j <= xr; ++j) {
            x = j * s;
            CopyPiece(x, y, s, s);
            if (!PaceStep(weight)) return false;
        }
        x -= s;
        for (int j = yb; j >= y0; --j) {
            y = j * s;
            CopyPiece(x, y, s, s);
            if (!PaceStep(weight)) return false;
        }
        for (int j = xr; j >= x0; --j) {
            x = j * s;
            CopyPiece(x, y, s, s);
            if (!PaceStep(weight)) return false;
        }
        ++x0;
        ++y0;
        --xr;
        --yb;
    }
    return true;
}
