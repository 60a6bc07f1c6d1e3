// SPDX-License-Identifier: MIT
#include "worldtime/solar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct UnitCase { double x; float asin; };

TEST(ArcSinArcCos, AtAndBeyondTheUnitBounds) {
    const float halfPi = float(3.141592654 / 2);
    for (const UnitCase& c : {UnitCase{1, halfPi}, UnitCase{1.5, halfPi}, UnitCase{-1, -halfPi},
                              UnitCase{-7, -halfPi}}) {
        EXPECT_EQ(ArcSin(c.x), c.asin) << c.x;
    }
    // ArcCos(1) is a tiny negative value, not exactly 0; ArcCos(-1) about pi.
    EXPECT_LT(ArcCos(1), 0.0f);
    EXPECT_NEAR(ArcCos(1), -4.35e-8, 1e-9);
    EXPECT_EQ(ArcCos(2), ArcCos(1));
    EXPECT_NEAR(ArcCos(-1), 3.1415927, 1e-7);
    EXPECT_EQ(ArcCos(-3), ArcCos(-1));
    EXPECT_NEAR(ArcSin(0.5), 0.5235988, 1e-7);
    EXPECT_NEAR(ArcCos(0), 1.5707963, 1e-7);
}

TEST(DegreesMinutes, ConvertsBothValuesInPlace) {
    float lat = 43.37f, lon = -118.24f;
    DegreesMinutesToDegrees(lat, lon);
    EXPECT_NEAR(lat, 43.6167, 1e-4);
    EXPECT_NEAR(lon, -118.4, 1e-4);
}

struct BearingCase {
    const char* what;
    float lat1, lon1, lat2, lon2, bearing, distance;
};

TEST(DistanceAndBearing, CompassPointsAndMeridianDistance) {
    const BearingCase cases[] = {
        {"due north", 10, 20, 20, 20, 360, 600},
        {"due south", 20, 20, 10, 20, 180, 600},
        {"due north far east", 40, 140, 50, 140, 360, 600},
        {"due east on the equator", 0, 10, 0, 20, 90, 600},
        {"due west on the equator", 0, 20, 0, 10, 270, 600},
        {"north across the equator", -5, -40, 5, -40, 360, 600},
    };
    for (const BearingCase& c : cases) {
        float bearing = -1, distance = -1;
        DistanceAndBearing(bearing, distance, c.lat1, c.lon1, c.lat2, c.lon2);
        // Near 0 and 180 the inverse cosine magnifies the 32-bit rounding: "about".
        EXPECT_NEAR(bearing, c.bearing, 0.15) << c.what;
        EXPECT_NEAR(distance, c.distance, 0.05) << c.what;
    }
    float bearing = -1, distance = -1;
    DistanceAndBearing(bearing, distance, 43, 1, 43, 1);
    EXPECT_NEAR(distance, 0, 1e-2);
}

TEST(DestinationPoint, OverThePoleTheLongitudeIsNotFolded) {
    GeoPoint end;
    DestinationPoint(0, 5400, {10, 0}, end);
    EXPECT_NEAR(end.Lat, 80, 1e-3);
    EXPECT_NEAR(end.Lon, 180, 0.15);
    DestinationPoint(360, 5400, {10, 0}, end);
    EXPECT_NEAR(end.Lat, 80, 1e-3);
    EXPECT_NEAR(end.Lon, -180, 0.15);
    // Bearing 180 takes the + branch: straight south, same meridian.
    DestinationPoint(180, 600, {10, 5}, end);
    EXPECT_NEAR(end.Lat, 0, 1e-3);
    EXPECT_NEAR(end.Lon, 5, 1e-3);
    DestinationPoint(90, 600, {0, 0}, end);
    EXPECT_NEAR(end.Lat, 0, 1e-3);
    EXPECT_NEAR(end.Lon, 10, 1e-3);
}

