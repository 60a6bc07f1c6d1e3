// SPDX-License-Identifier: MIT
// Drawing and file helpers shared by the sample writers: a seeded random source (so the
// pack is the same on every machine), sky, sun, clouds, mountains, sea, city and runway
// painters for background pictures, cut-outs onto a key colour for sprites, and writers for
// BMP (with an optional 64-byte trailer) and JPEG files.
#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>

// Every background, cockpit and sky of the pack is this wide, backgrounds and cockpits this
// high: a 4K screen's size, so that the show only ever shrinks them.
constexpr int kPackWidth = 3840, kPackHeight = 2160;
// JPEG quality of the pack's 4K pictures: the grain hides the coder's blocks at this
// quality, and a picture stays near 1-2 MB.
constexpr int kPackJpegQuality = 84;

// A small deterministic generator (xorshift); every picture seeds its own.
struct SampleRandom {
    uint32_t state;
    explicit SampleRandom(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    double Unit();                       // [0, 1)
    double Range(double low, double high);
};

struct ColourStop {
    double at;
    QColor colour;
};

// Calls work(i) for every i in [0, n), spread over the machine's cores (a picture's rows or
// columns, each touching only its own pixels).
void ParallelFor(int n, const std::function<void(int)>& work);

// A new opaque picture of w x h.
QImage NewPicture(int w, int h);
// A w x h picture painted (antialiased) by paint with a generator seeded by seed, finished
// with grain of the given amount.
QImage PaintScene(int w, int h, uint32_t seed, int grain,
                  const std::function<void(QPainter&, SampleRandom&)>& paint);
QColor Mix(const QColor& a, const QColor& b, double t);

// Vertical gradient over rect.
void FillGradient(QPainter& p, const QRectF& rect, const QVector<ColourStop>& stops);
// A sun or moon disc with a soft halo.
void DrawSun(QPainter& p, QPointF centre, double radius, const QColor& core, const QColor& glow);
// Soft layered clouds inside area; scale is the size of one cloud relative to area width.
void DrawClouds(QPainter& p, SampleRandom& r, const QRectF& area, int count, const QColor& lit,
                const QColor& shade, double scale);
// A ridge line across width: baseY its mean height, roughness 0..1.
QPolygonF RidgeLine(SampleRandom& r, double width, double baseY, double amplitude, double roughness,
                    int steps);
// A mountain range filled from its ridge down to bottom, with optional snow caps.
void DrawRange(QPainter& p, SampleRandom& r, const QRectF& area, double baseY, double amplitude,
               const QColor& top, const QColor& bottom, bool snow, double roughness = 0.55);
// Sea from horizonY to the bottom of area, with glints under a light at sunX.
void DrawSea(QPainter& p, SampleRandom& r, const QRectF& area, double horizonY, const QColor& far,
             const QColor& near, double sunX, const QColor& glint);
// A city skyline standing on baseY; lit windows when night.
void DrawSkyline(QPainter& p, SampleRandom& r, const QRectF& area, double baseY, double maxHeight,
                 const QColor& building, const QColor& window, bool night);
// A runway seen from its threshold, vanishing at (vanishX, horizonY), with edge lights.
void DrawRunway(QPainter& p, const QRectF& area, double horizonY, double vanishX, bool lights);
// Fine grain, so large flat areas look photographic and JPEGs do not band.
void AddGrain(QImage& image, SampleRandom& r, int amount);

// Draws an antialiased shape onto a transparent picture, then makes every pixel either the
// key colour (mostly transparent) or fully opaque, so the edge of a sprite never blends
// into the key colour.
QImage CutOut(const QImage& argb, const QColor& key);

// A 24-bit Windows bitmap whose size field is exactly its length; trailer bytes follow.
QByteArray BitmapBytes(const QImage& image);
// The same as an 8-bit bitmap: 256 colours chosen for the picture, error-diffused in a way
// that favours runs, stored run-length coded (BI_RLE8): a 3840 x 2160 picture comes to
// 2-4 MB, not the 8 MB of plain 8-bit rows or the 25 of 24-bit ones. With key, that colour
// stays exact in entry 0 and no other pixel takes it.
QByteArray Bitmap8Bytes(const QImage& image, const QRgb* key = nullptr);
// The 64-byte media trailer: byte 0 unused, code field (12), title (51), Windows-1252.
QByteArray MediaTrailer(const QString& code, const QString& title);
QByteArray JpegBytes(const QImage& image, int quality = 88);
// Writes bytes to path, replacing it; reports and returns false on failure.
bool WriteSample(const QString& path, const QByteArray& bytes);
