// SPDX-License-Identifier: MIT
// A reference for the sun's position, written here from the almanac's published
// low-precision solar coordinates and reached another way than the program does: the
// Julian date from the civil calendar, the right ascension against Greenwich mean sidereal
// time for the longitude.
#pragma once
#include <cmath>

inline constexpr double kRad = M_PI / 180;

inline double Wrap180(double deg) {
    deg = std::fmod(deg + 180, 360);
    if (deg < 0) deg += 360;
    return deg - 180;
}

// Julian date of a Gregorian calendar instant (GMT).
inline double JulianDate(int y, int m, int d, double hours) {
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int a = y / 100, b = 2 - a + a / 4;
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + b - 1524.5 + hours / 24;
}

// Declination and the longitude where the sun stands overhead at Julian date jd.
inline void AlmanacSubsolar(double jd, double& lat, double& lon) {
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

