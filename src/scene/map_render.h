// SPDX-License-Identifier: MIT
// Day/night map rendering: the frame of the map on show, the projection from latitude and
// longitude to pixels, location marks, great-circle routes, the night shadow and the
// graduated border.
#pragma once
#include "platform/surface.h"
#include "worldtime/map_frame.h"
#include "worldtime/solar.h"

#include <QRect>
#include <cstdint>
#include <vector>

constexpr Colour kKeyColour = RGB(255, 0, 255);

// Latitude as the stretched projection places it: 90 gives 119.16, -60 gives -68.64.
double StretchedLatitude(double lat);
// The latitude that the stretched projection places at `a`: StretchedLatitude's inverse.
double UnstretchedLatitude(double a);
// The pixel point of (lat, lon) on the map of the current frame; nothing is clipped.
void ProjectToMap(const Surface& surface, double lat, double lon, double& y, double& x);
// A disc of radius 7 (times the frame's scale) with a small white highlight; its box joins
// MarksOnMap.
void DrawLocationMark(Surface& surface, double x, double y, Colour colour);
// Radius of a location mark on the map on show.
int LocationMarkRadius();
// The boxes of the location marks drawn on the map on show, so that pictures placed later
// can keep clear of them; the world-time scene empties it when it starts a map.
extern std::vector<QRect> MarksOnMap;
// Great-circle line from `from` to `to` with a location mark at one end; under 50 nautical
// miles nothing is drawn.
void DrawRoute(Surface& surface, const GeoPoint& from, const GeoPoint& to, int wide, bool markAtEnd);
// Paints the daylit region of a layer the size of the map in the key colour: every pixel
// whose centre has the sun above its horizon at the world clock's instant.
void DrawDayNight(Surface& layer);
// Darkens the night side of the map (width x height at TopPixel) with the night pattern.
void OverlayNightShadow(Surface& surface, int width, int height);
// Double lines and alternating cells along the map's top and bottom edges.
void DrawMapBorder(Surface& surface, int width, int height);
