// SPDX-License-Identifier: MIT
// The canyon background, rendered from a terrain rather than painted: a plateau cut by a
// river into a canyon of horizontal sandstone and limestone beds, hard beds standing as
// cliffs and soft ones weathering back into slopes and benches, side canyons and buttes
// worn out of the walls. The picture is a view down the canyon from above its rim in the
// late afternoon: each column of the screen is a ray marched over the terrain from near to
// far, every pixel shaded by sun (with cast shadows), sky light and light thrown back by
// the walls, and faded into the blue haze of distance.
#include "draw.h"
#include "pictures.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// ---- noise ------------------------------------------------------------------------------

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// Gradient noise in [-1, 1] (about): smooth, without the grid look of value noise.
double Noise(double x, double y, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = int32_t(fx), iy = int32_t(fy);
    const double tx = x - fx, ty = y - fy;
    static const std::array<std::array<double, 2>, 64> kGradients = [] {
        std::array<std::array<double, 2>, 64> g{};
        for (int k = 0; k < 64; ++k) g[size_t(k)] = {std::cos(k * 0.09817477042468103), std::sin(k * 0.09817477042468103)};
        return g;
    }();
    auto grad = [&](int32_t cx, int32_t cy, double dx, double dy) {
        const auto& g = kGradients[Hash(cx, cy, seed) & 63];
        return g[0] * dx + g[1] * dy;
    };
    auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const double u = fade(tx), v = fade(ty);
    const double a = grad(ix, iy, tx, ty), b = grad(ix + 1, iy, tx - 1, ty);
    const double c = grad(ix, iy + 1, tx, ty - 1), d = grad(ix + 1, iy + 1, tx - 1, ty - 1);
    return 1.41 * ((a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v);
}

// Fractal noise of `octaves` octaves, each turned against the last so no grid shows.
double Fbm(double x, double y, int octaves, uint32_t seed, double gain = 0.5) {
    double sum = 0, amp = 1, norm = 0;
    for (int k = 0; k < octaves; ++k) {
        sum += amp * Noise(x, y, seed + uint32_t(k) * 101u);
        norm += amp;
        amp *= gain;
        const double nx = 1.6 * x - 1.2 * y, ny = 1.2 * x + 1.6 * y;
        x = nx + 3.1;
        y = ny - 1.7;
    }
    return sum / norm;
}

// How many octaves of a noise whose largest wavelength is `wave` metres are worth adding
// where one pixel covers `footprint` metres: none finer than two pixels.
int Octaves(double wave, double footprint, int most) {
    const double n = std::log2(wave / std::max(footprint * 2, 1e-3));
    return std::clamp(int(n), 1, most);
}

double Smooth(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// ---- the terrain ------------------------------------------------------------------------

// The beds from the rim down, each with its thickness, how far it weathers back for each
// metre of its height (a cliff little, a soft slope much), how many ledges break it, and
// its colour (sRGB).
struct Bed {
    double thickness, run;
    int ledges;
    double ledgeDepth;
    QColor colour;
};
const Bed kBeds[] = {
    {85, 0.22, 3, 0.6, QColor(200, 184, 156)},   // the cap: grey-cream limestone
    {70, 1.1, 4, 0.5, QColor(190, 146, 116)},    // pinkish slope
    {105, 0.14, 2, 0.3, QColor(214, 188, 148)},  // pale cross-bedded sandstone cliff
    {210, 1.9, 6, 0.55, QColor(156, 72, 50)},    // deep red shale slope
    {280, 0.8, 11, 0.85, QColor(176, 102, 70)},  // red-brown ledgy sandstone
    {200, 0.16, 3, 0.35, QColor(170, 114, 94)},  // the great cliff, grey stained red
    {60, 0.9, 3, 0.6, QColor(128, 94, 96)},      // thin purple beds
    {110, 1.7, 3, 0.4, QColor(126, 128, 98)},    // greenish shale platform
    {60, 0.22, 2, 0.4, QColor(110, 80, 60)},     // dark brown sandstone
    {300, 0.42, 2, 0.3, QColor(74, 64, 70)},     // dark schist of the inner gorge
};
constexpr int kBedCount = int(sizeof kBeds / sizeof kBeds[0]);
constexpr double kRiverHalf = 34;
constexpr double kEarthRadius = 6.371e6;  // half the river's width, metres

struct Profile {
    double depth = 0;            // rim to river
    double width[kBedCount]{};   // horizontal run of each bed
    double from[kBedCount]{};    // horizontal distance from the river where each bed starts (bottom up)
    double top[kBedCount]{};     // depth below the rim of each bed's top
    double outer = 0;            // where the rim is reached
};

Profile MakeProfile() {
    Profile p;
    for (const Bed& b : kBeds) p.depth += b.thickness;
    double t = 0;
    for (int k = 0; k < kBedCount; ++k) {
        p.top[k] = t;
        t += kBeds[k].thickness;
    }
    double u = kRiverHalf;
    for (int k = kBedCount - 1; k >= 0; --k) {
        p.from[k] = u;
        p.width[k] = kBeds[k].thickness * kBeds[k].run * 1.7;
        u += p.width[k];
    }
    p.outer = u;
    return p;
}
const Profile kProfile = MakeProfile();

// The river's line down the canyon: x of its middle at distance z.
double RiverLine(double z) {
    return 520 * std::sin(z / 2300 + 2.2) + 1300 * std::sin(z / 6100 - 0.4) + 700 * std::sin(z / 15000 + 1.0);
}

// The same from a table (the line is wanted for every sample of the terrain).
double RiverX(double z) {
    constexpr double kFrom = -20000, kStep = 4;
    constexpr int kCount = 40000;  // to 140 km
    static const std::vector<double> table = [] {
        std::vector<double> t(size_t(kCount) + 1);
        for (int i = 0; i <= kCount; ++i) t[size_t(i)] = RiverLine(kFrom + i * kStep);
        return t;
    }();
    const double at = std::clamp((z - kFrom) / kStep, 0.0, double(kCount) - 1e-9);
    const int i = int(at);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * (at - i);
}

struct Ground {
    double y;          // height, metres (0 the rim)
    bool water;
    double top = 0;    // 1 on the plateau, 0 in the canyon
};

// The ground at (x, z), detailed as far as a pixel of `footprint` metres can show.
Ground Terrain(double x, double z, double footprint) {
    const double dx = x - RiverX(z);
    const double d = std::fabs(dx);
    // Side canyons, spurs and buttes: the distance from the river is worn by noise,
    // strongest away from the river, so the inner gorge keeps to it.
    const double wear = Smooth(60, 900, d);
    const double big = Fbm(x / 5200, z / 5200, 4, 11);
    // Ravines worn back into the walls: creases, sharp in plan, between rounder spurs.
    const double gullies = 0.6 * Fbm(x / 1400, z / 1400, Octaves(1400, footprint, 6), 23, 0.5) -
                           0.9 * std::fabs(Fbm(x / 800, z / 800, Octaves(800, footprint, 5), 29, 0.5)) + 0.25;
    double u = d + wear * (2200 * big + 700 * gullies);
    // The plateau (worked out only near and beyond the rim): nearly flat, rising a little far
    // off to a second, higher rim, and a mountain on the skyline far beyond the canyon.
    double plateau = 0;
    if (u > kProfile.outer * 0.9) {
        const double far = Smooth(26000, 30000, z + 2500 * Noise(x / 9000, 0.5, 5));
        plateau = 260 * far + 45 * Fbm(x / 6000, z / 6000, 3, 37) + 8 * Fbm(x / 700, z / 700, Octaves(700, footprint, 6), 31);
        const double mx = (x + 26000) / 16000, mz = (z - 82000) / 12000;
        if (mx * mx + mz * mz < 9)
            plateau += 2100 * std::exp(-(mx * mx + mz * mz)) * (0.8 + 0.2 * Fbm(x / 3000, z / 3000, 5, 41));
    }
    if (u >= kProfile.outer) return {plateau, false, 1};
    if (d < kRiverHalf) return {-kProfile.depth, true};
    u = std::max(u, kRiverHalf);
    int k = kBedCount - 1;
    while (k > 0 && u >= kProfile.from[k] + kProfile.width[k]) --k;
    const Bed& b = kBeds[k];
    const double t = std::clamp((u - kProfile.from[k]) / kProfile.width[k], 0.0, 1.0);
    // Ledges: the bed's run is not even but steps, steep risers over near-flat treads.
    // The ledges wander a little in height along the wall, so they do not line up in rows.
    const double n = b.ledges, a = b.ledgeDepth;
    const double phase = 0.35 * Noise(x / 420, z / 420, 43);
    const double stepped = t - a * std::sin(6.283185307179586 * (n * t + phase)) / (6.283185307179586 * n) +
                           a * std::sin(6.283185307179586 * phase) / (6.283185307179586 * n);
    double y = -(kProfile.top[k] + b.thickness * (1 - stepped));
    // The schist does not part in beds: it breaks in crags and buttresses.
    if (k == kBedCount - 1) y += 45 * Fbm(x / 260, z / 260, Octaves(260, footprint, 6), 47) * Smooth(kRiverHalf, kRiverHalf + 60, u);
    // Broken rock and boulders: roughness of a few metres, most on the soft slopes.
    if (footprint < 8) {
        const double rough = (b.run > 0.5 ? 2.5 : 1.2) * Smooth(8, 2, footprint);
        y += rough * Fbm(x / 45, z / 45, Octaves(45, footprint, 5), 53, 0.6) * Smooth(kRiverHalf, kRiverHalf + 30, u);
    }
    // Near the rim the walls meet the plateau's undulation without a step.
    const double top = Smooth(kProfile.outer * 0.9, kProfile.outer, u);
    return {y + plateau * top, false, top};
}

// ---- light ------------------------------------------------------------------------------

struct Rgb {
    double r, g, b;
};
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Rgb Lerp(Rgb a, Rgb b, double t) { return a + (b + a * -1) * t; }

double ToLinear(int c) { return std::pow(c / 255.0, 2.2); }
Rgb Linear(const QColor& c) { return {ToLinear(c.red()), ToLinear(c.green()), ToLinear(c.blue())}; }
int ToSrgb(double v) { return std::clamp(int(std::pow(std::max(v, 0.0), 1 / 2.2) * 255 + 0.5), 0, 255); }

struct Vec {
    double x, y, z;
};
Vec Normalised(Vec v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The afternoon sun on the left, behind the viewer's shoulder.
const Vec kSun = Normalised({-0.6, 0.62, -0.5});
const Rgb kSunLight{2.1, 1.8, 1.4};
const Rgb kSkyLight{0.2, 0.25, 0.36};
const Rgb kBounce{0.46, 0.22, 0.12};  // the red walls light each other
const Rgb kHaze{0.52, 0.58, 0.74};

// The view.
struct Camera {
    double x, y, f, cx, cy;
};

// The sky's colour for a ray going up by `rise` (dy / dz) and sideways by `side`.
Rgb SkyColour(double rise, double side) {
    const double up = std::clamp(rise * 2.2, 0.0, 1.0);
    Rgb c = Lerp(kHaze * 1.05, Rgb{0.06, 0.16, 0.42}, std::pow(up, 0.7));
    // Brighter and warmer toward the sun on the left.
    const double toward = std::clamp(-side * 0.6 + 0.3, 0.0, 1.0) * (1 - up);
    return c + Rgb{0.16, 0.1, 0.03} * toward;
}

double Shadow(double x, double y, double z) {
    double lit = 1, t = 14;  // from past the rubble, whose pits would only speckle
    for (int k = 0; k < 6 && t < 3000; ++k) {
        const double px = x + kSun.x * t, py = y + kSun.y * t, pz = z + kSun.z * t;
        const double g = Terrain(px, pz, std::max(t * 0.5, 12.0)).y;  // coarse: a soft shadow needs no more
        lit = std::min(lit, 7 * (py - g) / t);
        if (lit <= 0) return 0;
        t *= 2.4;
    }
    return std::clamp(lit, 0.0, 1.0);
}

// The colour of the ground at a hit point.
// `shadow` is the sun's share reaching the point when the caller knows it (a neighbour's at
// the same distance), or negative; it is set to the share used.
Rgb ShadeGround(double x, double y, double z, double footprint, const Camera& cam, double& shadow) {
    const Ground g = Terrain(x, z, footprint);
    const double e = std::max(footprint * 1.5, 0.4);
    const double hx = Terrain(x + e, z, footprint).y - g.y, hz = Terrain(x, z + e, footprint).y - g.y;
    const Vec n = Normalised({-hx, e, -hz});
    const double dist = std::sqrt((x - cam.x) * (x - cam.x) + (y - cam.y) * (y - cam.y) + z * z);
    const double depth = -y;  // below the rim
    Rgb albedo;
    double gloss = 0;
    if (g.water && y <= -kProfile.depth + 0.5) {
        // The river: green water, the sky in it at a grazing look, white over rapids.
        const double rapids = Smooth(0.55, 0.8, Noise(z / 900, 3.3, 61)) * Smooth(0.2, 0.6, Noise(x / 9, z / 40, 63) * 0.5 + 0.5);
        albedo = Lerp(Rgb{0.03, 0.085, 0.05}, Rgb{0.6, 0.65, 0.66}, rapids);
        gloss = 0.06 * (1 - rapids) * (0.6 + 0.4 * Noise(x / 6, z / 30, 67));
    } else {
        // The bed at this depth, its own thin beds wavering a little.
        const double wavy = depth + 3 * Noise(x / 900, z / 900, 71) + 1.5 * Noise(x / 140, z / 140, 73);
        int k = 0;
        while (k < kBedCount - 1 && wavy > kProfile.top[k] + kBeds[k].thickness) ++k;
        albedo = Linear(kBeds[k].colour);
        const double within = (wavy - kProfile.top[k]) / kBeds[k].thickness;
        // A bed grades into the next near its foot.
        if (k + 1 < kBedCount) albedo = Lerp(albedo, Linear(kBeds[k + 1].colour), Smooth(0.7, 1.0, within) * 0.3);
        const int layer = int(std::floor(wavy / 3.2));
        const double bedding = ((Hash(layer, 7, 81) & 255) / 255.0 - 0.5) * 0.22 + 0.06 * std::sin(wavy * 1.9);
        albedo = albedo * (1 + bedding);
        const double steep = 1 - n.y;
        if (steep > 0.35) {
            // Cliffs: desert varnish running down them in streaks.
            const double along = x * n.z - z * n.x;
            const double streak = Fbm(along / 14, wavy / 160, Octaves(14, footprint, 4), 83);
            albedo = albedo * (1 - 0.35 * Smooth(0.05, 0.55, streak) * Smooth(0.35, 0.7, steep));
        } else {
            // Slopes and benches: scree from above, paler and mottled, and scrub.
            const double mottle = Fbm(x / 30, z / 30, Octaves(30, footprint, 5), 89);
            albedo = Lerp(albedo, Linear(QColor(206, 156, 120)), 0.25 * (1 - steep)) * (1 + 0.12 * mottle);
            // Scrub on the benches; pinyon and juniper woodland on the plateau, which from
            // afar is a grey-green tint.
            const double rim = std::max(g.top, Smooth(30, 0, depth));
            const double density = Smooth(0.3, 0.05, steep) * (0.35 + 0.65 * rim);
            const double scrub = Noise(x / 2.5, z / 2.5, 97) + 0.25 * Noise(x / 60, z / 60, 99);
            const double seen = Smooth(1.6, 0.5, footprint);  // single bushes only where a pixel is small
            const double cover = Smooth(0.42, 0.55, scrub) * seen + 0.12 * (1 - seen);
            albedo = Lerp(albedo, Rgb{0.03, 0.045, 0.025}, density * cover);
            if (rim > 0) {
                // The plateau: pale soil between stands of woodland, and open parks.
                const double stands = Smooth(-0.2, 0.35, Fbm(x / 420, z / 420, Octaves(420, footprint, 4), 101) +
                                                             0.4 * Noise(x / 3500, z / 3500, 103));
                const Rgb soil = Linear(QColor(170, 146, 112)), wood = Linear(QColor(72, 82, 56));
                const double trees = seen * Smooth(0.2, 0.4, scrub) + (1 - seen) * 0.55;
                albedo = Lerp(albedo, Lerp(soil, wood, (0.25 + 0.6 * stands) * trees), rim);
            }
        }
    }
    const double facing = Dot(n, kSun);
    if (facing > 0 && shadow < 0) shadow = Shadow(x, y + 0.5, z);
    const double sun = facing > 0 ? facing * shadow : 0.0;
    // Deep in the canyon less of the sky is seen.
    const double open = 0.45 + 0.55 * Smooth(kProfile.depth, 0, depth);
    Rgb light = kSunLight * sun + kSkyLight * ((0.55 + 0.45 * n.y) * open) + kBounce * ((1 - n.y * 0.6) * Smooth(0, 400, depth));
    Rgb c = albedo * light;
    if (gloss > 0) {
        const double rise = (y - cam.y) / z;
        c = Lerp(c, SkyColour(-rise, 0) * 0.9, gloss);
    }
    // Distance: the haze thickens and turns everything blue and pale.
    const double keep = std::exp(-std::pow(dist / 26000, 1.3));
    return c * keep + kHaze * (1 - keep);
}

}  // namespace

QImage PaintCanyon(int w, int h) {
    QImage image = NewPicture(w, h);
    const Camera cam{RiverX(2500) - 350, 760, w / 2 / std::tan(31 * 3.141592653589793 / 180), w / 2.0, h * 0.27};
    // The sky first (with a few clouds), as the rays that miss the ground see it.
    ParallelFor(h, [&](int y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double rise = (cam.cy - (y + 0.5)) / cam.f;
        if (rise < -0.05) return;  // ground everywhere below
        for (int x = 0; x < w; ++x) {
            const double side = (x + 0.5 - cam.cx) / cam.f;
            Rgb c = SkyColour(rise, side);
            // Thin high cloud in streaks, drawn out across the sky.
            if (rise > 0.005) {
                const double px = side / rise, pz = 1 / rise;  // where the ray meets a cloud deck
                const double veil = Fbm(px * 0.5 + pz * 0.1, pz * 1.3, 5, 131, 0.55);
                c = Lerp(c, Rgb{0.86, 0.84, 0.84}, 0.5 * Smooth(0.05, 0.6, veil) * Smooth(0.0, 0.08, rise));
            }
            line[x] = qRgb(ToSrgb(c.r), ToSrgb(c.g), ToSrgb(c.b));
        }
    });
    // Each column: a ray marched from near to far; each row the ground first seen there.
    // The distance along the ray to the ground each pixel sees (the point follows from it),
    // and a nearer edge across part of the pixel with how much of it that covers.
    struct Hit {
        float z = -1, frontZ = -1, cover = 0;
    };
    std::vector<Hit> hits(size_t(w) * size_t(h));
    ParallelFor(w, [&](int col) {
        const double dir = (col + 0.5 - cam.cx) / cam.f;
        int filled = h;  // rows from here down have their ground
        double prevZ = 0, prevY = 0;
        bool havePrev = false;
        int edgeRow = -1;
        float edgeZ = 0, edgeCover = 0;
        for (double z = 60; z < 110000 && filled > 0;) {
            const double footprint = z / cam.f;
            const double x = cam.x + dir * z;
            // The earth curves away: far ground sinks below the level line.
            const double y = Terrain(x, z, footprint).y - z * z / (2 * kEarthRadius);
            const double screenY = cam.cy + cam.f * (cam.y - y) / z;
            // The rows whose middles this sample's ground rises past (none when it stays
            // within the last filled row).
            const int top = std::max(0, int(std::ceil(std::max(screenY, -1.0) - 0.5)));
            if (havePrev && top < filled) {
                for (int row = filled - 1; row >= top; --row) {
                    // The ray through this row, between the last sample and this one.
                    const double k = (row + 0.5 - cam.cy) / cam.f;
                    const double a = cam.y - k * prevZ - prevY, b = cam.y - k * z - y;
                    const double t = a > b ? std::clamp(a / (a - b), 0.0, 1.0) : 1.0;
                    const double hz = prevZ + (z - prevZ) * t;
                    Hit& hit = hits[size_t(row) * size_t(w) + size_t(col)];
                    hit.z = float(hz);
                    if (row == edgeRow && hz > edgeZ * 1.04 + 30) {
                        hit.frontZ = edgeZ;
                        hit.cover = edgeCover;
                    }
                }
                filled = top;
                // The row above is crossed by this ground's edge: what covers it is blended.
                edgeRow = top - 1;
                edgeCover = float(std::clamp(top - (screenY - 0.5), 0.0, 1.0));
                edgeZ = hits[size_t(top) * size_t(w) + size_t(col)].z;
            }
            prevZ = z;
            prevY = y;
            havePrev = true;
            z += std::max(1.0, z * 4.0 / cam.f);
        }
        if (edgeRow >= 0 && edgeRow < filled) {  // ground's last edge against the sky
            Hit& hit = hits[size_t(edgeRow) * size_t(w) + size_t(col)];
            hit.frontZ = edgeZ;
            hit.cover = edgeCover;
        }
    });
    ParallelFor(h, [&](int row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        const double k = (row + 0.5 - cam.cy) / cam.f;
        // The point on the ground at distance z along this pixel's ray.
        const auto shade = [&](int col, double z, double& shadow) {
            const double x = cam.x + (col + 0.5 - cam.cx) / cam.f * z;
            const double y = cam.y - k * z + z * z / (2 * kEarthRadius);  // back on the curved ground
            return ShadeGround(x, y, z, z / cam.f, cam, shadow);
        };
        // Shadows change slowly along a surface: a pixel takes its left neighbour's when
        // both see ground at nearly the same distance, and every other one is worked out.
        double leftShadow = -1, leftZ = -1;
        for (int col = 0; col < w; ++col) {
            const Hit& hit = hits[size_t(row) * size_t(w) + size_t(col)];
            Rgb c{ToLinear(qRed(line[col])), ToLinear(qGreen(line[col])), ToLinear(qBlue(line[col]))};
            if (hit.z > 0) {
                double shadow = (col & 1) && std::fabs(hit.z - leftZ) < leftZ * 0.004 ? leftShadow : -1;
                c = shade(col, hit.z, shadow);
                leftShadow = shadow;
                leftZ = hit.z;
            }
            if (hit.cover > 0) {
                double shadow = -1;
                c = Lerp(c, shade(col, hit.frontZ, shadow), hit.cover);
            }
            line[col] = qRgb(ToSrgb(c.r), ToSrgb(c.g), ToSrgb(c.b));
        }
    });
    SampleRandom grain(8081);
    AddGrain(image, grain, 2);
    return image;
}
