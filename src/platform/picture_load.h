// SPDX-License-Identifier: MIT
// Pictures read from files into surfaces, and surfaces written to files.
#pragma once
#include "platform/surface.h"

#include <QSize>
#include <QString>
#include <functional>

// Loads a BMP, JPEG or GIF (format read from the content; PNG too) and sizes the surface to
// it. Transparent parts of a picture show the surface's back colour. On any failure (no
// such file, not a picture, a damaged or cut-off file, a picture of more than
// kMaxSurfacePixels) the surface stays exactly as it was and false is returned.
bool LoadPicture(Surface& s, const QString& path);
// The size a picture is going to be drawn at, given its own size; an invalid size when it
// is drawn at its own size.
using ShownSize = std::function<QSize(QSize full)>;
// LoadPicture for a picture the caller is going to draw at shown(its own size). A JPEG drawn
// at no more than half its size in both directions is decoded straight at the smallest DCT
// scale (1/2, 1/4 or 1/8, each side rounded up) that still has at least the shown size, for
// a fraction of the work and memory of a whole decode; the surface then holds that smaller
// picture, which the caller shrinks to the shown size as it would the whole one. Every other
// picture (any other format, one shown larger, a CMYK JPEG) is decoded whole. full receives
// the picture's own size either way: the size to base any decision about the picture on.
bool LoadPicture(Surface& s, const QString& path, const ShownSize& shown, QSize& full);
bool SavePicture(const Surface& s, const QString& path);  // PNG or by suffix; for tests and tools
