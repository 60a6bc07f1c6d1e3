// SPDX-License-Identifier: MIT
// The built-in world map, drawn by code from Natural Earth 110 m land outlines (public
// domain), kept as a compact table made by tools/worldmap/convert.mjs.
#pragma once
#include "platform/surface.h"

#include <cstdint>

// One outline of the table: Count points in kLandPoints; a hole (a lake) is drawn in the sea
// colour over the land around it.
struct LandRing {
    uint16_t Count;
    uint8_t Hole;
};
extern const LandRing kLandRings[];
extern const int kLandRingCount;
extern const int16_t kLandPoints[];  // longitude, latitude pairs in hundredths of a degree
extern const int kLandPointCount;

constexpr Colour kMapSea = RGB(0, 0, 160);
constexpr Colour kMapGraticule = RGB(0, 128, 255);
constexpr Colour kMapLand = RGB(0, 128, 128);

// What part of the globe a map picture shows: the latitude at its top edge and the span
// down to its bottom edge (both in projected units), the longitude at its left edge and the
// span across it. The stretched projection places latitude l at l x (1 + l^2 / 25000).
struct MapView {
    double Top;
    double LatSpan;
    double Left;
    double LonSpan;
    bool Stretched;
};

// The built-in map: 165 W to 180 E and 75 N to 60 S, stretched. These are exactly the
// bounds the world-time scene projects with, so marks sit on their coasts.
constexpr MapView kBuiltInMapView{92, 161, -165, 345, true};
// IMap's own size: 9.94 x 4.63 inches at 96 dots per inch.
constexpr int kBuiltInMapWidth = 954;
constexpr int kBuiltInMapHeight = 444;

double StretchLatitude(double lat);
// Fills the whole target with the map of `view`: sea, a graticule every `gridStep` degrees
// (0 for none), then the land.
void DrawLandMap(Surface& target, const MapView& view, Colour sea, Colour grid, Colour land,
                 int gridStep = 15);
// The built-in map in its own colours, filling the whole target at whatever size it has.
void DrawBuiltInMap(Surface& target);
// Gives IMap its picture at its natural size.
void LoadBuiltInMap();
