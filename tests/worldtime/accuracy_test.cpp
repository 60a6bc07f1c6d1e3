// The subsolar point against a reference written here from the almanac's published
// low-precision solar coordinates, reached another way: the Julian date from the civil
// calendar, the right ascension against Greenwich mean sidereal time for the longitude.
#include "worldtime/solar.h"

#include <QDateTime>
#include <QTimeZone>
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

// Julian date of a Gregorian calendar instant (GMT).
double JulianDate(int y, int m, int d, double hours) {
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int a = y / 100, b = 2 - a + a / 4;
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + b - 1524.5 + hours / 24;
}

// Declination and the longitude where the sun stands overhead at Julian date jd.
void AlmanacSubsolar(double jd, double& lat, double& lon) {
    const double n = jd - 2451545.0;
    const double meanLongitude = 280.460 + 0.9856474 * n;
    const double anomaly = (357.528 + 0.9856003 * n) * kRad;
    const double ecliptic = (meanLongitude + 1.915 * std::sin(anomaly) + 0.020 * std::sin(2 * anomaly)) * kRad;
    const double obliquity = (23.439 - 0.0000004 * n) * kRad;
    const double ra = std::atan2(std::cos(obliquity) * std::sin(ecliptic), std::cos(ecliptic)) / kRad;
    lat = std::asin(std::sin(obliquity) * std::sin(ecliptic)) / kRad;
    const double gmst = 280.46061837 + 360.98564736629 * n;  // degrees
    lon = Wrap180(ra - gmst);
}

// The subsolar point as the map places it: the point for the clock's date and time, its
// longitude shifted by the hours until GMT noon.
void MapSubsolar(const QDateTime& utc, float offset, double& lat, double& lon) {
    const QDateTime local = utc.addSecs(qint64(offset * 3600));
    const QTime t = local.time();
    const double hours = t.hour() + t.minute() / 60.0 + t.second() / 3600.0;
    const GeoPoint p = SubsolarPoint(local.date().year(), local.date().month(), local.date().day(), offset, hours);
    lat = p.Lat;
    lon = Wrap180(p.Lon + (12 + offset - hours) * 15);
}

TEST(SubsolarAccuracy, TwoHundredInstantsFrom2000To2050WithinTwoHundredthsOfADegree) {
    const QDateTime start(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime end(QDate(2050, 12, 31), QTime(23, 59), QTimeZone::utc());
    const qint64 span = start.secsTo(end);
    std::vector<QDateTime> instants;
    // 196 instants at an irregular step (every hour of the day and season comes up), and
    // the year ends where a table once went past the Earth's tilt.
    for (int i = 0; i < 196; ++i) instants.push_back(start.addSecs(span / 196 * i + i * 7919));
    for (int year : {2026, 2027})
        for (int day : {24, 25})
            instants.push_back(QDateTime(QDate(year, 12, day), QTime(18, 30), QTimeZone::utc()));
    ASSERT_EQ(instants.size(), 200u);
    double maxLat = 0, maxLon = 0;
    for (const QDateTime& t : instants) {
        const QDate d = t.date();
        const QTime c = t.time();
        double refLat = 0, refLon = 0;
        AlmanacSubsolar(JulianDate(d.year(), d.month(), d.day(), c.hour() + c.minute() / 60.0 + c.second() / 3600.0),
                        refLat, refLon);
        for (float offset : {0.0f, 2.0f, -9.5f}) {
            double lat = 0, lon = 0;
            MapSubsolar(t, offset, lat, lon);
            maxLat = std::max(maxLat, std::fabs(lat - refLat));
            maxLon = std::max(maxLon, std::fabs(Wrap180(lon - refLon)));
            EXPECT_NEAR(lat, refLat, 0.02) << t.toString(Qt::ISODate).toStdString() << " offset " << offset;
            EXPECT_NEAR(Wrap180(lon - refLon), 0, 0.02) << t.toString(Qt::ISODate).toStdString() << " offset " << offset;
        }
    }
    std::printf("subsolar point at 200 instants 2000-2050: latitude within %.4f, longitude within %.4f degrees\n",
                maxLat, maxLon);
}

}  // namespace
