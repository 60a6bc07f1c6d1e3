// SPDX-License-Identifier: MIT
// World-time maps of the sample pack, drawn from the built-in Natural Earth outlines in
// colours of their own: a world bitmap with its bounds in the trailer, a packed copy of it,
// a JPEG in the stretched projection whose name carries its bounds, a map of Europe shown
// over the full height, and a "wtloc.txt" with cities of its own and a starred reference.
//
// The Europe map fills a whole screen, so it is drawn like a wall map rather than in flat
// colours: sea deepening away from the coasts, land tinted from the Mediterranean's dry
// olive to the boreal greens and the grey tundra, lit hill shading over the main mountain
// ranges (a sketch of them, not survey data), a light coast line and a 5-degree graticule.
// It stays mid-dark throughout, since the show shades night over it with a dot pattern and
// writes gold clocks and white marks on it.
#include "draw.h"
#include "registry.h"
#include "szdd.h"

#include "media/packed.h"
#include "platform/surface.h"
#include "resources/worldmap.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <cstdio>
#include <vector>

namespace {

// ---- The Europe map ----

// A mountain range as a chain of (latitude, longitude) points, its half width in degrees
// and its height on a scale where 1 is the high Alps. A chain of one point is a massif or a
// plateau, round about it.
struct Range {
    std::vector<QPointF> chain;  // x latitude, y longitude
    double width;
    double height;
};

const Range kRanges[] = {
    {{{44.2, 7.0}, {45.9, 7.0}, {46.5, 8.5}, {46.8, 10.5}, {47.1, 12.5}, {47.4, 15.5}}, 0.9, 1.0},  // Alps
    {{{42.7, -1.8}, {42.7, 0.5}, {42.5, 2.6}}, 0.5, 0.8},                                          // Pyrenees
    {{{43.0, -7.0}, {43.1, -4.0}, {43.0, -2.6}}, 0.45, 0.55},                                      // Cantabrians
    {{{40.4, -7.0}, {40.6, -3.8}}, 0.5, 0.5},
    {{{37.1, -4.6}, {37.1, -2.6}}, 0.45, 0.7},                                                     // Sierra Nevada
    {{{40.0, -4.0}}, 3.2, 0.3},                                                                    // Meseta
    {{{44.2, 9.5}, {43.5, 12.0}, {42.3, 13.5}, {41.0, 15.0}, {39.5, 16.3}, {38.3, 16.0}}, 0.6, 0.55},  // Apennines
    {{{46.0, 14.5}, {44.5, 16.0}, {43.0, 18.5}, {42.0, 20.0}}, 0.9, 0.55},                         // Dinaric Alps
    {{{43.2, 22.5}, {42.8, 25.5}}, 0.5, 0.5},                                                      // Balkan range
    {{{41.6, 21.0}, {39.6, 21.2}, {38.4, 22.0}}, 0.7, 0.5},                                        // Pindus
    {{{41.6, 24.0}}, 0.9, 0.45},                                                                   // Rhodopes
    {{{48.6, 17.5}, {49.3, 20.0}, {49.2, 22.5}, {47.8, 24.6}, {46.2, 25.8}, {45.5, 24.5}, {45.4, 22.5}}, 0.8, 0.6},  // Carpathians
    {{{58.8, 6.6}, {61.5, 8.0}, {63.0, 11.0}, {65.5, 13.8}, {68.0, 17.0}, {69.6, 20.5}}, 1.3, 0.75},  // Scandes
    {{{56.6, -5.6}, {57.4, -4.0}}, 0.8, 0.4},                                                      // Highlands
    {{{54.5, -3.1}}, 0.5, 0.3},                                                                    // Lake District
    {{{45.2, 2.8}}, 1.2, 0.45},                                                                    // Massif Central
    {{{48.1, 7.0}, {48.5, 8.2}}, 0.5, 0.3},                                                        // Vosges, Black Forest
    {{{49.8, 14.0}}, 1.5, 0.3},                                                                    // Bohemian massif
    {{{43.6, 40.0}, {42.6, 44.5}, {41.4, 47.0}}, 0.6, 1.0},                                        // Caucasus
    {{{39.2, 33.5}}, 4.0, 0.38},                                                                   // Anatolian plateau
    {{{36.8, 30.0}, {37.4, 35.0}, {38.4, 39.0}}, 0.7, 0.6},                                        // Taurus
    {{{40.9, 34.0}, {40.7, 40.0}}, 0.5, 0.5},                                                      // Pontic range
    {{{38.6, 43.5}}, 2.5, 0.55},                                                                   // Armenian highland
    {{{30.6, -9.0}, {32.0, -5.0}, {34.0, 0.0}, {35.4, 5.0}, {36.4, 9.0}}, 1.0, 0.75},              // Atlas
    {{{64.8, -18.5}}, 1.6, 0.5},                                                                   // Iceland
    {{{42.2, 9.0}, {40.0, 9.2}}, 0.4, 0.45},                                                       // Corsica, Sardinia
    {{{37.7, 14.9}}, 0.5, 0.5},                                                                    // Etna
    {{{35.25, 24.0}, {35.15, 25.8}}, 0.3, 0.5},                                                    // Crete
    // Beyond Europe, for the whole-world relief map: the great ranges, roughly.
    {{{35.5, 74.0}, {33.0, 78.0}, {29.5, 82.0}, {27.8, 87.0}, {27.5, 92.0}, {28.5, 96.0}}, 1.6, 1.2},  // Himalaya
    {{{33.5, 88.0}}, 7.0, 0.75},                                                                   // Tibetan plateau
    {{{37.0, 71.0}, {41.0, 76.0}, {43.0, 82.0}}, 1.4, 0.8},                                        // Pamir, Tian Shan
    {{{60.0, -140.0}, {54.0, -128.0}, {49.0, -117.0}, {44.0, -110.0}, {38.0, -106.0}, {33.0, -107.0}}, 2.2, 0.8},  // Rockies
    {{{40.0, -115.0}}, 4.0, 0.4},                                                                  // Great Basin
    {{{20.0, -100.0}, {17.0, -97.0}}, 1.2, 0.6},                                                   // Sierra Madre
    {{{8.0, -73.0}, {0.0, -78.0}, {-10.0, -76.0}, {-18.0, -69.0}, {-28.0, -69.0}, {-38.0, -71.0}, {-48.0, -73.0}}, 1.4, 1.0},  // Andes
    {{{-17.0, -67.0}}, 3.0, 0.7},                                                                  // Altiplano
    {{{67.0, 65.0}, {60.0, 59.5}, {52.0, 58.5}}, 0.8, 0.35},                                        // Urals
    {{{9.0, 38.5}, {0.0, 37.0}, {-8.0, 35.0}}, 2.5, 0.55},                                         // East African highlands
    {{{-29.0, 29.0}}, 2.0, 0.5},                                                                   // Drakensberg
    {{{-36.0, 148.5}, {-30.0, 151.5}, {-22.0, 148.0}, {-16.0, 145.5}}, 1.0, 0.4},                   // Great Dividing Range
    {{{-43.5, 170.5}}, 1.2, 0.7},                                                                  // Southern Alps
    {{{36.0, 138.0}}, 1.0, 0.55},                                                                  // Japan
    {{{-75.0, 0.0}, {-80.0, 90.0}, {-80.0, 180.0}, {-80.0, -90.0}}, 8.0, 0.9},                      // Antarctic ice
    {{{72.0, -40.0}}, 6.0, 0.9},                                                                   // Greenland ice
};

double SegmentDistance(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a, ap = p - a;
    const double length = QPointF::dotProduct(ab, ab);
    const double t = length > 0 ? std::clamp(QPointF::dotProduct(ap, ab) / length, 0.0, 1.0) : 0.0;
    const QPointF d = ap - t * ab;
    return std::sqrt(QPointF::dotProduct(d, d));
}

// Smooth value noise in [0, 1] at (x, y), lattice step 1.
double Noise(double x, double y, uint32_t seed) {
    const auto lattice = [seed](int i, int j) {
        uint32_t h = uint32_t(i) * 374761393u + uint32_t(j) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
    };
    const int i = int(std::floor(x)), j = int(std::floor(y));
    const double fx = x - i, fy = y - j, sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = lattice(i, j) + (lattice(i + 1, j) - lattice(i, j)) * sx;
    const double bottom = lattice(i, j + 1) + (lattice(i + 1, j + 1) - lattice(i, j + 1)) * sx;
    return top + (bottom - top) * sy;
}

double Fractal(double x, double y) {
    return 0.5 * Noise(x, y, 1) + 0.3 * Noise(2.1 * x, 2.1 * y, 2) + 0.2 * Noise(4.3 * x, 4.3 * y, 3);
}

// Chamfer distance (in pixels, about) of every pixel to the nearest one whose inside flag
// differs from its own: for sea pixels the way to the coast, for land pixels the way inland.
std::vector<float> CoastDistance(const std::vector<uint8_t>& land, int w, int h) {
    std::vector<float> d(size_t(w) * h, 1e6f);
    const auto at = [&](int x, int y) -> float& { return d[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t c = land[size_t(y) * w + x];
            const bool edge = (x > 0 && land[size_t(y) * w + x - 1] != c) || (x + 1 < w && land[size_t(y) * w + x + 1] != c) ||
                              (y > 0 && land[size_t(y - 1) * w + x] != c) || (y + 1 < h && land[size_t(y + 1) * w + x] != c);
            if (edge) at(x, y) = 0.5f;
        }
    const float straight = 1.0f, diagonal = 1.4142f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + straight);
            if (y > 0) v = std::min(v, at(x, y - 1) + straight);
            if (x > 0 && y > 0) v = std::min(v, at(x - 1, y - 1) + diagonal);
            if (x + 1 < w && y > 0) v = std::min(v, at(x + 1, y - 1) + diagonal);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < w) v = std::min(v, at(x + 1, y) + straight);
            if (y + 1 < h) v = std::min(v, at(x, y + 1) + straight);
            if (x + 1 < w && y + 1 < h) v = std::min(v, at(x + 1, y + 1) + diagonal);
            if (x > 0 && y + 1 < h) v = std::min(v, at(x - 1, y + 1) + diagonal);
        }
    return d;
}

