// SPDX-License-Identifier: MIT
#include "worldtime/solar.h"

#include "core/numbers.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

// Degrees to radians, rounded to a 32-bit real before any formula uses it.
// The solar formulas work in full double precision: their own error (0.01 degree) is the
// budget, and the subsystem's rounded pi would spend part of it.
constexpr double kSolarRadian = M_PI / 180;

float Radians(double degrees) { return float(degrees / 180 * kWorldPi); }
float Degrees(double radians) { return float(radians * 180 / kWorldPi); }
double ClampUnit(double v) { return v > 1 ? 1 : (v < -1 ? -1 : v); }

// A latitude whose cosine is below this lies on a pole (within 0.2 seconds of arc), where
// longitudes and bearings lose their meaning.
constexpr double kPoleCosine = 1e-6;

// Day or month of a "dd.mm" text: characters 1-2 or 4-5, read leniently and rounded.
int DayMonthPart(const QString& text, int from) {
    return RoundHalfEven(ReadNumber(text.mid(from, 2)));
}

}  // namespace

float ArcSin(double x) {
    if (std::fabs(x) >= 1) return float((x < 0 ? -1 : 1) * kWorldPi / 2);
    return float(std::atan(x / std::sqrt(1 - x * x)));
}

float ArcCos(double x) { return float(1.570796327 - double(ArcSin(x))); }

void DegreesMinutesToDegrees(float& lat, float& lon) {
    for (float* v : {&lat, &lon}) {
        double w = std::trunc(double(*v));
        *v = float(w + (double(*v) - w) / 0.6);
    }
}

void DestinationPoint(float bearing, float distance, const GeoPoint& start, GeoPoint& end) {
    const float d = float(double(distance) / kMilesPerRadian);
    const float phi1 = Radians(start.Lat), lambda1 = Radians(start.Lon);
    const float theta = Radians(bearing);
    const double s = ClampUnit(std::cos(theta) * std::sin(d) * std::cos(phi1) +
                               std::sin(phi1) * std::cos(d));
    const float phi2 = ArcSin(s);
    double c;
    if (std::fabs(std::cos(phi1)) < kPoleCosine) {
        // Leaving a pole every way is south (north); the bearing counts from the start's
        // meridian, which is the limit of the formula below as the start nears the pole.
        c = (std::sin(phi1) > 0 ? -1 : 1) * std::cos(theta);
    } else if (std::fabs(std::cos(phi2)) < kPoleCosine) {
        c = 1;  // arriving on a pole: the start's meridian
    } else {
        c = ClampUnit((std::cos(d) - std::sin(phi1) * s) / (std::cos(phi1) * std::cos(phi2)));
    }
    const float delta = ArcCos(c);
    const float lambda2 =
        theta > 3.1415927410125732 ? float(double(lambda1) - delta) : float(double(lambda1) + delta);
    end.Lat = Degrees(phi2);
    end.Lon = Degrees(lambda2);
}

void DistanceAndBearing(float& bearing, float& distance, float lat1, float lon1, float lat2,
                        float lon2) {
    const float phi1 = Radians(lat1), lambda1 = Radians(lon1);
    const float phi2 = Radians(lat2), lambda2 = Radians(lon2);
    const double c = ClampUnit(std::sin(phi1) * std::sin(phi2) +
                               std::cos(phi1) * std::cos(phi2) * std::cos(double(lambda2) - lambda1));
    const float delta = ArcCos(c);
    const float k = float(std::sin(delta) * std::cos(phi1));
    float b = 0;
    if (std::fabs(k) >= 1.0E-10)
        b = ArcCos(ClampUnit((std::sin(phi2) - std::sin(phi1) * std::cos(delta)) / k));
    bearing = Degrees(b);
    float w = lon1 - lon2;
    if (w < 0) w += 360;
    if (w < 180) bearing = 360 - bearing;
    distance = float(delta * kMilesPerRadian);
}