// A start or end exactly on a pole has no usable cosine: such points take the limit of
// the formula (leaving a pole, the bearing counts from the start's meridian; arriving on
// one keeps the start's meridian), and no result is ever NaN or infinite.
TEST(DestinationPoint, PolesGiveFiniteLimitValues) {
    GeoPoint end;
    DestinationPoint(0, 600, {90, 30}, end);  // every way from the north pole is south
    EXPECT_NEAR(end.Lat, 80, 1e-3);
    EXPECT_NEAR(end.Lon, 30 + 180, 1e-3);
    DestinationPoint(180, 600, {90, 30}, end);
    EXPECT_NEAR(end.Lat, 80, 1e-3);
    EXPECT_NEAR(end.Lon, 30, 1e-3);
    DestinationPoint(0, 600, {-90, 30}, end);
    EXPECT_NEAR(end.Lat, -80, 1e-3);
    EXPECT_NEAR(end.Lon, 30, 1e-3);
    DestinationPoint(0, 600, {80, 30}, end);  // arriving on the pole
    EXPECT_NEAR(end.Lat, 90, 0.05);
    EXPECT_TRUE(std::isfinite(end.Lon));
    for (float lat : {90.0f, -90.0f, 89.99999f, 0.0f}) {
        for (float bearing = 0; bearing <= 360; bearing += 7.5f) {
            for (float distance : {0.0f, 1.0f, 5400.0f, 10800.0f}) {
                DestinationPoint(bearing, distance, {lat, 10}, end);
                ASSERT_TRUE(std::isfinite(end.Lat) && std::isfinite(end.Lon))
                    << lat << " " << bearing << " " << distance;
                float b = 0, d = 0;
                DistanceAndBearing(b, d, lat, 10, end.Lat, end.Lon);
                ASSERT_TRUE(std::isfinite(b) && std::isfinite(d));
            }
        }
    }
}

TEST(SubsolarPoint, SeasonsAndTheClockOfTheDate) {
    // The instants of the 2027 equinox (20 March 20:25 GMT) and solstices (21 June 14:11,
    // 22 December 02:42), read on a clock 2 hours fast of GMT.
    EXPECT_NEAR(SubsolarPoint(2027, 3, 20, 2, 22 + 25 / 60.0).Lat, 0, 0.01);
    EXPECT_NEAR(SubsolarPoint(2027, 6, 21, 2, 16 + 11 / 60.0).Lat, 23.436, 0.01);
    EXPECT_NEAR(SubsolarPoint(2027, 12, 22, 2, 4 + 42 / 60.0).Lat, -23.436, 0.01);
    // Without the time of day: GMT noon, whatever the clock's offset.
    const GeoPoint noon = SubsolarPoint(2027, 3, 21, 0, 12);
    for (float offset : {0.0f, 1.0f, -5.0f, 9.5f}) {
        const GeoPoint p = SubsolarPoint(2027, 3, 21, offset);
        EXPECT_FLOAT_EQ(p.Lat, noon.Lat) << offset;
        EXPECT_FLOAT_EQ(p.Lon, noon.Lon) << offset;
    }
    // A clock time past midnight or before it runs into the next or previous day.
    EXPECT_FLOAT_EQ(SubsolarPoint(2027, 2, 28, 0, 30).Lat, SubsolarPoint(2027, 3, 1, 0, 6).Lat);
    EXPECT_FLOAT_EQ(SubsolarPoint(2028, 1, 1, 0, -6).Lat, SubsolarPoint(2027, 12, 31, 0, 18).Lat);
    // Early February the true sun is about 14 minutes behind the mean sun: 3.5 degrees east.
    EXPECT_NEAR(SubsolarPoint(2027, 2, 11, 0).Lon, 3.55, 0.05);
    EXPECT_NEAR(SubsolarPoint(2027, 11, 3, 0).Lon, -4.1, 0.05);
}

TEST(SubsolarPoint, OffsetsFarOutsideTheClockStayOnTheEarth) {
    for (float offset : {-1000.0f, -40.0f, 40.0f, 5000.0f})
        for (int month : {1, 12}) {
            GeoPoint p = SubsolarPoint(2027, month, month == 1 ? 1 : 31, offset);
            EXPECT_TRUE(std::fabs(p.Lat) <= 23.45f) << offset;
            EXPECT_TRUE(std::fabs(p.Lon) <= 4.2f) << offset;
        }
}

