// SPDX-License-Identifier: MIT
#include "scene/map_render.h"

#include "worldtime/almanac.h"
#include "worldtime/night_pattern.h"
#include "platform/show_surfaces.h"
#include "resources/worldmap.h"
#include "scene/world_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr Colour kSea = RGB(0, 0, 160);

void SetFrame(int top, int latSpan, int left, int lonSpan, int projection, int topPixel, float height) {
    MapFrame = MapFrameRecord{};
    MapFrame.Top = int16_t(top);
    MapFrame.LatSpan = int16_t(latSpan);
    MapFrame.Left = int16_t(left);
    MapFrame.LonSpan = int16_t(lonSpan);
    MapFrame.Projection = int16_t(projection);
    MapFrame.TopPixel = topPixel;
    MapFrame.HeightPixels = height;
}

Surface Filled(int w, int h, Colour c) {
    Surface s;
    CreateSurface(s, w, h);
    SetBackColor(s, c);
    return s;
}

TEST(ProjectToMap, DefaultBuiltInFrameAndLinearCentre) {
    Surface s = Filled(1024, 683, kSea);
    SetFrame(92, 161, -165, 345, 2, 0, 683);
    double x = 0, y = 0;
    ProjectToMap(s, 75, -165, y, x);
    EXPECT_NEAR(y, 0.125 * 683 / 161, 1e-9);  // half a pixel below the top
    EXPECT_NEAR(x, 0, 1e-9);
    ProjectToMap(s, 0, 180, y, x);
    EXPECT_NEAR(y, 92.0 / 161 * 683, 1e-9);
    EXPECT_NEAR(x, 1024, 1e-9);
    EXPECT_NEAR(StretchedLatitude(90), 119.16, 1e-9);
    EXPECT_NEAR(StretchedLatitude(-60), -68.64, 1e-9);
    EXPECT_EQ(StretchedLatitude(0.005), 0.005);

    SetFrame(90, 180, -180, 360, 1, 40, 683);
    ProjectToMap(s, 0, 0, y, x);
    EXPECT_NEAR(x, 512, 1e-9);
    EXPECT_NEAR(y, 40 + 341.5, 1e-9);
}

int CountColour(const Surface& s, int x, Colour c) {
    int n = 0;
    for (int y = 0; y < Height(s); ++y) n += GetPixel(s, x, y) == c;
    return n;
}

TEST(DrawRoute, ShortRoutesDrawNothingAndWidthFollowsTheDisplay) {
    SetFrame(90, 180, -180, 360, 1, 0, 512);
    const int16_t savedWidth = DisplayWidth;
    Surface s = Filled(1024, 512, kSea);
    DisplayWidth = 1024;
    DrawRoute(s, {10, 10}, {10.5f, 10.5f}, 1, true);  // about 40 nautical miles
    EXPECT_EQ(CountColour(s, 29 * 1024 / 360, RGB(192, 0, 0)), 0);
    for (int x = 0; x < 1024; x += 7) ASSERT_EQ(CountColour(s, x, kSea), 512) << x;

    // Visible rows of the dark line beside the bright one, and of the bright line.
    struct WidthCase { int16_t display; int wide; int dark, bright; };
    for (const WidthCase& c : {WidthCase{800, 1, 2, 1}, WidthCase{800, 0, 2, 1},
                               WidthCase{801, 0, 2, 1}, WidthCase{801, 1, 3, 2}}) {
        DisplayWidth = c.display;
        s = Filled(1024, 512, kSea);
        DrawRoute(s, {0, 0}, {0, 40}, c.wide, true);  // along the equator, 2400 nm
        const int x = 512 + 20 * 1024 / 360;          // half way, far from the mark
        EXPECT_EQ(CountColour(s, x, RGB(255, 0, 0)), c.bright) << c.display << " " << c.wide;
        EXPECT_EQ(CountColour(s, x, RGB(128, 0, 0)), c.dark) << c.display << " " << c.wide;
        // The mark sits at the end point.
        EXPECT_EQ(GetPixel(s, 512 + 40 * 1024 / 360 - 5, 256), RGB(192, 0, 0));
        EXPECT_NE(GetPixel(s, 512 + 5, 256 + 5), RGB(192, 0, 0));
    }
    DisplayWidth = savedWidth;
}

bool Shaded(Colour c) { return c == RGB(0, 0, 0) || c == RGB(102, 51, 0); }

// Share of shaded pixels in a block of the map.
double ShadedShare(const Surface& s, int x0, int x1, int y0, int y1) {
    int n = 0, shaded = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) shaded += Shaded(GetPixel(s, x, y));
    return double(shaded) / n;
}

