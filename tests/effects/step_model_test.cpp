// SPDX-License-Identifier: MIT
// Every transition step by step against a model of its geometry.
//
// The model below is written from the description of the transitions, not from their code:
// for each effect number it lists the rectangles copied and the paces between them, in order.
// The test forces each effect number through RunTransition, and at every pace it compares the
// whole visible picture with the model's picture for that step and reads the weight handed
// to the pacing. So an effect number mapped to the wrong transition, two transitions whose
// step counts and final pictures agree, or a changed weight all show up at the first step
// where they differ.
#include "effects/effects.h"
#include "effects/pacing.h"

#include "core/paths.h"
#include "media/shuffle.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "settings/settings.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// ---- The model ---------------------------------------------------------------------------

// One thing a transition does: copy a rectangle of the next picture to the same place, or
// pace (the end of a step).
struct Op {
    bool pace;
    QRect piece;
};

// Nearest whole number, halves to the even neighbour.
long Round(double v) { return std::lrint(v); }

struct Plan {
    int W, H;
    int weight = 0;
    std::vector<Op> ops;

    void copy(long x, long y, long w, long h) { ops.push_back({false, QRect(int(x), int(y), int(w), int(h))}); }
    void pace() { ops.push_back({true, {}}); }
};

void Strips(Plan& p, int effect, int s) {
    const int W = p.W, H = p.H;
    switch (effect) {
    case 1:
    case 2: {
        const long n = Round(double(W) / s);
        for (long k = 0; k < n; ++k) {
            const long i = effect == 1 ? n - 1 - k : k;
            p.copy(i * s, 0, s, H);
            p.pace();
        }
        break;
    }
    case 14: {
        const long n = long(std::floor(double(H) / s + 0.5));
        long y = 0;
        for (long k = 0; k < n + 2; ++k, y += s) {
            p.copy(0, y, W, s);
            p.pace();
        }
        break;
    }
    case 3:
        for (long a = Round(W / 2.0), b = a; a <= W + s || b >= -s; a += s, b -= s) {
            p.copy(a, 0, s, H);
            p.copy(b, 0, s, H);
            p.pace();
        }
        break;
    case 15:
        for (long a = H / 2, b = a; a <= H || b >= -s; a += s, b -= s) {
            p.copy(0, a, W, s);
            p.copy(0, b, W, s);
            p.pace();
        }
        break;
    case 8:
        for (long x1 = 0, x2 = W; x1 <= W / 2.0 + s || x2 >= W / 2.0 - s; x1 += s, x2 -= s) {
            p.copy(x1, 0, s, H);
            p.copy(x2, 0, s, H);
            p.pace();
        }
        break;
    case 6:
        for (long y1 = -s, y2 = H; y1 < H / 2.0 || y2 > H / 2.0; y1 += s, y2 -= s) {
            p.copy(0, y1, W, s);
            p.copy(0, y2, W, s);
            p.pace();
        }
        break;
    case 9:
    case 7: {
        const int P = 5 * s;
        const long n = (effect == 9 ? W : H) / P;
        const long t = Round(P / 20.0);
        long off = -t;
        for (int k = 0; k <= P; ++k) {
            off += t;
            for (long i = 0; i <= n; ++i) {
                if (effect == 9) p.copy(P * i + off, 0, t, H);
                else p.copy(0, P * i + off, W, t);
            }
            p.pace();
            if (off >= P + t) break;
        }
        break;
    }
    }
}

