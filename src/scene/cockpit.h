// SPDX-License-Identifier: MIT
// Cockpit scenes: a cockpit picture fills the scene surface, a sky picture shows through its
// windows, and the scene's aircraft flies behind the cockpit frame.
//
// Cockpits come as bitmaps, whose key colour is their own pixel (0, 0) and whose sky band
// (the rows the windows cover) is written in the trailer's title: characters 1-4 the top,
// 9-12 the bottom, in picture pixels. Or as JPEG pictures (".JCP") with a companion ".gif" of
// the same name and size that is white where the JPEG shows and magenta in the windows; their
// band is in the name ("Deck#120-340.JCP"), else it is the whole picture height. A cockpit
// whose name holds "##" is its own sky: its windows show the picture's own content.
//
// Surfaces: Pbox[kLoadSurface] loads the pictures in turn; Pbox[kSceneSurface] receives the stretched cockpit and
// then the finished scene; Pbox[kCockpitSprite] and Pbox[kCockpitMask] hold the cockpit's sprite and mask at display
// size, which every flight frame lays over the aircraft so it shows only through the windows.
#pragma once
#include "platform/colour.h"

#include <QString>
#include <cstdint>

// The colour of the windows of a JPEG cockpit's companion.
constexpr Colour kCockpitWindowColour = RGB(255, 0, 255);
// The horizon lies this share of the band's height below its top.
constexpr double kHorizonShare = 0.42;

// Loads the cockpit of a list entry (or of Settings.Cockpit), stretches it onto Pbox[kSceneSurface] at
// the Display's size and builds its sprite Pbox[kCockpitSprite] and mask Pbox[kCockpitMask]. top, horizon and bottom
// receive the sky band in display pixels; CurrentBackground becomes entry. loaded is false
// when the cockpit picture (or a JPEG cockpit's companion) cannot be read: the surfaces then
// hold nothing of use and the scene must not be shown as a cockpit. Returns false when an
// event abandoned the cycle.
bool PrepareCockpit(const QString& entry, int16_t& top, int16_t& horizon, int16_t& bottom, bool& loaded);

// Loads a JPEG cockpit and its companion onto Pbox[kLoadSurface]: the cockpit with exactly magenta
// windows and magenta at pixel (0, 0). top and bottom receive the band in picture pixels.
// loaded is false when either picture cannot be read. Uses Pbox[5..7] as work surfaces.
void ComposeJpegCockpit(const QString& path, int16_t& top, int16_t& bottom, bool& loaded);

// The band written in a JPEG cockpit's file name: the number after the first "#" up to the
// next "-" is the top, the number after that up to the next "." the bottom. False (band
// unchanged) when the name has no such pattern.
bool BandFromCockpitName(const QString& fileName, int16_t& top, int16_t& bottom);

// Paints the sky of entry (a SkyList entry, or a "##" cockpit's own entry) into the rows
// top..bottom of Pbox[kSceneSurface] and lays the cockpit over it: the sky shows exactly where the
// cockpit is key-coloured inside the band. A sky file proper (extension beginning "SK") is
// stretched whole into the band; any other sky picture gives a strip of the band's share of
// the display's height from one of four start heights, limited to the picture. A sky that
// cannot be read is replaced by a plain built-in sky. CurrentBackground gets ", " and entry
// appended. Returns false when an event abandoned the cycle.
bool PaintSkyBand(const QString& entry, int16_t top, int16_t bottom);

// The title and model codes of a cockpit entry: the cockpit family table's caption and codes
// when the first four characters name a family (else both stay as they are); then the text
// before the first "#" when there is one, else the title and " flight deck" when the name
// holds a family model name, else the fixed caption.
void CockpitCaption(const QString& cockpit, QString& title, QString& codes);

// The cockpit scene of the scene cycle: the chosen cockpit (Settings.Cockpit, or with
// "Random" the next of CockpitList after cockpitIndex), its caption in BackTitle and its
// family's model codes in codes (for the aircraft chooser), and the cockpit over its sky on
// Pbox[kSceneSurface] (the next sky of SkyList after skyIndex, or its own picture for a "##" cockpit),
// its sprite and mask on Pbox[kCockpitSprite] and Pbox[kCockpitMask]. baseLine receives the horizon, the flight's
// vertical reference. shown is false when the cockpit cannot be loaded: no sky has been
// used then, the cockpit surfaces are not valid for a flight, and the scene must be
// composed as an ordinary one. Returns false when an event abandoned the cycle.
bool ComposeCockpitScene(int16_t& cockpitIndex, int16_t& skyIndex, QString& codes, int16_t& baseLine, bool& shown);

