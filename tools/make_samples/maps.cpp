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
#include <cstdio>
#include <vector>

namespace {

QImage PaintMap(int w, int h, const MapView& view, int gridStep) {
    Surface s;
    if (!CreateSurface(s, w, h)) return QImage();
    DrawLandMap(s, view, RGB(22, 66, 132), RGB(58, 104, 170), RGB(92, 146, 76), gridStep);
    return s.Pixels.convertToFormat(QImage::Format_RGB888);
}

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

// Hypsometric tint over the lowland colour: uplands brown, mountains rock grey, peaks snow.
QColor ReliefColour(const QColor& lowland, double height) {
    const QColor upland(116, 96, 66), rock(132, 126, 118), snow(188, 192, 200);
    if (height < 0.45) return Mix(lowland, upland, (height - 0.12) / 0.33);
    if (height < 0.8) return Mix(upland, rock, (height - 0.45) / 0.35);
    return Mix(rock, snow, (height - 0.8) / 0.2);
}

QImage PaintEuropeMap(int w, int h, const MapView& view) {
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
            const double light = std::clamp(0.9 - 7.0 * (gx + gy), 0.62, 1.22);
            QColor ground = ReliefColour(LowlandColour(lat + 2.5 * (Fractal(x / 40.0, y / 40.0) - 0.5)), height[i]);
            ground = QColor::fromRgbF(float(std::min(ground.redF() * light, 1.0)), float(std::min(ground.greenF() * light, 1.0)),
                                      float(std::min(ground.blueF() * light, 1.0)));
            QColor c = Mix(sea, ground, cover[i]);
            // The coast line: a light rim where land and sea meet.
            const double rim = std::max(0.0, 1.0 - coast[i] / 1.3);
            if (rim > 0) c = Mix(c, coastLine, 0.7 * rim);
            line[x] = c.rgb();
        }
    }

    // The graticule every 5 degrees, faint, with the 0 meridian a little stronger.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto px = [&](double lon) { return (lon - view.Left) / view.LonSpan * w; };
    const auto py = [&](double lat) { return (view.Top - lat) / view.LatSpan * h; };
    for (int lon = -25; lon <= 45; lon += 5) {
        p.setPen(QPen(QColor(200, 220, 240, lon == 0 ? 90 : 52), 1.2));
        p.drawLine(QPointF(px(lon), 0), QPointF(px(lon), h));
    }
    for (int lat = 35; lat <= 70; lat += 5) {
        p.setPen(QPen(QColor(200, 220, 240, 52), 1.2));
        p.drawLine(QPointF(0, py(lat)), QPointF(w, py(lat)));
    }
    p.end();
    SampleRandom grain(7207);
    AddGrain(image, grain, 2);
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
    const QByteArray world =
        BitmapBytes(PaintMap(1440, 720, MapView{90, 180, -180, 360, false}, 15)) +
        MediaTrailer(QString(), QStringLiteral("90, 180, -180, 360, 0"));
    WriteSample(back + "WORLD.MAP", world);

    const QByteArray packed = PackSzdd(world, 'P');
    QByteArray check;
    if (!ExpandPacked(packed, check) || check != world) {
        std::fprintf(stderr, "vo-make-samples: packing WORLDPK.MA_ does not expand to its content\n");
        ++SampleWriteFailures;
    } else {
        WriteSample(back + "WORLDPK.MA_", packed);
    }

    // Stretched projection: the picture spans 90 to -90 projected units, about 80 N to 80 S.
    WriteSample(back + "Stretched world#*90,180,-180,360,0.JMP",
                JpegBytes(PaintMap(1600, 800, MapView{90, 180, -180, 360, true}, 15)));

    WriteSample(back + "EUROMAP.MAP",
                BitmapBytes(PaintEuropeMap(1400, 800, MapView{72, 40, -25, 70, false})) +
                    MediaTrailer(QString(), QStringLiteral("72, 40, -25, 70, 1")));

    WriteSample(back + "wtloc.txt", QByteArray(kLocations));
}

}  // namespace

REGISTER_SAMPLE_WRITER(maps, WriteMaps);