struct ShadowTest : ::testing::Test {
    void SetUp() override {
        MakeNightPattern(P8x8pat[0]);
        LocationTable[0].CurrentOffset = 0;  // the clock runs on GMT
        SetFrame(90, 180, -180, 360, 1, 0, 512);
    }
    Surface Shadow(int month, int day, int hour) {
        WorldClock.Year = 2027;
        WorldClock.Month = int16_t(month);
        WorldClock.Day = int16_t(day);
        WorldClock.TimeText = QStringLiteral("%1:00:00").arg(hour, 2, 10, QLatin1Char('0'));
        Surface s = Filled(1024, 512, kSea);
        OverlayNightShadow(s, 1024, 512);
        return s;
    }
};

TEST_F(ShadowTest, MarchEquinoxAtGmtNoonShadesTheOuterQuarters) {
    const Surface s = Shadow(3, 21, 12);
    // The pattern's black and brown pixels replace the map on the night side: 43 of 64.
    EXPECT_NEAR(ShadedShare(s, 0, 240, 30, 480), 43.0 / 64, 0.02);
    EXPECT_NEAR(ShadedShare(s, 800, 1024, 30, 480), 43.0 / 64, 0.02);
    EXPECT_EQ(ShadedShare(s, 280, 760, 30, 480), 0.0);
    // The boundary runs almost straight north-south: the same column at 60 N and 60 S.
    auto edge = [&](int y) { int x = 512; while (x > 0 && !Shaded(GetPixel(s, x, y))) --x; return x; };
    EXPECT_NEAR(edge(85), edge(427), 10);
    EXPECT_NEAR(edge(256), 512 - 90 * 1024 / 360 + 2 * 1024 / 360, 8);
    // The layer is released again.
    EXPECT_EQ(Width(Pbox[kNightLayer]), 0);
}

TEST_F(ShadowTest, InJuneTheNorthPoleStaysLitAtEveryHour) {
    for (int hour = 0; hour < 24; ++hour) {
        const Surface s = Shadow(6, 21, hour);
        EXPECT_EQ(ShadedShare(s, 0, 1024, 0, 25), 0.0) << hour;       // north of 81 N
        EXPECT_GT(ShadedShare(s, 0, 1024, 490, 512), 0.6) << hour;    // the south pole is dark
    }
}

// Every pixel of the day/night layer lies on the side of the terminator where the sun
// stands at its centre, by the reference position of the sun, in both projections; only
// pixels within a hundredth of a degree of the horizon may go either way. Around the
// equinoxes the boundary bends hard near the poles, where a coarse outline cuts corners.
TEST(DrawDayNight, EveryPixelOnTheSunsSideOfTheTerminator) {
    struct Instant { int year, month, day, hour, minute; float offset; };
    const Instant instants[] = {
        {2027, 3, 21, 13, 5, 1}, {2027, 9, 23, 17, 41, 2}, {2027, 6, 21, 4, 0, 0},
        {2026, 12, 24, 23, 30, -5}, {2030, 3, 20, 9, 15, 9},
    };
    struct Frame { int top, latSpan, left, lonSpan, projection; };
    for (const Frame& f : {Frame{90, 180, -180, 360, 1}, Frame{92, 161, -165, 345, 2}}) {
        for (const Instant& t : instants) {
            SetFrame(f.top, f.latSpan, f.left, f.lonSpan, f.projection, 0, 360);
            LocationTable[0].CurrentOffset = t.offset;
            WorldClock.Year = int16_t(t.year);
            WorldClock.Month = int16_t(t.month);
            WorldClock.Day = int16_t(t.day);
            WorldClock.TimeText = QStringLiteral("%1:%2:00").arg(t.hour, 2, 10, QLatin1Char('0')).arg(t.minute, 2, 10, QLatin1Char('0'));
            Surface layer = Filled(720, 360, RGB(0, 0, 0));
            DrawDayNight(layer);
            double sunLat = 0, sunLon = 0;
            AlmanacSubsolar(JulianDate(t.year, t.month, t.day, t.hour + t.minute / 60.0 - t.offset), sunLat, sunLon);
            int wrong = 0;
            for (int y = 0; y < 360; ++y) {
                const double a = f.top - (y + 0.5) * f.latSpan / 360.0;
                const double lat = f.projection == 1 ? a : UnstretchedLatitude(a);
                for (int x = 3; x < 720; ++x) {
                    const double lon = f.left + (x + 0.5) * f.lonSpan / 720.0;
                    const double altitude = std::asin(std::sin(lat * kRad) * std::sin(sunLat * kRad) +
                                                      std::cos(lat * kRad) * std::cos(sunLat * kRad) *
                                                          std::cos((lon - sunLon) * kRad)) / kRad;
                    if (std::fabs(altitude) < 0.01) continue;
                    wrong += (GetPixel(layer, x, y) == kKeyColour) != (altitude > 0);
                }
            }
            EXPECT_EQ(wrong, 0) << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute
                                << " projection " << f.projection;
        }
    }
    EXPECT_NEAR(UnstretchedLatitude(StretchedLatitude(75)), 75, 1e-9);
    EXPECT_NEAR(UnstretchedLatitude(StretchedLatitude(-60)), -60, 1e-9);
}