void Blocks(Plan& p, int effect, int s) {
    const int W = p.W, H = p.H;
    const long nx = Round(double(W) / s), ny = Round(double(H) / s);
    switch (effect) {
    case 16: {
        const std::vector<int32_t> order = RandomPermutation(int32_t(nx * ny), 1);
        for (size_t k = 1; k < order.size(); ++k) {
            p.copy((order[k] / ny) * s, (order[k] % ny) * s, s, s);
            p.pace();
        }
        break;
    }
    case 11:
        for (long i = 0; i <= ny; ++i) {
            p.pace();
            for (long j = 0; j <= nx; j += 2) {
                p.copy(j * s, i * s, s, s);
                p.copy((j + 1) * s, Round(H - double(i) * s), s, s);
            }
        }
        break;
    case 17: {
        const auto block = [&](long a, long b) {
            p.copy(Round((a + nx / 2.0) * s), Round((b + ny / 2.0) * s), s, s);
        };
        block(0, 0);
        for (long r = 1; r <= std::max(nx, ny); ++r) {
            for (long k = 0; k < r; ++k) block(k, -r + k);
            for (long k = 0; k < r; ++k) block(r - k, k);
            for (long k = 0; k < r; ++k) block(-k, r - k);
            for (long k = 0; k < r; ++k) block(-r + k, -k);
            p.pace();
        }
        break;
    }
    case 13: {
        long x0 = 0, y0 = 0, xr = nx, yb = ny, x = 0, y = 0;
        const auto one = [&] {
            p.copy(x, y, s, s);
            p.pace();
        };
        while (x0 < xr || y0 < yb) {
            for (long j = y0; j <= yb; ++j) { y = j * s; one(); }
            y -= s;
            for (long j = x0; j <= xr; ++j) { x = j * s; one(); }
            x -= s;
            for (long j = yb; j >= y0; --j) { y = j * s; one(); }
            for (long j = xr; j >= x0; --j) { x = j * s; one(); }
            ++x0, ++y0, --xr, --yb;
        }
        break;
    }
    }
}

void Diagonals(Plan& p, int effect, int s) {
    long xmax = Round(double(p.W) - s), ymax = Round(double(p.W) - s);
    const auto walk = [&](long x, long y, long k, long xl = 0) {
        for (; x >= xl && y <= ymax; x -= k * s, y += k * s) p.copy(x, y, s, s);
        p.pace();
    };
    // Passes along the top edge and down the right edge.
    const auto top = [&](long first, long step, long y, long k) {
        for (long d = first; d <= xmax; d += step) walk(d, y, k);
    };
    const auto right = [&](long x, long first, long step, long k) {
        for (long e = first; e <= ymax; e += step) walk(x, e, k);
    };
    switch (effect) {
    case 5:
        top(0, s, 0, 1);
        right(xmax, 0, s, 1);
        break;
    case 10:
        top(0, 2 * s, 0, 1);
        right(xmax, s, 2 * s, 1);
        xmax = ymax = p.W;
        top(s, 2 * s, 0, 1);
        right(xmax, s, 2 * s, 1);
        break;
    case 12:
    case 4:
        top(0, s, 0, 2);
        right(xmax, 0, s, 2);
        if (effect == 12) {
            top(0, s, s, 2);
            right(xmax + s, 0, s, 2);
        } else {
            for (long e = ymax; e >= -2 * s; e -= s) walk(xmax + s, e, 2);
            for (long d = xmax; d >= -s; d -= s) walk(d, s, 2, -s);
        }
        break;
    }
}

