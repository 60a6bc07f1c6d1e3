// SPDX-License-Identifier: MIT
// The product annotations of the world-time maps (a route from the maker's site to the
// airline's base, the route network of a model, the bases of a family's operators, the
// support sites), the region compass on the scene after a map, and the intro title of the
// logo screen. Pictures are drawn with their key colour transparent, centred on a point;
// map points come from the product data file's records through the current map frame.
#pragma once
#include <QString>
#include <cstdint>

struct Surface;

// The world-time scene's annotation: by the run-long count, an operator map every sixth
// and a support map every ninth map (the support map winning), a route network every
// third, else the route to the aircraft's airline, whose caption alternates between the
// model's caption and a slogan. aircraftEntry is the scene's aircraft list entry (airline
// in characters 1-3, model in 4-6); caption (the scene's title) may be replaced.
void AnnotateMap(Surface& surface, const QString& aircraftEntry, QString& caption);

// The route from the maker's site (the second site for aircraft of its code list) to the
// airline's base, with the emblem on the base; for the maker's own colours only the emblem
// on the site. Forces wipe 1 (from the right), or 2 (from the left) for a base east of or
// level with the site.
void DrawRouteToBase(Surface& surface, const QString& airlineCode, const QString& aircraftEntry);
// The routes from the site to every base of an airline flying the model's family, within
// the map and a small margin, under the emblem on the site. Forces wipe 14; caption
// becomes the model's caption.
void DrawRouteNetwork(Surface& surface, QString& modelCode, QString& caption);
// The bases of the operators of the model's group (of all operators on the first operator
// map of a show and every fourth one, when modelCode is emptied), one aircraft picture or
// mark each; caption becomes a slogan or the group's last fact line.
void DrawOperatorMap(Surface& surface, QString& modelCode, QString& caption);
// The maker's support sites (standing figures), or its training centres and spares depots
// (the emblem in its two colourings), with the matching caption.
void DrawSupportSites(Surface& surface, QString& caption);

// On the scene right after a world-time map: a compass rose on the Display, over the
// picture still showing, at the middle of the region's bases as the last map frame puts it
// on the new picture; the next transition is the clock wipe pivoting there (centreX and
// centreY receive the pivot, (0, 0) when nothing was drawn).
void DrawRegionCompass(const QString& regionCode, int32_t& centreX, int32_t& centreY);

// Draws picture over target with its key colour (top-left pixel) transparent, centred on
// (x, y). rebuild 1 builds its sprite and mask first; any other value reuses the pair built
// last. Uses Pbox[kFlightScratch], Pbox[kSpriteSurface], Pbox[kMaskSurface] and Pbox[kLoadSurface]; SpriteWidth and SpriteHeight receive
// the picture's size.
void DrawLogoAt(Surface& target, Surface& picture, float x, float y, int16_t rebuild);
// The sprite and mask last built (Pbox[kSpriteSurface], Pbox[kMaskSurface], w x h) over target, centred on (x, y),
// through Pbox[kFlightScratch]; SpriteWidth and SpriteHeight receive the size.
void PutSpriteAt(Surface& target, float x, float y, int w, int h);

// The intro title under the logo screen's logo, whose bottom row is y: the program and
// its version, then the key help, centred, in the user's language.
void DrawIntroTitle(Surface& target, int32_t y);