// Land colour at a latitude for lowland: dry olive in the south, green in the middle,
// dark boreal green further north and grey-green tundra at the top.
QColor LowlandColour(double lat) {
    const QColor dry(118, 110, 66), green(72, 104, 58), boreal(50, 82, 60), tundra(104, 112, 102);
    if (lat < 44) return Mix(dry, green, (lat - 37) / 7);
    if (lat < 58) return Mix(green, boreal, (lat - 52) / 6);
    return Mix(boreal, tundra, (lat - 65) / 5);
}

// Lowland colour of a whole-world map by climate belt: rain forest at the equator, savanna
// and desert in the trade-wind belts, temperate green, boreal and tundra, ice at the poles.
QColor WorldLowland(double lat) {
    const double a = std::fabs(lat);
    const QColor forest(44, 96, 48), savanna(128, 124, 66), desert(196, 168, 112), green(82, 120, 64),
        boreal(56, 92, 64), tundra(120, 126, 116), ice(226, 232, 238);
    if (a < 10) return Mix(forest, savanna, (a - 6) / 4);
    if (a < 22) return Mix(savanna, desert, (a - 13) / 7);
    if (a < 36) return Mix(desert, green, (a - 29) / 7);
    if (a < 56) return Mix(green, boreal, (a - 50) / 6);
    if (a < 70) return Mix(boreal, tundra, (a - 62) / 8);
    return Mix(tundra, ice, (a - 70) / 6);
}

