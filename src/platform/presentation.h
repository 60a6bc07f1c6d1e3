// SPDX-License-Identifier: MIT
// The presentation of a surface with a View: which of its changes reach the screen, when
// (at most one hand-over a refresh, on a fixed grid of the monotonic clock) and how (a paint
// event, or a put of the surface's own pixels straight to the display server).
#pragma once
#include "platform/surface.h"

#include <QRect>
#include <QRegion>
#include <cstdint>

class QScreen;
class QWidget;

// For the raster operations of this folder: marks `area` (pixels, inside the surface) as a
// rectangle of MarkChanged would be.
void MarkRegionChanged(Surface& s, const QRegion& area);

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
// nothing else is marked and the View is the show window that takes direct puts (see
// AllowDirectRepaints), as one put of the rectangle, with no region, no hand-over and no
// paint event, and then also when the refresh began more than PresentNow's margin ago (a
// frame that woke late for its refresh), as long as the refresh has had no repaint.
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
// server that comes with one: on X11 as puts of the surface's pixels, from memory the server
// shares, into which the surface moves, or carried in the requests where the server shares
// none. Elsewhere (another platform, a device pixel ratio other than 1, under a child widget)
// the View's paint puts them up. Qt's backing store then holds only what the paints put there,
// so an exposure of the window is painted afresh from the surface.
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
