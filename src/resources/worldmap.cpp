// SPDX-License-Identifier: MIT
#include "resources/worldmap.h"

#include "platform/show_surfaces.h"

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Projector {
    const MapView& view;
    double w, h;
    double X(double lon) const { return (lon - view.Left) * w / view.LonSpan; }
    // Rows count down from Top in projected units: in the built-in view 75 N stretches to 91.875,
    // and (92 - 91.875) * 444 / 161 is about 0.3, the top row.
    double Y(double lat) const {
        const double a = view.Stretched ? StretchLatitude(lat) : lat;
        return (view.Top - a) * h / view.LatSpan;
    }
};

int Px(double v) { return int(std::lround(v)); }

void DrawGraticule(Surface& target, const Projector& p, Colour grid, int step) {
    if (step <= 0) return;
    const int right = Width(target) - 1, bottom = Height(target) - 1;
    target.DrawWidth = 1;
    target.DrawStyle = DrawSolid;
    // Runs a full turn past both sides for views that reach beyond the 180-degree meridian; lines
    // outside the picture are dropped.
    for (int lon = -180 - 360; lon <= 180 + 360; lon += step) {
        const double x = p.X(lon);
        if (x >= 0 && x <= right) DrawLine(target, Px(x), 0, Px(x), bottom, grid);
    }
    for (int lat = -90; lat <= 90; lat += step) {
        const double y = p.Y(lat);
        if (y >= 0 && y <= bottom) DrawLine(target, 0, Px(y), right, Px(y), grid);
    }
}

}  // namespace

double StretchLatitude(double lat) {
    const double q = std::fabs(lat) > 0.01 ? lat * lat : 0;
    return lat * (1 + q / 25000);
}

void DrawLandMap(Surface& target, const MapView& view, Colour sea, Colour grid, Colour land,
                 int gridStep) {
    if (Width(target) <= 0 || Height(target) <= 0 || view.LatSpan == 0 || view.LonSpan == 0) return;
    const Projector p{view, double(Width(target)), double(Height(target))};
    DrawBox(target, 0, 0, Width(target) - 1, Height(target) - 1, sea, true);
    DrawGraticule(target, p, grid, gridStep);

    const double viewWest = std::min(view.Left, view.Left + view.LonSpan);
    const double viewEast = std::max(view.Left, view.Left + view.LonSpan);
    target.FillStyle = FillSolid;
    target.DrawStyle = DrawSolid;
    target.DrawWidth = 1;
    std::vector<QPoint> points;
    const int16_t* ring = kLandPoints;
    // The point pointer has to advance before r does, since its stride is the count of the ring
    // just drawn.
    for (int r = 0; r < kLandRingCount; ring += 2 * kLandRings[r].Count, ++r) {
        const int n = kLandRings[r].Count;
        double west = 1e9, east = -1e9;
        for (int i = 0; i < n; ++i) {
            west = std::min(west, ring[2 * i] / 100.0);
            east = std::max(east, ring[2 * i] / 100.0);
        }
        // A hole is painted over, not cut out, so it must follow its land in the table.
        const Colour c = kLandRings[r].Hole ? sea : land;
        target.FillColor = target.ForeColor = c;
        // Outlines unwrapped across the 180-degree meridian are drawn once more a turn away.
        for (double shift : {-360.0, 0.0, 360.0}) {
            // A ring reaching 200 E, shifted by -360, ends at -160 and so shows in a view starting
            // at -165.
            if (east + shift < viewWest || west + shift > viewEast) continue;
            points.resize(n);
            for (int i = 0; i < n; ++i)
                points[i] = QPoint(Px(p.X(ring[2 * i] / 100.0 + shift)), Px(p.Y(ring[2 * i + 1] / 100.0)));
            Polygon(target, points);
        }
    }
}

void DrawBuiltInMap(Surface& target) {
    DrawLandMap(target, kBuiltInMapView, kMapSea, kMapGraticule, kMapLand);
}

void LoadBuiltInMap() {
    if (CreateSurface(IMap, kBuiltInMapWidth, kBuiltInMapHeight)) DrawBuiltInMap(IMap);
}