// Hypsometric tint over the lowland colour: uplands brown, mountains rock grey, peaks snow.
QColor ReliefColour(const QColor& lowland, double height) {
    const QColor upland(116, 96, 66), rock(132, 126, 118), snow(188, 192, 200);
    if (height < 0.45) return Mix(lowland, upland, (height - 0.12) / 0.33);
    if (height < 0.8) return Mix(upland, rock, (height - 0.45) / 0.35);
    return Mix(rock, snow, (height - 0.8) / 0.2);
}

// A shaded relief map of view: sea deepening from the coasts, land tinted by lowland (from
// latitude) and height, hill shading lit from the north-west, a light coast line and a
// graticule every gridStep degrees; light scales the land's brightness.
QImage PaintReliefMap(int w, int h, const MapView& view, QColor (*lowland)(double), double light, int gridStep) {
    // The land at twice the size, so its coasts come out smooth when brought down.
    Surface mask;
    if (!CreateSurface(mask, 2 * w, 2 * h)) return QImage();
    DrawLandMap(mask, view, RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), 0);
    std::vector<float> cover(size_t(w) * h);
    std::vector<uint8_t> land(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(mask.Pixels.constScanLine(2 * y));
        const auto* b = reinterpret_cast<const QRgb*>(mask.Pixels.constScanLine(2 * y + 1));
        for (int x = 0; x < w; ++x) {
            const int sum = qRed(a[2 * x]) + qRed(a[2 * x + 1]) + qRed(b[2 * x]) + qRed(b[2 * x + 1]);
            cover[size_t(y) * w + x] = float(sum / (4.0 * 255));
            land[size_t(y) * w + x] = sum >= 2 * 255;
        }
    }
    const std::vector<float> coast = CoastDistance(land, w, h);
    const auto latitude = [&](double y) { return view.Top - view.LatSpan * (y + 0.5) / h; };
    const auto longitude = [&](double x) { return view.Left + view.LonSpan * (x + 0.5) / w; };

    // Heights of the land: the ranges, roughened by noise, and a gentle rise inland.
    const double pixelsPerDegree = w / view.LonSpan;
    std::vector<float> height(size_t(w) * h, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            if (cover[i] <= 0) continue;
            const QPointF at(latitude(y), longitude(x));
            // A degree of longitude is shorter than one of latitude by the cosine.
            const double squeeze = std::cos(at.x() * M_PI / 180);
            const double wander = Noise(x / 26.0, y / 26.0, 5);
            double ridge = 0;
            for (const Range& r : kRanges) {
                double nearest = 1e9;
                for (size_t k = 0; k < r.chain.size(); ++k) {
                    const QPointF a = r.chain[k], b = r.chain[std::min(k + 1, r.chain.size() - 1)];
                    const auto flat = [&](QPointF p) { return QPointF(p.x(), p.y() * squeeze); };
                    nearest = std::min(nearest, SegmentDistance(flat(at), flat(a), flat(b)));
                }
                // The flanks wander, so a range is no even tube.
                const double t = (nearest + (wander - 0.5) * 0.7 * r.width) / r.width;
                ridge = std::max(ridge, r.height * std::exp(-t * t));
            }
            const double rough = Fractal(x / 28.0, y / 28.0);
            const double inland = std::min(coast[i] / (2.5 * pixelsPerDegree), 1.0);
            height[i] = float(cover[i] * (std::max(0.0, ridge * (0.6 + 0.6 * rough)) + 0.12 * inland + 0.05 * rough));
        }

    QImage image(w, h, QImage::Format_RGB32);
    const QColor shallow(44, 92, 118), deep(14, 34, 70), coastLine(176, 204, 214);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double lat = latitude(y);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            const double away = land[i] ? 0 : coast[i] / (1.2 * pixelsPerDegree);
            const QColor sea = Mix(shallow, deep, std::sqrt(std::min(away, 1.0)));
            // Light from the north-west over the slopes of the height field.
            const double gx = height[i + (x + 1 < w ? 1 : 0)] - height[i - (x > 0 ? 1 : 0)];
            const double gy = height[i + (y + 1 < h ? w : 0)] - height[i - (y > 0 ? w : 0)];
            const double shade = light * std::clamp(0.9 - 7.0 * (gx + gy), 0.62, 1.22);
            QColor ground = ReliefColour(lowland(lat + 2.5 * (Fractal(x / 40.0, y / 40.0) - 0.5)), height[i]);
            // Snow and sunlit slopes stop short of white: gold clocks and white marks go on top.
            constexpr double kTop = 182 / 255.0;
            ground = QColor::fromRgbF(float(std::min(ground.redF() * shade, kTop)), float(std::min(ground.greenF() * shade, kTop)),
                                      float(std::min(ground.blueF() * shade, kTop)));
            QColor c = Mix(sea, ground, cover[i]);
            // The coast line: a light rim where land and sea meet.
            const double rim = std::max(0.0, 1.0 - coast[i] / 1.3);
            if (rim > 0) c = Mix(c, coastLine, 0.7 * rim);
            line[x] = c.rgb();
        }
    }

    // The graticule, faint, with the 0 meridian a little stronger.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto px = [&](double lon) { return (lon - view.Left) / view.LonSpan * w; };
    const auto py = [&](double lat) { return (view.Top - lat) / view.LatSpan * h; };
    for (int lon = -180; lon <= 180; lon += gridStep) {
        p.setPen(QPen(QColor(200, 220, 240, lon == 0 ? 90 : 52), 1.2));
        p.drawLine(QPointF(px(lon), 0), QPointF(px(lon), h));
    }
    for (int lat = -90; lat <= 90; lat += gridStep) {
        p.setPen(QPen(QColor(200, 220, 240, 52), 1.2));
        p.drawLine(QPointF(0, py(lat)), QPointF(w, py(lat)));
    }
    p.end();
    SampleRandom grain(7207);
    AddGrain(image, grain, 2);
    return image.convertToFormat(QImage::Format_RGB888);
}

