// SPDX-License-Identifier: MIT
#include "scene/map_render.h"

#include "core/numbers.h"
#include "platform/show_surfaces.h"
#include "resources/worldmap.h"
#include "scene/background.h"
#include "scene/sprites.h"
#include "scene/world_scene.h"

#include <QPoint>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

int Px(double v) { return RoundHalfEven(v); }

double FrameScale() { return MapFrame.Scale > 1 ? double(MapFrame.Scale) : 1.0; }

double MapWidthOn(const Surface& surface) {
    return MapFrame.WidthPixels > 0 ? double(MapFrame.WidthPixels) : double(Width(surface));
}

// Hours of a "hh:mm:ss" clock text, to the second: the sun moves a quarter of a degree in
// a minute, which the clock faces may drop but the terminator should not.
double ClockHours(const QString& timeText) {
    return ReadNumber(timeText.mid(0, 2)) + ReadNumber(timeText.mid(3, 2)) / 60 +
           ReadNumber(timeText.mid(6, 2)) / 3600;
}

void DrawPolyline(Surface& s, const std::vector<QPoint>& p, int width, Colour c) {
    s.DrawWidth = width;
    DrawDot(s, p[0].x(), p[0].y(), c);
    for (size_t i = 1; i < p.size(); ++i) DrawLine(s, p[i - 1].x(), p[i - 1].y(), p[i].x(), p[i].y(), c);
}

}  // namespace

std::vector<QRect> MarksOnMap;

double StretchedLatitude(double lat) { return StretchLatitude(lat); }

double UnstretchedLatitude(double a) {
    if (std::fabs(a) <= 0.01) return a;
    // a = lat + lat^3 / 25000 rises steadily with lat: a few Newton steps from lat = a.
    double lat = a;
    for (int i = 0; i < 8; ++i) lat -= (lat + lat * lat * lat / 25000 - a) / (1 + 3 * lat * lat / 25000);
    return lat;
}

void ProjectToMap(const Surface& surface, double lat, double lon, double& y, double& x) {
    const double a = MapFrame.Projection == 1 ? lat : StretchedLatitude(lat);
    y = MapFrame.TopPixel + (MapFrame.Top - a) * double(MapFrame.HeightPixels) / MapFrame.LatSpan;
    x = MapFrame.LeftPixel + (lon - MapFrame.Left) * MapWidthOn(surface) / MapFrame.LonSpan;
}

int LocationMarkRadius() { return Px(7 * FrameScale()); }

void DrawLocationMark(Surface& surface, double x, double y, Colour colour) {
    const Colour pen = surface.ForeColor;
    const double s = FrameScale();
    const int r = LocationMarkRadius();
    surface.FillStyle = FillSolid;
    surface.DrawStyle = DrawInvisible;
    surface.ForeColor = surface.FillColor = colour;
    FillCircle(surface, Px(x), Px(y), r, colour);
    surface.ForeColor = surface.FillColor = RGB(255, 255, 255);
    FillCircle(surface, Px(x + 2 * s), Px(y - 2 * s), Px(2 * s), RGB(255, 255, 255));
    surface.ForeColor = pen;
    MarksOnMap.emplace_back(Px(x) - r, Px(y) - r, 2 * r + 1, 2 * r + 1);
}

void DrawRoute(Surface& surface, const GeoPoint& from, const GeoPoint& to, int wide, bool markAtEnd) {
    float beta = 0, distance = 0;
    DistanceAndBearing(beta, distance, from.Lat, from.Lon, to.Lat, to.Lon);
    if (distance < 50) return;
    const int n = std::max(2, RoundHalfEven(double(distance) / 100 + 1));
    const float step = float(double(distance) / n);
    std::vector<GeoPoint> route(n);
    route[0] = from;
    for (int i = 1; i < n - 1; ++i) {
        DestinationPoint(beta, step, route[i - 1], route[i]);
        float ignored = 0;
        DistanceAndBearing(beta, ignored, route[i].Lat, route[i].Lon, to.Lat, to.Lon);
    }
    route[n - 1] = to;
    std::vector<QPoint> p(n);
    for (int i = 0; i < n; ++i) {
        double x = 0, y = 0;
        ProjectToMap(surface, route[i].Lat, route[i].Lon, y, x);
        p[i] = QPoint(Px(x), Px(y));
    }
    const bool large = DisplayWidth > 800;
    const double s = FrameScale();
    surface.DrawStyle = DrawSolid;
    DrawPolyline(surface, p, Px((large ? 3 + 2 * wide : 3) * s), RGB(128, 0, 0));
    DrawPolyline(surface, p, Px((large ? 1 + wide : 1) * s), RGB(255, 0, 0));
    surface.DrawWidth = 1;
    const QPoint& mark = markAtEnd ? p[n - 1] : p[0];
    DrawLocationMark(surface, mark.x(), mark.y(), RGB(192, 0, 0));
}

