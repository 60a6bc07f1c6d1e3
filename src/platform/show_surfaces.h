// SPDX-License-Identifier: MIT
// The program-wide picture surfaces. The show windows create, size and show them (host);
// the scene engine, the transitions and the world-time scene draw on them. They live at
// the bottom of the program so that those subsystems reach them without depending on the
// window code.
#pragma once
#include "platform/surface.h"

#include <cstdint>

// On the show window.
extern Surface Display;      // the visible picture; its View is the show widget
extern Surface Pbox[8];      // 0 flight scratch, 1 night layer, 2/3 sprite and mask,
                             // 4 load surface, 5 scene surface, 6/7 cockpit sprite and mask
// The slots of Pbox by what they hold: write Pbox[kSceneSurface], not Pbox[5].
enum PboxSlot : int {
    kFlightScratch = 0,  // the flight's frame is put together here before it goes on the Display
    kNightLayer = 1,     // the world map's night side
    kSpriteSurface = 2,  // the aircraft's picture on black, ready to OR onto the scene
    kMaskSurface = 3,    // the aircraft's mask: white around it, black where it is
    kLoadSurface = 4,    // where pictures are loaded and fitted before they are used
    kSceneSurface = 5,   // the next picture of the show: the transitions copy it to the Display
    kCockpitSprite = 6,  // the cockpit's picture with its windows cut out
    kCockpitMask = 7,    // the mask of the cockpit's windows
};
extern Surface P8x8pat[2];   // night pattern, shrinking pattern
extern Surface PBPreview;    // the built-in preview picture

// On frmBuffer: the built-in pictures.
extern Surface tile;
extern Surface PAbout;
extern Surface SmallLogo[11];  // slots 0, 1, 4, 5, 7, 8, 9, 10 are used
extern Surface PWindrose[2];
extern Surface IMap;

// Window state.
extern int16_t DisplayWidth;
extern int16_t DisplayHeight;
extern float TitleFontSize;
extern bool FirstScene;
extern double TwipsPerPixelX;  // 1440 / the screen's horizontal dots per inch
extern double TwipsPerPixelY;
