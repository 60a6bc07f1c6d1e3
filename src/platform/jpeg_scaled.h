// SPDX-License-Identifier: MIT
// JPEG pictures decoded smaller than their own size, for pictures that are going to be drawn
// shrunk anyway (a background several times the screen's size stretched onto it).
//
// libjpeg's DCT scaling produces a picture at 1/2, 1/4 or 1/8 of its size from the reduced
// inverse transforms, for a fraction of the work of decoding it whole, and the pixels land
// straight in the rows of a Format_RGB32 image (no RGB888 pass to convert, no picture four
// times larger to allocate, fault in and free). The picture is not resampled afterwards:
// the caller's own shrink to the shown size is the only one.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>

// The largest DCT scale denominator (8, 4 or 2) at which a picture of `full` size still
// has at least `shown` pixels in both directions, i.e. it is shown at no more than half its
// size at denominator 2; 1 (decode whole) when it is not, or when either size is not valid.
int JpegScaleDenominator(QSize full, QSize shown);

// The size libjpeg gives a picture of `full` size at 1/denominator: each side rounded up.
QSize JpegScaledSize(QSize full, int denominator);

// Decodes the JPEG in data at 1/denominator (1, 2, 4 or 8) of its size into out, opaque
// Format_RGB32. Colour and greyscale pictures only: false for CMYK ones (and for anything
// libjpeg cannot decode), which the caller decodes the ordinary way. out is only set on
// success.
bool DecodeScaledJpeg(const QByteArray& data, int denominator, QImage& out);