// The land of view as a mask (255 on land), drawn at twice the size and brought down so its
// coasts are smooth.
std::vector<uint8_t> LandCover(int w, int h, const MapView& view) {
    Surface mask;
    std::vector<uint8_t> cover(size_t(w) * h, 0);
    if (!CreateSurface(mask, 2 * w, 2 * h)) return cover;
    DrawLandMap(mask, view, RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), 0);
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(mask.Pixels.constScanLine(2 * y));
        const auto* b = reinterpret_cast<const QRgb*>(mask.Pixels.constScanLine(2 * y + 1));
        for (int x = 0; x < w; ++x)
            cover[size_t(y) * w + x] = uint8_t((qRed(a[2 * x]) + qRed(a[2 * x + 1]) + qRed(b[2 * x]) + qRed(b[2 * x + 1])) / 4);
    }
    return cover;
}

// A political wall map: the land cut into invented countries (the cells round scattered
// capitals, their borders wandering), each in one of six soft colours, dark borders, a pale
// sea with a graticule. No survey data: a look, not a geography.
QImage PaintPoliticalMap(int w, int h, const MapView& view, int gridStep) {
    const std::vector<uint8_t> cover = LandCover(w, h, view);
    SampleRandom r(6161);
    std::vector<QPointF> capitals;
    for (int tries = 0; tries < 20000 && capitals.size() < 170; ++tries) {
        const QPointF c(r.Range(0, w), r.Range(0, h));
        if (c.y() < h * 0.8 && cover[size_t(int(c.y())) * w + int(c.x())] > 128) capitals.push_back(c);
    }
    const QColor tints[] = {QColor(232, 196, 150), QColor(196, 220, 160), QColor(238, 220, 140),
                            QColor(210, 180, 210), QColor(170, 206, 214), QColor(240, 170, 150)};
    // The nearest capital of every pixel, measured through a little noise so borders wander.
    std::vector<int16_t> owner(size_t(w) * h, -1);
    const double cell = w / 48.0;
    std::vector<std::vector<int>> grid(size_t(std::ceil(w / cell) + 1) * size_t(std::ceil(h / cell) + 1));
    const int gw = int(std::ceil(w / cell)) + 1;
    for (size_t k = 0; k < capitals.size(); ++k)
        grid[size_t(int(capitals[k].y() / cell)) * gw + int(capitals[k].x() / cell)].push_back(int(k));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (cover[size_t(y) * w + x] < 100 || y >= h * 0.8) continue;  // no countries on the ice
            const double jx = x + (Noise(x / 18.0, y / 18.0, 11) - 0.5) * cell * 0.9;
            const double jy = y + (Noise(x / 18.0, y / 18.0, 12) - 0.5) * cell * 0.9;
            double best = 1e18;
            int who = -1;
            const int cx = int(x / cell), cy = int(y / cell);
            for (int ring = 0; ring <= 6 && (who < 0 || ring <= 3); ++ring)
                for (int gy = cy - ring; gy <= cy + ring; ++gy)
                    for (int gx = cx - ring; gx <= cx + ring; ++gx) {
                        if (std::max(std::abs(gx - cx), std::abs(gy - cy)) != ring || gx < 0 || gy < 0 || gx >= gw ||
                            size_t(gy) * gw + gx >= grid.size())
                            continue;
                        for (int k : grid[size_t(gy) * gw + gx]) {
                            const double dx = capitals[size_t(k)].x() - jx, dy = capitals[size_t(k)].y() - jy;
                            if (dx * dx + dy * dy < best) { best = dx * dx + dy * dy; who = k; }
                        }
                    }
            owner[size_t(y) * w + x] = int16_t(who);
        }
    QImage image(w, h, QImage::Format_RGB32);
    const QColor sea(168, 200, 226), border(70, 60, 64), coastLine(60, 96, 140);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            const int who = owner[i];
            QColor c = sea;
            if (y >= h * 0.8) c = Mix(sea, QColor(244, 246, 250), cover[i] / 255.0);
            if (who >= 0) {
                c = Mix(sea, tints[who % 6], cover[i] / 255.0);
                const bool edge = (x + 1 < w && owner[i + 1] >= 0 && owner[i + 1] != who) ||
                                  (y + 1 < h && owner[i + w] >= 0 && owner[i + w] != who);
                if (edge) c = border;
            }
            if (cover[i] > 20 && cover[i] < 235) c = Mix(c, coastLine, 0.6);
            line[x] = c.rgb();
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 130, 170, 90), 1));
    for (int lon = -180; lon <= 180; lon += gridStep) {
        const double x = (lon - view.Left) / view.LonSpan * w;
        p.drawLine(QPointF(x, 0), QPointF(x, h));
    }
    for (int k = -6; k <= 6; ++k) {
        const double y = h / 2.0 + k * h / 12.0;
        p.drawLine(QPointF(0, y), QPointF(w, y));
    }
    p.setPen(Qt::NoPen);
    for (size_t k = 0; k < capitals.size(); ++k) {  // the capitals, as small dark rings
        p.setBrush(QColor(60, 40, 40));
        p.drawEllipse(capitals[k], w / 700.0, w / 700.0);
    }
    p.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