// The four quadrants of the clock wipe around (cx, cy), clockwise from 12 o'clock.
void Clock(Plan& p, int s, long cx, long cy) {
    const int W = p.W, H = p.H;
    const auto tangent = [](int a) { return std::tan(a * std::numbers::pi / 180); };
    const auto bands = [&](long height, long& n, long& h) {
        n = Round(double(height) / s);
        if (n <= 0) n = 1;
        h = Round(1 + double(height) / n);
    };
    const long wr = Round(double(W) - cx), b = Round(double(H) - cy);
    long n, h;

    bands(cy, n, h);  // upper right
    std::vector<long> edge(size_t(n) + 1, cx);
    for (int a = 5; a <= 90; a += 5) {
        const float reach = a == 90 ? float(wr) : float(tangent(a) * h);
        for (long i = 1; i <= n; ++i) {
            const float xs = std::min(float(cx) + reach * float(i), float(W));
            const long xe = Round(xs);
            if (xe > edge[i]) p.copy(edge[i], cy - h * i, xe - edge[i], h), edge[i] = xe;
        }
        p.pace();
    }
    bands(b, n, h);  // lower right
    edge.assign(size_t(n) + 1, W);
    for (int a = 85; a >= 0; a -= 5) {
        const float reach = float(tangent(a) * h);
        for (long i = 1; i <= n; ++i) {
            const float xs = std::min(float(cx) + reach * float(i), float(cx + wr));
            const long xe = Round(xs);
            if (edge[i] > xe) p.copy(xe, cy + h * (i - 1), edge[i] - xe, h), edge[i] = xe;
        }
        p.pace();
    }
    edge.assign(size_t(n) + 1, cx);  // lower left: the same bands
    for (int a = 5; a <= 90; a += 5) {
        const float reach = a == 90 ? float(cx) : float(tangent(a) * h);
        for (long i = 1; i <= n; ++i) {
            const float xs = std::max(float(cx) - reach * float(i), 0.0f);
            const long xe = Round(xs);
            if (edge[i] > xe) p.copy(xe, cy + h * (i - 1), edge[i] - xe, h), edge[i] = xe;
        }
        p.pace();
    }
    bands(cy, n, h);  // upper left
    edge.assign(size_t(n) + 1, 0);
    for (int a = 85; a >= 0; a -= 5) {
        const float reach = float(tangent(a) * h);
        for (long i = 1; i <= n; ++i) {
            const float xs = std::max(float(cx) - reach * float(i), 0.0f);
            const long xe = Round(xs);
            if (xe > edge[i]) p.copy(edge[i], cy - h * i, xe - edge[i], h), edge[i] = xe;
        }
        p.pace();
    }
}

// What transition `effect` does on a W x H picture: block sizes from the base (4, or 8 above
// 640 pixels of width), and the weight of its paces.
Plan ModelOf(int effect, int W, int H, long cx, long cy) {
    Plan p;
    p.W = W;
    p.H = H;
    const int base = W > 640 ? 8 : 4;
    struct Row { int block, weight; };
    static const Row kRows[18] = {
        {0, 0},        {1, 500},  {1, 500},  {1, 1000}, {3, 400},  {2, 200},
        {1, 2000},     {1, 1000}, {1, 1000}, {1, 1000}, {2, 100},  {2, 1000},
        {2, 400},      {4, 50},   {1, 500},  {1, 1000}, {4, 10},   {2, 10},
    };
    const bool clock = effect < 1 || effect > 17;
    const Row row = clock ? Row{1, 1000} : kRows[effect];
    const int s = row.block * base;
    p.weight = row.weight;
    if (clock) Clock(p, s, cx, cy);
    else if (effect == 11 || effect == 13 || effect == 16 || effect == 17) Blocks(p, effect, s);
    else if (effect == 4 || effect == 5 || effect == 10 || effect == 12) Diagonals(p, effect, s);
    else Strips(p, effect, s);
    return p;
}

// ---- The test ----------------------------------------------------------------------------

constexpr uint32_t kOld = 0xFF000000u;
uint32_t NextPixel(int x, int y) {
    return 0xFF000000u | (uint32_t(x * 37 + y * 11) & 0xFF) << 16 | (uint32_t(y) & 0xFF) << 8 |
           (uint32_t(x) & 0xFF) | 0x00808080u;
}

// Replays the model's copies onto a picture of its own, one pace at a time.
struct Replay {
    const Plan& plan;
    QImage picture;
    size_t next = 0;

    explicit Replay(const Plan& p) : plan(p), picture(p.W, p.H, QImage::Format_RGB32) {
        picture.fill(kOld);
    }
    // Applies the copies up to the next pace (or to the end); false when there is no pace left.
    bool Advance() {
        const QRect all(0, 0, plan.W, plan.H);
        for (; next < plan.ops.size(); ++next) {
            const Op& op = plan.ops[next];
            if (op.pace) {
                ++next;
                return true;
            }
            const QRect r = op.piece & all;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
                for (int x = r.left(); x <= r.right(); ++x) row[x] = NextPixel(x, y);
            }
        }
        return false;
    }
};

// The first pixel where the visible picture differs from `expected`, or (-1, -1).
QPoint FirstDifference(const QImage& expected) {
    for (int y = 0; y < expected.height(); ++y) {
        const auto* want = reinterpret_cast<const uint32_t*>(expected.constScanLine(y));
        const auto* shown = reinterpret_cast<const uint32_t*>(Display.Pixels.constScanLine(y));
        if (std::memcmp(want, shown, size_t(expected.width()) * 4) == 0) continue;
        for (int x = 0; x < expected.width(); ++x)
            if (want[x] != shown[x]) return {x, y};
    }
    return {-1, -1};
}

