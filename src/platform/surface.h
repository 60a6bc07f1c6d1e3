// SPDX-License-Identifier: MIT
// Picture surfaces and the raster operations on them.
//
// A Surface is a picture box: a QImage in Format_RGB32 plus the drawing state a picture box
// carries (fore, back and fill colours, fill style, draw width, font, current position,
// stretch mode). Raster operations are our own loops over the pixels, clipped once on
// source and target, so key colours stay exact; lines, circles and text may use QPainter.
// A monochrome surface holds only black (0) and white (1) pixels; copies between colour
// and monochrome surfaces follow the usual rules (colour to mono: pixels equal to the
// source's back colour become 1; mono to colour: 1 gives the target's back colour, 0 its
// fore colour).
//
// A surface with a View (the visible Display) marks every changed rectangle for repaint
// (platform/presentation.h). Pictures are loaded and saved by platform/picture_load.h.
#pragma once
#include "platform/colour.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <span>

class QWidget;

enum RasterOp : uint32_t {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,   // dst | src
    SRCAND = 0x008800C6,     // dst & src
    SRCINVERT = 0x00660046,  // dst ^ src
};

enum StretchMode : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };

enum FillStyleKind : int { FillSolid = 0, FillTransparent = 1 };

// Line style of outlines (lines, unfilled boxes, circles, arcs, polygon edges). Invisible
// outlines draw nothing; filled boxes and filled circles are drawn in any style.
enum DrawStyleKind : int { DrawSolid = 0, DrawInvisible = 5 };

struct Surface {
    QImage Pixels;                  // Format_RGB32, alpha byte always 0xFF
    bool Monochrome = false;
    Colour ForeColor = RGB(0, 0, 0);
    Colour BackColor = RGB(255, 255, 255);
    Colour FillColor = RGB(0, 0, 0);
    int FillStyle = FillTransparent;
    int DrawWidth = 1;
    int DrawStyle = DrawSolid;
    QString FontName = QStringLiteral("MS Sans Serif");
    double FontSize = 8.25;         // points
    bool FontBold = false;
    double CurrentX = 0;
    double CurrentY = 0;
    int StretchMode = COLORONCOLOR;
    QWidget* View = nullptr;        // widget that shows this surface, if any
    double ViewScale = 1.0;         // device pixels per widget unit of View
    QRegion Changed;                // area marked since the last PresentNow (pixels)
};

inline int Width(const Surface& s) { return s.Pixels.width(); }
inline int Height(const Surface& s) { return s.Pixels.height(); }

// (Re)creates the pixels at w x h filled with the back colour; drawing state is kept.
// A size of 0 gives an empty surface. A size beyond kMaxSurfacePixels, or memory running
// out, leaves the surface as it was and returns false.
bool CreateSurface(Surface& s, int w, int h);
constexpr int64_t kMaxSurfacePixels = 100'000'000;
// Whether a surface of w x h is allowed: no side negative, no more than kMaxSurfacePixels.
inline bool SurfaceSizeAllowed(int w, int h) {
    return w >= 0 && h >= 0 && int64_t(w) * int64_t(h) <= kMaxSurfacePixels;
}
// A monochrome surface of w x h, all 0 (black).
bool CreateMonochrome(Surface& s, int w, int h);
// Gives the pixels back (an empty surface, as a size of 0 gives); drawing state is kept.
void ReleaseSurface(Surface& s);
// Sets the back colour and clears the whole surface to it, as a picture box does.
void SetBackColor(Surface& s, Colour c);
// Clears to the back colour and moves the current position to (0, 0).
void ClearSurface(Surface& s);
// Copies pixels, drawing state and size from src (View stays).
void CopySurface(Surface& dst, const Surface& src);

void BitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
            RasterOp rop);
// BitBlt SRCCOPY of every rectangle of `area` to the same place: the pieces of one
// transition step, copied row by row across the pieces that share their rows.
void CopyRegion(Surface& dst, const Surface& src, const QRegion& area);
// One frame of a transparent sprite over a picture, in one pass and without a scratch box:
// every pixel of the w x h box at (x, y) that lies on dst and on picture becomes
// (picture | mask) & sprite, mask and sprite read at the pixel's offset in the box, and then,
// with an overlay pair (a cockpit frame), (that | overMask) & overSprite read at the pixel's
// place on the picture. These are the pixels of BitBlt SRCCOPY, SRCPAINT and SRCAND (and the
// overlay's SRCPAINT and SRCAND) into a scratch box followed by the copy of the box onto dst,
// at a fifth of the memory traffic. False, with nothing drawn, when the surfaces do not fit
// that rule (a monochrome one, a mask or sprite smaller than the box, an overlay smaller than
// the picture, a surface drawn onto itself): the caller then takes the scratch path.
bool DrawSpriteFrame(Surface& dst, int x, int y, int w, int h, const Surface& picture, const Surface& mask,
                     const Surface& sprite, const Surface* overMask = nullptr, const Surface* overSprite = nullptr);
int SetStretchBltMode(Surface& s, int mode);  // returns the previous mode
// Nearest neighbour in COLORONCOLOR: exact colours; negative w or h mirrors as GDI does.
void StretchBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                int sw, int sh, RasterOp rop);

Colour GetPixel(const Surface& s, int x, int y);  // kOutsidePixel when outside
void SetPixel(Surface& s, int x, int y, Colour c);

// Drawing primitives. Lines, boxes and outlines use DrawWidth; everything is aliased so
// key colours stay exact.
void Polygon(Surface& s, std::span<const QPoint> points);  // filled with FillColor, outlined with ForeColor
void DrawLine(Surface& s, int x1, int y1, int x2, int y2, Colour c);
// A dot as wide as DrawWidth centred on (x, y), as a point set with a wide pen.
void DrawDot(Surface& s, int x, int y, Colour c);
void DrawBox(Surface& s, int x1, int y1, int x2, int y2, Colour c, bool filled);
void DrawCircle(Surface& s, int cx, int cy, int r, Colour c);
void FillCircle(Surface& s, int cx, int cy, int r, Colour c);
// Arc from start to end angle in radians, counter-clockwise, 0 pointing right.
void DrawArc(Surface& s, int cx, int cy, int r, double start, double end, Colour c);

// Text in the surface's font and fore colour with a transparent background, at the
// current position; afterwards the position moves to the start of the next line.
// Returns false (and draws nothing) when the surface's font cannot be resolved.
bool PrintText(Surface& s, const QString& text);
int TextWidth(const Surface& s, const QString& text);
int TextHeight(const Surface& s, const QString& text);
// Sets font name, size and bold; false (and the font unchanged) when the name is unknown.
bool SetFont(Surface& s, const QString& name, double size, bool bold);
