// SPDX-License-Identifier: MIT
// The seventeen numbered transitions and the four quadrant sweeps of the clock wipe. Each
// copies rectangles of the next picture (TransitionSource) onto the same place of the visible
// picture (TransitionTarget) in an order of its own and calls PaceStep between groups; nothing
// is blended or scaled. RunTransition sets source and target before it calls one of them.
// Block sizes and weights come from RunTransition as multiples of the base size. Each returns
// false as soon as the running cycle was abandoned.
#pragma once
#include "core/numbers.h"
#include "platform/surface.h"

#include <cstdint>

extern Surface* TransitionSource;
extern Surface* TransitionTarget;

// The picture's size, read from the source (source and target are the same size).
inline int PictureWidth() { return Width(*TransitionSource); }
inline int PictureHeight() { return Height(*TransitionSource); }
// Pieces of size s along a length, a half piece rounding to the even count.
inline int16_t PieceCount(int length, int16_t s) { return RoundToInt16(double(length) / s); }

// One piece: the rectangle at (x, y) of the source onto (x, y) of the target, clipped.
void CopyPiece(int x, int y, int w, int h);

// Strips and bands.
bool WipeRightToLeft(int16_t s, int16_t weight);
bool WipeLeftToRight(int16_t s, int16_t weight);
bool WipeTopToBottom(int16_t s, int16_t weight);
bool SplitFromCentreColumn(int16_t s, int16_t weight);
bool SplitFromCentreRow(int16_t s, int16_t weight);
bool CloseToCentreColumn(int16_t s, int16_t weight);
bool CloseToCentreRow(int16_t s, int16_t weight);
bool VerticalBlinds(int16_t period, int16_t weight);
bool HorizontalBlinds(int16_t period, int16_t weight);

// Block patterns; sw by sh blocks (equal in use).
bool RandomBlockDissolve(int16_t s, int16_t weight);
bool AlternatingColumns(int16_t sw, int16_t sh, int16_t weight);
bool DiamondFromCentre(int16_t sw, int16_t sh, int16_t weight);
bool InwardSpiral(int16_t s, int16_t weight);

// Diagonals.
bool DiagonalWipe(int16_t sw, int16_t sh, int16_t weight);
bool InterlacedDiagonalWipe(int16_t sw, int16_t sh, int16_t weight);
bool CheckerDiagonalWipe(int16_t s, int16_t weight);
bool CheckerDiagonalThereAndBack(int16_t s, int16_t weight);

// The clock wipe's quadrants, clockwise from 12 o'clock, pivoting on (cx, cy).
bool SweepUpperRight(int16_t s, int16_t weight, int32_t cx, int32_t cy);
bool SweepLowerRight(int16_t s, int16_t weight, int32_t cx, int32_t cy);
bool SweepLowerLeft(int16_t s, int16_t weight, int32_t cx, int32_t cy);
bool SweepUpperLeft(int16_t s, int16_t weight, int32_t cx, int32_t cy);
