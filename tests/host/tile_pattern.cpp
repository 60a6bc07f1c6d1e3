// SPDX-License-Identifier: MIT
// The tile pattern of the logo screen, drawn in the test's own process, for the pictures the
// whole-program tests read back from the screen (in a file of its own: the show's surface
// Display and Xlib's type of that name do not meet).
#include "platform/show_surfaces.h"
#include "resources/builtin_pictures.h"
#include "scene/background.h"

#include <QImage>

QImage BuiltInTilePattern(int width, int height) {
    LoadBuiltInPictures();
    Surface s;
    if (!CreateSurface(s, width, height)) return QImage();
    TileFill(tile, s);
    return s.Pixels;
}