TEST(DrawMapBorder, LinesAndCellsOfFifteenOrOneDegrees) {
    const Colour grey = RGB(200, 200, 200);
    const int16_t savedWidth = DisplayWidth;
    DisplayWidth = 1024;
    SetFrame(90, 180, -180, 360, 1, 50, 683);
    Surface s = Filled(1024, 800, kSea);
    DrawMapBorder(s, 1024, 683);
    for (int y : {50, 56, 50 + 682, 50 + 676}) EXPECT_EQ(GetPixel(s, 300, y) == grey || y == 50, true) << y;
    EXPECT_EQ(GetPixel(s, 20, 53), grey);    // the cell at 180 W
    EXPECT_EQ(GetPixel(s, 64, 53), kSea);    // 165 W is open
    EXPECT_EQ(GetPixel(s, 100, 53), grey);   // 150 W
    EXPECT_EQ(GetPixel(s, 20, 50 + 679), grey);
    EXPECT_EQ(GetPixel(s, 20, 100), kSea);   // nothing inside the map
    for (int x = 0; x < 1024; x += 50) EXPECT_EQ(GetPixel(s, x, 50), grey) << x;

    MapFrame.Layout = 1;
    s = Filled(1024, 800, kSea);
    DrawMapBorder(s, 1024, 683);
    EXPECT_EQ(GetPixel(s, 1, 53), grey);     // 1-degree cells: 180 W filled
    EXPECT_EQ(GetPixel(s, 4, 53), kSea);     // 179 W open
    EXPECT_EQ(GetPixel(s, 7, 53), grey);     // 178 W filled

    DisplayWidth = 800;  // narrower bands: b = 2 + 3 x 800 / 1024
    MapFrame.Layout = 0;
    s = Filled(800, 600, kSea);
    DrawMapBorder(s, 800, 400);
    EXPECT_EQ(GetPixel(s, 400, 54), grey);
    EXPECT_EQ(GetPixel(s, 400, 56), kSea);
    DisplayWidth = savedWidth;
}

TEST(BuiltInMap, SeaGraticuleAndLandWhereTheyBelong) {
    Surface s;
    CreateSurface(s, kBuiltInMapWidth, kBuiltInMapHeight);
    DrawBuiltInMap(s);
    SetFrame(92, 161, -165, 345, 2, 0, kBuiltInMapHeight);
    auto at = [&](double lat, double lon) {
        double x = 0, y = 0;
        ProjectToMap(s, lat, lon, y, x);
        return GetPixel(s, int(std::lround(x)), int(std::lround(y)));
    };
    EXPECT_EQ(at(23, 10), kMapLand);      // Sahara
    EXPECT_EQ(at(-25, 135), kMapLand);    // Australia
    EXPECT_EQ(at(45, -100), kMapLand);    // North America
    EXPECT_EQ(at(-10, 25), kMapLand);     // Africa
    EXPECT_EQ(at(5, -137), kMapSea);      // Pacific
    EXPECT_EQ(at(-40, -20), kMapSea);     // South Atlantic
    EXPECT_EQ(at(42, 50.5), kMapSea);     // the Caspian, a hole in the land
    EXPECT_EQ(at(67, 178), kMapLand);     // Chukotka, west of the date line
    // Graticule lines every 15 degrees over the open Pacific (45 S to 45 N there).
    int gridRows = 0;
    for (int y = 0; y < Height(s); ++y) gridRows += GetPixel(s, 100, y) == kMapGraticule;
    EXPECT_GE(gridRows, 7);
    EXPECT_EQ(at(0, -135), kMapGraticule);

    // The whole world, linear: Antarctica fills down to the bottom edge.
    Surface world;
    CreateSurface(world, 720, 360);
    DrawLandMap(world, MapView{90, 180, -180, 360, false}, kMapSea, kMapGraticule, kMapLand);
    for (int x = 0; x < 720; x += 40) EXPECT_EQ(GetPixel(world, x, 358), kMapLand) << x;
    EXPECT_EQ(GetPixel(world, 2 * (180 - 173), 2 * (90 - 66)), kMapLand);  // Chukotka east of 180
}

}  // namespace