GeoPoint SubsolarPoint(int year, int month, int day, float offset, double hours) {
    // Days from 2000 January 1.5 (GMT) to the instant; a day or month outside the calendar
    // counts on from the month's start, as the clock arithmetic of the callers does.
    const QDate first(year, 1, 1);
    double n = double(first.toJulianDay()) - 2451545.0;
    for (int m = 1; m < month && m <= 12; ++m) n += QDate(year, m, 1).daysInMonth();
    n += day - 1 + (hours - double(offset)) / 24 - 0.5;
    if (!std::isfinite(n)) n = 0;
    // Mean longitude and mean anomaly of the sun, its ecliptic longitude and the obliquity
    // of the ecliptic, all in degrees; then right ascension and declination.
    const double L = 280.460 + 0.9856474 * n;
    const double g = 357.528 + 0.9856003 * n;
    const double lambda = L + 1.915 * std::sin(g * kSolarRadian) + 0.020 * std::sin(2 * g * kSolarRadian);
    const double epsilon = 23.439 - 0.0000004 * n;
    const double sinLambda = std::sin(lambda * kSolarRadian);
    const double alpha =
        std::atan2(std::cos(epsilon * kSolarRadian) * sinLambda, std::cos(lambda * kSolarRadian)) / kSolarRadian;
    const double delta = std::asin(std::sin(epsilon * kSolarRadian) * sinLambda) / kSolarRadian;
    // The true sun stands alpha - L east of the mean sun (the equation of time with its sign
    // turned, in degrees), folded into -180..180.
    double east = std::fmod(alpha - L, 360.0);
    if (east > 180) east -= 360;
    if (east < -180) east += 360;
    return {float(delta), float(east)};
}

void TerminatorPolygon(float distance, const GeoPoint& centre, std::array<GeoPoint, 300>& points,
                       int& count) {
    const bool south = centre.Lat < 0;
    GeoPoint q[98];
    float theta = south ? 178 : -2;
    for (int i = 1; i <= 97; ++i) {
        const bool fine = theta < 30 || theta > 330 || (theta > 150 && theta < 210);
        theta += fine ? 2 : 6;
        if (theta > 360) theta -= 360;
        DestinationPoint(theta, distance, centre, q[i]);
    }
    if (south) q[1].Lon = -180;
    int n = 0;  // points[n] is point n + 1 of the polygon
    for (float shift : {-360.0f, 0.0f, 360.0f}) {
        for (int k = 1; k <= 97; ++k) {
            const GeoPoint& p = q[south ? k : 98 - k];
            points[++n] = {p.Lat, p.Lon + shift};
        }
    }
    const float pole = south ? -90 : 90;
    points[n + 1] = {pole, points[n].Lon};
    points[0] = {pole, points[1].Lon};
    count = n + 2;
}

QString ClockText(double hours) {
    // A damaged "wtloc.txt" can give an offset of any size: the whole hours saturate (NaN
    // counts as 0), so the conversion to int stays defined.
    const double h = std::isnan(hours) ? 0.0 : std::clamp(std::trunc(hours), -2147483647.0, 2147483647.0);
    const int m = RoundHalfEven((hours - h) * 60);
    return QString::number(int(h)) + ':' + QString::number(m);
}

void UpdateCurrentOffset(LocationRecord& record, int day, int month) {
    record.CurrentOffset = record.StandardOffset;
    if (record.DaylightFrom.trimmed().isEmpty()) return;
    int sd = DayMonthPart(record.DaylightFrom, 0), sm = DayMonthPart(record.DaylightFrom, 3);
    int ed = DayMonthPart(record.DaylightTo, 0), em = DayMonthPart(record.DaylightTo, 3);
    float outside = record.StandardOffset, inside = record.DaylightOffset;
    if (em < sm) {  // the period runs over the year end
        std::swap(sd, ed);
        std::swap(sm, em);
        std::swap(outside, inside);
    }
    bool in = sm < month && month < em;
    if (month == sm) in = day >= sd;
    if (month == em) in = day < ed;
    record.CurrentOffset = in ? inside : outside;
}
