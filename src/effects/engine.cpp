// SPDX-License-Identifier: MIT
// The transition engine: the effect order of a show, the block size, the clock wipe's pivot
// and the step delay.
#include "effects/catalogue.h"
#include "effects/effects.h"
#include "effects/pacing.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "media/shuffle.h"
#include "platform/events.h"
#include "platform/presentation.h"
#include "platform/show_surfaces.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

int16_t ForcedEffect = 0;
int32_t EffectCentreX = 0;
int32_t EffectCentreY = 0;
std::array<int16_t, 26> EffectOrder{};
int32_t EffectOrderPosition = 0;
int64_t PaceStepCalls = 0;
int16_t PaceStepWeight = 0;
void (*TransitionStepObserver)() = nullptr;

Surface* TransitionSource = nullptr;
Surface* TransitionTarget = nullptr;

namespace {

// Pixels the current step has put on the target so far; they count towards its reference
// time (see kPaceCopyMicrosecondsPerPixel).
int64_t StepCopiedPixels = 0;

int64_t Area(const QRect& r) { return int64_t(r.width()) * r.height(); }

// The pieces of the current step (the two strips of a split, the slats of the blinds, the
// blocks of a diagonal): copied and put on the screen together, as one region.
QRegion StepPieces;

void PresentCopies() {
    PresentCopy(*TransitionTarget, *TransitionSource, StepPieces);
    StepPieces = QRegion();
}

// Draws a new order for a show: position 0 the diagonal wipe, then one permutation of 1..25.
void BuildEffectOrder() {
    const std::vector<int32_t> order = RandomPermutation(25, 0);
    for (int i = 1; i <= 25; ++i) EffectOrder[i] = int16_t(i < int(order.size()) ? order[i] : i);
    EffectOrderPosition = -1;
    EffectOrder[0] = 5;
}

int16_t NextOrderedEffect() {
    ++EffectOrderPosition;
    if (EffectOrderPosition > 25 || EffectOrderPosition < 0) EffectOrderPosition = 1;
    return EffectOrder[EffectOrderPosition];
}

// A pivot outside the picture (or none asked for) becomes one of the nine points on its
// quarter lines; the caller gets the pivot back.
void SettleClockCentre(int32_t& cx, int32_t& cy, int w, int h) {
    if (cx <= 0 || cx > w || cy > h || cy <= 0) {
        const int16_t rx = RandomInRange(1, 3);
        cx = RoundHalfEven(double(w) * rx / 4);
        const int16_t ry = RandomInRange(1, 3);
        cy = RoundHalfEven(double(h) * ry / 4);
    }
}

bool ClockWipe(int16_t s, int16_t weight, int32_t& cx, int32_t& cy) {
    SettleClockCentre(cx, cy, Width(*TransitionSource), Height(*TransitionSource));
    return SweepUpperRight(s, weight, cx, cy) && SweepLowerRight(s, weight, cx, cy) &&
           SweepLowerLeft(s, weight, cx, cy) && SweepUpperLeft(s, weight, cx, cy);
}

bool RunEffect(int16_t effect, int16_t base, int32_t& cx, int32_t& cy) {
    const int16_t b2 = int16_t(2 * base), b3 = int16_t(3 * base), b4 = int16_t(4 * base);
    const int16_t b5 = int16_t(5 * base);
    switch (effect) {
    case 1: return WipeRightToLeft(base, 500);
    case 2: return WipeLeftToRight(base, 500);
    case 3: return SplitFromCentreColumn(base, 1000);
    case 4: return CheckerDiagonalThereAndBack(b3, 400);
    case 5: return DiagonalWipe(b2, b2, 200);
    case 6: return CloseToCentreRow(base, 2000);
    case 7: return HorizontalBlinds(b5, 1000);
    case 8: return CloseToCentreColumn(base, 1000);
    case 9: return VerticalBlinds(b5, 1000);
    case 10: return InterlacedDiagonalWipe(b2, b2, 100);
    case 11: return AlternatingColumns(b2, b2, 1000);
    case 12: return CheckerDiagonalWipe(b2, 400);
    case 13: return InwardSpiral(b4, 50);
    case 14: return WipeTopToBottom(base, 500);
    case 15: return SplitFromCentreRow(base, 1000);
    case 16: return RandomBlockDissolve(b4, 10);
    case 17: return DiamondFromCentre(b2, b2, 10);
    default: return ClockWipe(base, 1000, cx, cy);
    }
}

}  // namespace

int16_t TransitionBase(int displayWidth) { return displayWidth > 640 ? 8 : 4; }

void CopyPiece(int x, int y, int w, int h) {
    Surface& target = *TransitionTarget;
    const QRect piece = QRect(x, y, w, h) & QRect(0, 0, Width(target), Height(target));
    if (piece.isEmpty()) return;
    StepPieces += piece;
    StepCopiedPixels += Area(piece);
}

bool RunTransition(int32_t& centreX, int32_t& centreY) {
    TransitionSource = &Pbox[kSceneSurface];
    TransitionTarget = &Display;
    if (!ProcessPendingEvents()) return false;
    if (FirstScene) BuildEffectOrder();
    int16_t effect = NextOrderedEffect();
    const int16_t base = TransitionBase(DisplayWidth);
    if (ForcedEffect != 0) effect = ForcedEffect;

    StepCopiedPixels = 0;
    StepPieces = QRegion();
    PaceRestart();
    const bool completed = RunEffect(effect, base, centreX, centreY);
    // The last step's copies (a transition whose pace comes before its copies) go up now,
    // and the next picture is the scene's to draw on again once the screen has taken them.
    PresentCopies();
    SettleCopies();
    return completed && CycleCurrent();
}

int32_t PaceStepCount(int16_t weight) {
    const int32_t triple = std::clamp(3 * int32_t(weight), -32768, 32767);
    const double count = double(triple) * (1 + std::abs(double(Settings.Speed)) * 0.2) *
                         (1 + 0.1 * double(Settings.SpeedReduce));
    constexpr double limit = std::numeric_limits<int32_t>::max();
    return RoundHalfEven(std::clamp(count, -limit, limit));
}

bool PaceStep(int16_t weight) {
    ++PaceStepCalls;
    PaceStepWeight = weight;
    if (TransitionTarget) PresentCopies();
    if (TransitionStepObserver) TransitionStepObserver();
    PaceExtend(double(StepCopiedPixels) * kPaceCopyMicrosecondsPerPixel / 1000.0);
    StepCopiedPixels = 0;
    if (!ProcessPendingEvents()) return false;
    return PaceWorkToRefresh(PaceStepCount(weight));
}
