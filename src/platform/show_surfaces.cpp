// SPDX-License-Identifier: MIT
// The program-wide picture surfaces and the window state that goes with them.
#include "platform/show_surfaces.h"

Surface Display;
Surface Pbox[8];
Surface P8x8pat[2];
Surface PBPreview;

Surface tile;
Surface PAbout;
Surface SmallLogo[11];
Surface PWindrose[2];
Surface IMap;

int16_t DisplayWidth = 0;
int16_t DisplayHeight = 0;
float TitleFontSize = 13.5f;
bool FirstScene = true;
// A 96-dots-per-inch screen until the show windows measure the real one.
double TwipsPerPixelX = 15.0;
double TwipsPerPixelY = 15.0;