TEST(TerminatorPolygon, AlwaysTwoHundredNinetyThreePointsClosedOverThePole) {
    // (On the equator the circle runs through both poles, where the longitudes jump.)
    for (GeoPoint centre : {GeoPoint{23.4f, 2}, GeoPoint{0, -10}, GeoPoint{-22.3f, 0.68f},
                            GeoPoint{-0.01f, 179}}) {
        std::array<GeoPoint, 300> p;
        int count = 0;
        TerminatorPolygon(5400, centre, p, count);
        ASSERT_EQ(count, kTerminatorPointCount);
        const float pole = centre.Lat < 0 ? -90 : 90;
        EXPECT_EQ(p[0].Lat, pole);
        EXPECT_EQ(p[292].Lat, pole);
        EXPECT_EQ(p[0].Lon, p[1].Lon);
        EXPECT_EQ(p[292].Lon, p[291].Lon);
    }
    for (GeoPoint centre : {GeoPoint{23.4f, 2}, GeoPoint{0.5f, -10}, GeoPoint{-22.3f, 0.68f}}) {
        std::array<GeoPoint, 300> p;
        int count = 0;
        TerminatorPolygon(5400, centre, p, count);
        // Three copies running east from about -540 to about +540.
        EXPECT_NEAR(p[1].Lon, centre.Lon - 540, 1.0);
        EXPECT_NEAR(p[291].Lon, centre.Lon + 540, 1.0);
        for (int i = 2; i <= 291; ++i) {
            if (centre.Lat < 0 && (i - 1) % 97 == 0) continue;  // moved onto -180 on purpose
            EXPECT_GE(p[i].Lon, p[i - 1].Lon - 1e-3) << i;
        }
        // Every boundary point lies 90 degrees of arc from the centre.
        // (A southern circle's first point is moved onto -180 on purpose.)
        for (int i = 1; i <= 291; ++i) {
            if (centre.Lat < 0 && (i - 1) % 97 == 0) continue;
            float b = 0, d = 0;
            DistanceAndBearing(b, d, centre.Lat, centre.Lon, p[i].Lat, p[i].Lon);
            EXPECT_NEAR(d, 5400, 1.0) << i;
        }
    }
}

TEST(ClockText, HoursAndRoundedMinutesWithoutPadding) {
    EXPECT_EQ(ClockText(9.5), QStringLiteral("9:30"));
    EXPECT_EQ(ClockText(14.05), QStringLiteral("14:3"));
    EXPECT_EQ(ClockText(0), QStringLiteral("0:0"));
    EXPECT_EQ(ClockText(23.75f), QStringLiteral("23:45"));
}

struct OffsetCase {
    const char* from;
    const char* to;
    int day, month;
    float expected;  // standard 1, daylight 2
};

TEST(UpdateCurrentOffset, DaylightWindows) {
    const OffsetCase cases[] = {
        {"07.04", "26.10", 7, 4, 2},   {"07.04", "26.10", 6, 4, 1},
        {"07.04", "26.10", 25, 10, 2}, {"07.04", "26.10", 26, 10, 1},
        {"07.04", "26.10", 15, 7, 2},  {"07.04", "26.10", 15, 1, 1},
        // Across the year end.
        {"27.10", "07.04", 27, 10, 2}, {"27.10", "07.04", 6, 4, 2},
        {"27.10", "07.04", 7, 4, 1},   {"27.10", "07.04", 26, 10, 1},
        {"27.10", "07.04", 1, 1, 2},   {"27.10", "07.04", 15, 7, 1},
        // Within one month only the end day decides, even before the start day.
        {"10.05", "20.05", 5, 5, 2},   {"10.05", "20.05", 15, 5, 2},
        {"10.05", "20.05", 20, 5, 1},  {"10.05", "20.05", 15, 6, 1},
        // No window: always standard.
        {"     ", "     ", 15, 7, 1},
    };
    for (const OffsetCase& c : cases) {
        LocationRecord r;
        r.StandardOffset = 1;
        r.DaylightOffset = 2;
        SetDaylightWindow(r, QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        UpdateCurrentOffset(r, c.day, c.month);
        EXPECT_EQ(r.CurrentOffset, c.expected) << c.from << "-" << c.to << " on " << c.day << "." << c.month;
    }
}

}  // namespace
