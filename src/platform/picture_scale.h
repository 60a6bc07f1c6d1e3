// SPDX-License-Identifier: MIT
// Pictures resampled for showing: the background photographs of the show, which a hard
// nearest-neighbour stretch turns into staircases when enlarged and aliasing when shrunk.
// The raster operation StretchBlt keeps its exact pixels; sprites, masks and cockpits use it.
#pragma once
#include "platform/colour.h"

#include <QRect>

struct Surface;

// Draws the whole of src scaled to the rectangle `to` of dst (which may reach beyond dst's
// edges: only the part inside dst is computed), resampled: each target pixel the average of
// the source area it covers when shrinking, bilinear when enlarging (each axis on its
// own). Marks the drawn part.
void DrawPictureSmooth(Surface& dst, const QRect& to, const Surface& src);

// A calm colour for the bands beside a picture: the average of the picture's outermost
// `sides` rows or columns (Qt::Horizontal: the left and right columns; Qt::Vertical: the top
// and bottom rows), darkened and drawn towards a dark neutral, so a band never glows and
// never outshines the picture; the dark neutral itself when those edges are busy.
Colour CalmEdgeColour(const Surface& picture, Qt::Orientation sides);

// The dark neutral behind transparent parts of pictures and beside busy ones.
constexpr Colour kDarkNeutral = RGB(28, 28, 30);
