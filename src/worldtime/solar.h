// SPDX-License-Identifier: MIT
// Solar position and time arithmetic of the world-time scene.
//
// Angles at the interfaces are degrees (latitude north positive, longitude east positive,
// bearings clockwise from north, 0..360); distances are nautical miles (minutes of arc).
// Inside, degrees become radians with pi taken as 3.141592654 and rounded to 32-bit reals
// before use, products and quotients are formed in 64-bit reals, results are 32-bit reals.
#pragma once
#include "worldtime/locations.h"

#include <QString>
#include <array>

constexpr double kWorldPi = 3.141592654;
constexpr double kMilesPerRadian = 3437.746826171875;  // 10800 / pi as a 32-bit real
constexpr int kTerminatorPointCount = 293;

struct GeoPoint {
    float Lat = 0;
    float Lon = 0;
};

float ArcSin(double x);  // radians; |x| >= 1 gives +-pi/2
float ArcCos(double x);
// 43.37 (43 degrees 37 minutes) becomes 43.6167, in place.
void DegreesMinutesToDegrees(float& lat, float& lon);
// The point reached from start along a great circle; its longitude is not folded.
void DestinationPoint(float bearing, float distance, const GeoPoint& start, GeoPoint& end);
// Initial bearing (due north gives about 360) and distance from point 1 to point 2.
void DistanceAndBearing(float& bearing, float& distance, float lat1, float lon1, float lat2,
                        float lon2);
// The point where the sun stands overhead when a clock running `offset` hours fast of GMT
// shows `hours` on the given date (by default 12 + offset, that is GMT noon): latitude is
// the sun's declination, longitude is measured from the mean sun's meridian (the true sun
// stands that far east of it). The almanac's low-precision solar coordinates, good to
// about 0.01 degree from 1950 to 2050.
GeoPoint SubsolarPoint(int year, int month, int day, float offset, double hours);
inline GeoPoint SubsolarPoint(int year, int month, int day, float offset) {
    return SubsolarPoint(year, month, day, offset, 12.0 + offset);
}
// The circle of `distance` around centre as 97 points in three copies 360 degrees apart,
// closed over the pole on the centre's side: always kTerminatorPointCount points.
void TerminatorPolygon(float distance, const GeoPoint& centre, std::array<GeoPoint, 300>& points,
                       int& count);
// "h:m" without leading zeros: 9.5 gives "9:30".
QString ClockText(double hours);
// Sets CurrentOffset by the record's daylight-saving window for the given day.
void UpdateCurrentOffset(LocationRecord& record, int day, int month);
