// SPDX-License-Identifier: MIT
// The small pictures of the route maps and the region compass, drawn by code on the key
// colour (their top-left pixel): the Orvane emblem in two colourings, a standing figure in
// two colourings, four aircraft seen from above and two compass roses.
#pragma once
#include "platform/colour.h"

constexpr Colour kEmblemKeyColour = RGB(255, 0, 255);

// The pictures' sizes, by slot of SmallLogo (0 where a slot holds no picture) and PWindrose.
constexpr int kSmallLogoWidth[11] = {38, 38, 0, 0, 19, 19, 0, 40, 48, 66, 64};
constexpr int kSmallLogoHeight[11] = {40, 40, 0, 0, 50, 50, 0, 37, 47, 64, 63};
constexpr int kWindRoseSize = 67;

// Draws SmallLogo(0, 1, 4, 5, 7..10) and PWindrose(0, 1). Called when frmBuffer loads.
void LoadEmblemPictures();
