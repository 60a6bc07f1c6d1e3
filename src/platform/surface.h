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
// A surface with a View (the visible Display) marks every changed rectangle for repaint.
#pragma once
#include "platform/colour.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <functional>
#include <span>

class QScreen;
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
// CopyRegion followed by PresentNow, with the copy made inside the repaint when that comes
// at once: PaintPicture then reads each piece once and writes it to dst and to the screen's
// picture together, instead of copying it and then reading it back. dst ends as CopyRegion
// leaves it whatever the View does (no repaint, a paint that reaches only part of it, a
// paint that does not go through PaintPicture). Where the screen's picture is put from
// memory shared with the display server, the pieces go up from src, which then moves into
// such memory too (its pixels stay as they are): call SettleCopies before src is written
// again.
void PresentCopy(Surface& dst, Surface& src, const QRegion& area);
// Returns once the display server has read every piece PresentCopy put up from its source
// (at once when none was), so that the source may be written again without the screen
// showing what was written.
void SettleCopies();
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

// Repaint bookkeeping of a surface with a View: mark a rectangle, or repaint the marked
// area at once (a transition step must be visible before its delay ends).
//
// Marked areas are handed to the View at most once per refresh of the screen, at its
// start: the refreshes are the intervals [k, k + 1) x PresentIntervalMs of the monotonic
// clock, and frames the screen cannot show would only cost the program and the display
// server work. A mark made at the start of a refresh (within 2 ms, a quarter of a refresh
// at most: the frame of a flight, which wakes there) is handed over at once if it is the
// refresh's first; later marks wait for the start of the next refresh, where a timer hands
// them over unless a frame takes them along first. So every hand-over comes at the same
// moment of its refresh, whatever the pace of what marks: hand-overs wherever the marks
// fall would drift against the refresh and leave one with two pictures and the next with
// none. PresentNow repaints at once whatever is marked, as one region, so pieces far apart
// (the slats of blinds) go up together without the space between them; away from the start
// of a refresh, or a second time in one, it leaves them to the start of the next (the steps
// of a transition come at their own pace, a dissolve's faster than any screen shows them).
void MarkChanged(Surface& s, const QRect& r);
void PresentNow(Surface& s);
// While set, drawing marks nothing: the drawer puts what it drew on the screen itself with
// PresentFrame (a flight's frame, whose box it knows).
extern bool MarksHeld;
// Puts rectangle r (pixels) of s on its View now, as PresentNow would with r marked: where
// nothing else is marked and the View is the show window that takes puts from shared
// memory, as one put of the rectangle, with no region, no hand-over and no paint event,
// and then also when the refresh began more than PresentNow's margin ago (a frame that woke
// late for its refresh), as long as the refresh has had no repaint.
void PresentFrame(Surface& s, const QRect& r);
// For the paint event of a View (which must not have a painter open): puts the parts of
// `picture` (one pixel to one device pixel) under `area` (widget units) on the View,
// straight into the picture painted on when that is a 32-bit one (the backing store). A
// painter clipped to a region of many pieces (the slats of blinds) would take each piece
// scanline by scanline, many times over. What lies outside the picture is left as it was.
void PaintPicture(QWidget& view, const QImage& picture, const QRegion& area);
// Names the surface whose View (set before) paints it whole through PaintPicture, one pixel
// to one device pixel, as the show window paints Display: where the window system allows it,
// its repaints then go out without a paint event and without the wait for the display
// server that comes with one: on X11 as puts from memory the server shares, into which the
// surface moves, else straight through the window's backing store.
void AllowDirectRepaints(Surface& s);
// For the paint event of a View that has just put the surface under `area` (widget units)
// on the screen: that part needs no repaint by the next PresentNow. Without it the marks of
// a flight, which reach the screen through the View's own updates, would pile up until the
// next transition, each new mark dearer to add than the last.
void PaintedOnView(Surface& s, const QRegion& area);
// The shortest time between two hand-overs of marked areas; 0 hands each over at once.
// The show sets it from the screen's refresh rate.
extern double PresentIntervalMs;
// The refresh `ms` falls in (on the monotonic clock), and the start of the one after; with
// PresentIntervalMs 0 every moment is the same refresh and the next one is now.
int64_t RefreshIndex(double ms);
double NextRefreshMs(double ms);
// One refresh of `screen` in milliseconds (of 60 Hz when it does not say; 24 to 240 Hz).
double RefreshIntervalMs(const QScreen* screen);
