// SPDX-License-Identifier: MIT
// The diagonal transitions, all built from one walk down an anti-diagonal of blocks.
//
// The walks' bounds are both taken from the picture's width, the vertical one too: on a
// picture taller than wide the part below y = W keeps the previous picture.
#include "effects/catalogue.h"
#include "effects/effects.h"

#include "core/numbers.h"
#include "platform/surface.h"

namespace {

struct Walks {
    int16_t sw, sh;   // block size
    int16_t weight;
    int xmax, ymax;   // the right start column, the lowest block row
};

Walks WalksFor(int16_t sw, int16_t sh, int16_t weight) {
    const int w = PictureWidth();
    return {sw, sh, weight, RoundHalfEven(double(w - sw)), RoundHalfEven(double(w - sh))};
}

// One walk from (x, y) down and to the left with stride k blocks, while the block lies right
// of the left limit and not below the lowest row; then the step's pace.
bool Walk(const Walks& g, int x, int y, int k, int xl = 0) {
    while (x >= xl && y <= g.ymax) {
        CopyPiece(x, y, g.sw, g.sh);
        x -= k * g.sw;
        y += k * g.sh;
    }
    return PaceStep(g.weight);
}

// Walks from the top edge, (d, y) for d = first, first + step, ... up to xmax.
bool FromTop(const Walks& g, int first, int step, int y, int k) {
    for (int d = first; d <= g.xmax; d += step)
        if (!Walk(g, d, y, k)) return false;
    return true;
}

// Walks from the right edge, (x, e) for e = first, first + step, ... up to ymax.
bool FromRight(const Walks& g, int x, int first, int step, int k) {
    for (int e = first; e <= g.ymax; e += step)
        if (!Walk(g, x, e, k)) return false;
    return true;
}

}  // namespace

bool DiagonalWipe(int16_t sw, int16_t sh, int16_t weight) {
    const Walks g = WalksFor(sw, sh, weight);
    return FromTop(g, 0, sw, 0, 1) && FromRight(g, g.xmax, 0, sh, 1);
}

// Every other diagonal first, then the ones between; the second half's bounds are the full
// width, one block further.
bool InterlacedDiagonalWipe(int16_t sw, int16_t sh, int16_t weight) {
    Walks g = WalksFor(sw, sh, weight);
    if (!FromTop(g, 0, 2 * sw, 0, 1) || !FromRight(g, g.xmax, sh, 2 * sh, 1)) return false;
    g.xmax = g.ymax = PictureWidth();
    return FromTop(g, sw, 2 * sw, 0, 1) && FromRight(g, g.xmax, sh, 2 * sh, 1);
}

// Every other block of each diagonal, then the blocks between, both forward.
bool CheckerDiagonalWipe(int16_t s, int16_t weight) {
    const Walks g = WalksFor(s, s, weight);
    return FromTop(g, 0, s, 0, 2) && FromRight(g, g.xmax, 0, s, 2) && FromTop(g, 0, s, s, 2) &&
           FromRight(g, g.xmax + s, 0, s, 2);
}

// Every other block forward, then the blocks between backward from the bottom-right corner.
bool CheckerDiagonalThereAndBack(int16_t s, int16_t weight) {
    const Walks g = WalksFor(s, s, weight);
    if (!FromTop(g, 0, s, 0, 2) || !FromRight(g, g.xmax, 0, s, 2)) return false;
    for (int e = g.ymax; e >= -2 * s; e -= s)
        if (!Walk(g, g.xmax + s, e, 2)) return false;
    for (int d = g.xmax; d >= -s; d -= s)
        if (!Walk(g, d, s, 2, -s)) return false;
    return true;
}
