// SPDX-License-Identifier: MIT
// Transparent sprites and the aircraft picture.
//
// Any picture whose top-left pixel gives its key colour is drawn over other pictures by a
// pair of companion images: the sprite (the picture on white) and the mask (its silhouette,
// white on black). Over any destination, the mask combined by OR (SRCPAINT) and then the
// sprite by AND (SRCAND) leave the destination where the key colour was and put the
// picture's exact colours everywhere else.
#pragma once
#include <QString>
#include <cstdint>

struct Surface;

// The aircraft of the scene, set by LoadAircraft.
extern QString AircraftCaption;  // airline, model name and list entry; labels and titles
extern QString PathCode;         // two characters of the file name for the flight path, "XX"
extern int32_t SpriteWidth;      // size of the aircraft's sprite box, margin included
extern int32_t SpriteHeight;

// The scale factor that means: neither scaling nor margin.
constexpr float kNoScaling = 99.0f;

// Builds sprite and mask of source. With s = kNoScaling both have the source's size and
// scratch is not touched. Otherwise the picture is scaled by s and framed by a transparent
// margin of 3 pixels left and right, 2 above and 4 below, using scratch (which may be the
// source itself) for the scaling.
void BuildSpriteAndMask(float s, Surface& scratch, Surface& source, Surface& sprite, Surface& mask);

// Loads the aircraft at index of AircraftList onto Pbox[kLoadSurface] (index past the end becomes 1),
// sets AircraftCaption and pathCode, and builds its sprite Pbox[kSpriteSurface] and mask Pbox[kMaskSurface] (scaled
// to displays up to 1024 pixels wide when aircraft scaling is on), with Pbox[kFlightScratch] sized for
// the flight. Without an aircraft picture that can be shown, the built-in PAbout flies with
// path code "XX". Returns false when an event abandoned the cycle part-way.
bool LoadAircraft(int16_t& index, int32_t& spriteWidth, int32_t& spriteHeight, QString& pathCode);

// The display name of the model with the given type field (characters 4-6 of an aircraft
// file name): the model-name table's name, an empty name for a type beginning with "L"
// that has no row, else the model code itself.
QString ModelNameFor(const QString& typeField);