// The earth at night as seen from orbit: black sea, a dark blue land, coasts and crowded
// plains aglow in orange light, scattered towns and a few bright cities. The lights follow the
// coasts and a noise of their own: a look, not the world's population.
QImage PaintNightLights(int w, int h, const MapView& view) {
    const std::vector<uint8_t> cover = LandCover(w, h, view);
    std::vector<uint8_t> land(cover.size());
    for (size_t i = 0; i < cover.size(); ++i) land[i] = cover[i] >= 128;
    const std::vector<float> coast = CoastDistance(land, w, h);
    QImage image(w, h, QImage::Format_RGB32);
    const QColor sea(4, 8, 20), ground(18, 24, 40), glow(255, 180, 90);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double polar = std::fabs(y - h / 2.0) / (h / 2.0);  // fewer lights toward the poles
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            QColor c = Mix(sea, ground, cover[i] / 255.0);
            if (land[i]) {
                const double near = std::exp(-coast[i] / (w / 180.0));
                const double crowd = std::pow(Fractal(x / 22.0, y / 22.0), 2.2) * 1.9;
                const double sparkle = Noise(x * 0.9, y * 0.9, 21);
                double lit = (0.55 * near + crowd) * (1 - polar * polar * 1.6) * (0.4 + sparkle);
                lit = std::clamp(lit - 0.25, 0.0, 1.0);
                c = Mix(c, glow, lit);
            }
            line[x] = c.rgb();
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    SampleRandom r(4242);
    for (int k = 0; k < 2600; ++k) {  // towns and the bright cores of cities
        const int x = int(r.Range(0, w)), y = int(r.Range(h * 0.12, h * 0.88));
        if (!land[size_t(y) * w + x]) continue;
        const bool city = r.Unit() < 0.06;
        QRadialGradient g(QPointF(x, y), city ? w / 260.0 : w / 900.0);
        g.setColorAt(0, city ? QColor(255, 246, 210, 250) : QColor(255, 210, 140, 200));
        g.setColorAt(1, QColor(255, 170, 80, 0));
        p.setBrush(g);
        p.drawEllipse(QPointF(x, y), city ? w / 260.0 : w / 900.0, city ? w / 260.0 : w / 900.0);
    }
    p.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

// Name, latitude and longitude (degrees.minutes), standard offset, daylight saving from,
// its offset, to, and after that the place's time zone. The clocks follow the zone's law
// wherever the system knows the zone; the dates are today's switches as near as fixed dates
// come, for a system without it. The first seventeen replace the built-in cities; the star
// marks the default reference.
const char kLocations[] =
    "Honolulu, 21.19, -157.55, -10, , -10, Pacific/Honolulu\r\n"
    "Vancouver, 49.11, -123.1, -8, 11.03, -7, 04.11 America/Vancouver\r\n"
    "Denver, 39.51, -104.4, -7, 11.03, -6, 04.11 America/Denver\r\n"
    "Chicago, 41.59, -87.54, -6, 11.03, -5, 04.11 America/Chicago\r\n"
    "\"Montreal, QC\", 45.28, -73.45, -5, 11.03, -4, 04.11 America/Toronto\r\n"
    "Lima, -12.01, -77.07, -5, , -5, America/Lima\r\n"
    "Sao Paulo, -23.26, -46.28, -3, , -3, America/Sao_Paulo\r\n"
    "Reykjavik, 64.08, -21.56, 0, , 0, Atlantic/Reykjavik\r\n"
    "Lisbon, 38.47, -9.08, 0, 28.03, 1, 28.10 Europe/Lisbon\r\n"
    "Cairo, 30.07, 31.24, 2, 26.04, 3, 30.10 Africa/Cairo\r\n"
    "Nairobi, -1.19, 36.55, 3, , 3, Africa/Nairobi\r\n"
    "Karachi, 24.54, 67.09, 5, , 5, Asia/Karachi\r\n"
    "Singapore, 1.21, 103.59, 8, , 8, Asia/Singapore\r\n"
    "Hong Kong, 22.19, 113.55, 8, , 8, Asia/Hong_Kong\r\n"
    "Seoul, 37.28, 126.26, 9, , 9, Asia/Seoul\r\n"
    "Perth, -31.56, 115.58, 8, , 8, Australia/Perth\r\n"
    "Auckland, -37.01, 174.47, 12, 27.09, 13, 05.04 Pacific/Auckland\r\n"
    "*Hamburg, 53.38, 9.59, 1, 28.03, 2, 28.10 Europe/Berlin\r\n";

void WriteMaps(const QString& back, const QString&) {
    // Three whole-world maps, each a look of its own: the day relief, the political colours
    // (the packed copy) and the lights at night (the stretched projection); and Europe. Each
    // is drawn on a thread of its own.
    const MapView world{90, 180, -180, 360, false};
    const std::function<void()> maps[] = {
        [&] {
            WriteSample(back + "WORLD.MAP", Bitmap8Bytes(PaintReliefMap(1920, 960, world, WorldLowland, 1.15, 15)) +
                                                MediaTrailer(QString(), QStringLiteral("90, 180, -180, 360, 0")));
        },
        [&] {
            const QByteArray political = BitmapBytes(PaintPoliticalMap(1920, 960, world, 15)) +
                                         MediaTrailer(QString(), QStringLiteral("90, 180, -180, 360, 0"));
            const QByteArray packed = PackSzdd(political, 'P');
            QByteArray check;
            if (!ExpandPacked(packed, check) || check != political) {
                std::fprintf(stderr, "vo-make-samples: packing WORLDPK.MA_ does not expand to its content\n");
                ++SampleWriteFailures;
            } else {
                WriteSample(back + "WORLDPK.MA_", packed);
            }
        },
        [&] {
            // Stretched projection: the picture spans 90 to -90 projected units, about 80 N to 80 S.
            WriteSample(back + "Stretched world#*90,180,-180,360,0.JMP",
                        JpegBytes(PaintNightLights(1920, 960, MapView{90, 180, -180, 360, true}), 88));
        },
        [&] {
            // Europe, brighter than a wall map would be: the night pattern covers most of it
            // at night, and its land must read between the pattern's dots.
            WriteSample(back + "EUROMAP.MAP",
                        BitmapBytes(PaintReliefMap(1400, 800, MapView{72, 40, -25, 70, false}, LowlandColour, 1.45, 5)) +
                            MediaTrailer(QString(), QStringLiteral("72, 40, -25, 70, 1")));
        },
    };
    ParallelFor(int(std::size(maps)), [&](int i) { maps[i](); });

    WriteSample(back + "wtloc.txt", QByteArray(kLocations));
}

}  // namespace

REGISTER_SAMPLE_WRITER(maps, WriteMaps);
