// SPDX-License-Identifier: MIT
// The frame of the map on show: the part of the world it covers, its projection and where
// it lies on the scene surface. The location table sets the whole world until a scene
// loads a map; the world-time scene and the map drawing read it.
#pragma once
#include <cstdint>

struct MapFrameRecord {
    int16_t Top = 0;         // latitude at the top edge, in projected units
    int16_t LatSpan = 0;     // projected latitude span from top to bottom
    int16_t Left = 0;        // longitude at the left edge
    int16_t LonSpan = 0;     // longitude span across the full width
    int16_t Projection = 0;  // 1 linear, anything else stretched latitude
    int16_t Layout = 0;      // 0 normal, 1 full height (optional shadow), 2+ full height
    int32_t TopPixel = 0;    // row of the map's top edge on the scene surface
    float HeightPixels = 0;  // height of the map on the scene surface
    // Where the map lies across the scene surface: a map kept in its proportions on a much
    // wider screen has bands beside it. A width of 0 means the whole width of the surface.
    int32_t LeftPixel = 0;
    float WidthPixels = 0;
    // Size of marks, lines and the cross-hair against a map 1024 pixels wide (never below 1).
    float Scale = 1;
};
extern MapFrameRecord MapFrame;
