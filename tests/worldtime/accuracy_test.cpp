// How well the two built-in tables place the sun: the subsolar point as the day/night map
// uses it (table point shifted by the clock) against the USNO approximate solar
// coordinates (good to about 0.01 degree), for every hour of 2027 on a GMT clock.
#include "worldtime/solar.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr double kRad = M_PI / 180;

double Wrap180(double deg) {
    deg = std::fmod(deg + 180, 360);
    if (deg < 0) deg += 360;
    return deg - 180;
}

// USNO approximate solar coordinates at Julian date jd: declination and the longitude
// where the sun stands overhead.
void UsnoSubsolar(double jd, double& lat, double& lon) {
    const double d = jd - 2451545.0;
    const double g = (357.529 + 0.98560028 * d) * kRad;
    const double q = 280.459 + 0.98564736 * d;
    const double l = (q + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kRad;
    const double e = (23.439 - 0.00000036 * d) * kRad;
    const double ra = std::atan2(std::cos(e) * std::sin(l), std::cos(l)) / kRad;  // degrees
    lat = std::asin(std::sin(e) * std::sin(l)) / kRad;
    const double gmst = 18.697374558 + 24.06570982441908 * d;  // hours
    lon = Wrap180(ra - gmst * 15);
}

TEST(SubsolarAccuracy, EveryHourOf2027AgainstUsno) {
    double maxLat = 0, maxLon = 0, sumLat = 0, sumLon = 0;
    int n = 0;
    for (QDate date(2027, 1, 1); date.year() == 2027; date = date.addDays(1)) {
        for (int hour = 0; hour < 24; ++hour) {
            // The map: table point for the date, shifted by the hours until GMT noon.
            const GeoPoint sun = SubsolarPoint(date.year(), date.month(), date.day(), 0);
            const double lon = Wrap180(sun.Lon + (12.0 - hour) * 15);
            double refLat = 0, refLon = 0;
            UsnoSubsolar(date.toJulianDay() - 0.5 + hour / 24.0, refLat, refLon);
            const double dLat = std::fabs(sun.Lat - refLat), dLon = std::fabs(Wrap180(lon - refLon));
            maxLat = std::max(maxLat, dLat);
            maxLon = std::max(maxLon, dLon);
            sumLat += dLat;
            sumLon += dLon;
            ++n;
        }
    }
    std::printf("subsolar point over %d hours of 2027: latitude error max %.3f mean %.3f degrees, "
                "longitude error max %.3f mean %.3f degrees\n",
                n, maxLat, sumLat / n, maxLon, sumLon / n);
    EXPECT_EQ(n, 8760);
    // The tables are coarse (ten-day steps, the declination held for a whole day); these
    // bounds catch a broken lookup or a shifted day value, not the tables' own error.
    EXPECT_LT(maxLat, 1.0);
    EXPECT_LT(sumLat / n, 0.3);
    EXPECT_LT(maxLon, 1.0);
    EXPECT_LT(sumLon / n, 0.3);
}

}  // namespace