void DrawDayNight(Surface& layer) {
    const double hours = ClockHours(WorldClock.TimeText);
    // The offset as the clock text was made with it (a damaged one counts as 0 there too).
    const float offset = float(OffsetSeconds(LocationTable[0].CurrentOffset) / 3600.0);
    const GeoPoint sun = SubsolarPoint(WorldClock.Year, WorldClock.Month, WorldClock.Day, offset, hours);
    // The clock text is the reference location's time: 12 + offset - hours until GMT noon.
    const double sunLon = sun.Lon + (12 + double(offset) - hours) * 15;
    // A pixel is day when the sun stands above its horizon at the pixel's centre:
    // sin(lat) sin(dec) + cos(lat) cos(dec) cos(lon - sunLon) > 0. Near the poles and the
    // equinoxes the boundary bends sharply on the map, which this follows exactly.
    const int w = Width(layer), h = Height(layer);
    if (w <= 0 || h <= 0 || MapFrame.LatSpan == 0 || MapFrame.LonSpan == 0) return;
    const double rad = M_PI / 180, dec = double(sun.Lat) * rad;
    std::vector<double> cosHour(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        cosHour[size_t(x)] = std::cos((MapFrame.Left + (x + 0.5) * MapFrame.LonSpan / w - sunLon) * rad);
    const uint32_t key = PixelFromColour(kKeyColour);
    for (int y = 0; y < h; ++y) {
        const double a = MapFrame.Top - (y + 0.5) * MapFrame.LatSpan / double(MapFrame.HeightPixels);
        const double lat = (MapFrame.Projection == 1 ? a : UnstretchedLatitude(a)) * rad;
        const double north = std::sin(lat) * std::sin(dec), across = std::cos(lat) * std::cos(dec);
        auto* row = reinterpret_cast<uint32_t*>(layer.Pixels.scanLine(y));
        for (int x = 0; x < w; ++x)
            if (north + across * cosHour[size_t(x)] > 0) row[x] = key;
    }
    DrawBox(layer, 0, 0, 2, 2, kKeyColour, true);  // the key colour is read from (0, 0)
}

void OverlayNightShadow(Surface& surface, int width, int height) {
    Surface& layer = Pbox[kNightLayer];
    if (width <= 0 || height <= 0 || !CreateSurface(layer, width, height)) return;
    TileFill(P8x8pat[0], layer);
    DrawDayNight(layer);
    BuildSpriteAndMask(99, Pbox[kLoadSurface], layer, Pbox[kSpriteSurface], Pbox[kMaskSurface]);
    const int left = MapFrame.LeftPixel;
    BitBlt(surface, left, MapFrame.TopPixel, width, height, Pbox[kMaskSurface], 0, 0, SRCPAINT);
    BitBlt(surface, left, MapFrame.TopPixel, width, height, Pbox[kSpriteSurface], 0, 0, SRCAND);
    CreateSurface(layer, 0, 0);
}

void DrawMapBorder(Surface& surface, int width, int height) {
    const Colour grey = RGB(200, 200, 200);
    surface.DrawWidth = 1;
    surface.DrawStyle = DrawSolid;
    const int y0 = MapFrame.TopPixel;
    const double b = (DisplayWidth >= 1024 ? 6 : 2 + 3.0 * DisplayWidth / 1024) * FrameScale();
    const int left = MapFrame.LeftPixel;
    const int right = MapFrame.WidthPixels > 0 ? left + width - 1 : Width(surface) - 1;
    for (double y : {double(y0), y0 + b, y0 + height - 1.0, y0 + height - b - 1})
        DrawLine(surface, left, Px(y), right, Px(y), grey);
    const int f = MapFrame.Layout < 1 ? 15 : 1;
    const double j = double(f) * width / MapFrame.LonSpan - 1;
    for (int lon = -180; lon <= 180; lon += 2 * f) {
        double x = 0, y = 0;
        ProjectToMap(surface, 0, lon, y, x);
        if (x > right || x + j < left) continue;
        // Cells that reach past the map's sides are cut there (bands may lie beside it).
        const int from = Px(std::max(x, double(left))), to = Px(std::min(x + j, double(right)));
        DrawBox(surface, from, y0, to, Px(y0 + b), grey, true);
        DrawBox(surface, from, Px(y0 + height - 1 - b), to, y0 + height - 1, grey, true);
    }
}