struct Observed {
    Replay* replay = nullptr;
    int64_t steps = 0;
    int64_t pacesBeyondModel = 0;
    int64_t firstWrongStep = -1;
    QPoint firstWrongPixel;
    std::vector<int16_t> weights;
};
Observed* Watching = nullptr;

void CheckStep() {
    Observed& o = *Watching;
    ++o.steps;
    o.weights.push_back(PaceStepWeight);
    if (!o.replay->Advance()) {
        ++o.pacesBeyondModel;
        return;
    }
    if (o.firstWrongStep >= 0) return;
    const QPoint at = FirstDifference(o.replay->picture);
    if (at.x() >= 0) {
        o.firstWrongStep = o.steps;
        o.firstWrongPixel = at;
    }
}

struct Case {
    int16_t effect;
    double cx = 0, cy = 0;  // the clock wipe's pivot as shares of the width and height
};

TEST(TransitionSteps, EveryStepOfEveryEffectNumberMatchesItsGeometryAndWeight) {
    const Case cases[] = {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12},
                          {13}, {14}, {15}, {16}, {17},
                          {99, 0.5, 0.5}, {99, 0.3, 0.8}, {18, 0.75, 0.25}};
    // Small, odd on both sides (base 4), and odd on both sides above 640 pixels (base 8).
    const QSize sizes[] = {{96, 72}, {75, 53}, {657, 493}};

    PaceNoDelay = true;
    Settings = SettingsRecord{};
    FirstScene = false;
    for (const QSize size : sizes) {
        for (const Case& c : cases) {
            const int W = size.width(), H = size.height();
            SCOPED_TRACE(testing::Message() << "effect " << c.effect << " at " << W << " x " << H);
            CreateSurface(Pbox[kSceneSurface], W, H);
            CreateSurface(Display, W, H);
            for (int y = 0; y < H; ++y) {
                auto* next = reinterpret_cast<uint32_t*>(Pbox[kSceneSurface].Pixels.scanLine(y));
                auto* shown = reinterpret_cast<uint32_t*>(Display.Pixels.scanLine(y));
                for (int x = 0; x < W; ++x) next[x] = NextPixel(x, y), shown[x] = kOld;
            }
            DisplayWidth = int16_t(W);
            DisplayHeight = int16_t(H);
            int32_t cx = int32_t(std::lround(c.cx * W)), cy = int32_t(std::lround(c.cy * H));

            // The dissolve draws its order from the random source: the model and the run
            // draw the same order from the same seed.
            SeedRandom(4711);
            const Plan plan = ModelOf(c.effect, W, H, cx, cy);
            SeedRandom(4711);
            Replay replay(plan);
            Observed seen;
            seen.replay = &replay;
            Watching = &seen;
            TransitionStepObserver = CheckStep;
            BeginCycle();
            ForcedEffect = c.effect;
            const bool completed = RunTransition(cx, cy);
            TransitionStepObserver = nullptr;
            Watching = nullptr;

            EXPECT_TRUE(completed);
            EXPECT_EQ(seen.firstWrongStep, -1)
                << "first differs at step " << seen.firstWrongStep << ", pixel "
                << seen.firstWrongPixel.x() << "," << seen.firstWrongPixel.y();
            EXPECT_EQ(seen.pacesBeyondModel, 0);
            // The copies after the last pace, and any paces the run never made.
            while (replay.Advance()) {
            }
            int64_t modelPaces = 0;
            for (const Op& op : plan.ops) modelPaces += op.pace;
            EXPECT_EQ(seen.steps, modelPaces);
            const QPoint last = FirstDifference(replay.picture);
            EXPECT_EQ(last, QPoint(-1, -1)) << "the finished picture differs";
            const std::vector<int16_t> weights(size_t(modelPaces), int16_t(plan.weight));
            EXPECT_EQ(seen.weights, weights);
        }
    }
}

}  // namespace
