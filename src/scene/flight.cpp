// SPDX-License-Identifier: MIT
// The flight: path set-up, frames and their pacing.
#include "scene/flight.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "effects/pacing.h"
#include "platform/events.h"
#include "platform/presentation.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "scene/sequencer.h"
#include "scene/sprites.h"
#include "settings/settings.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

float FlightX = 0;
float FlightY = 0;
float StepX = 0;
float StepY = 0;
int16_t FlightDirection = 0;
int16_t LeftLimit = 0;
int16_t RightLimit = 0;
int64_t FlightFramesDrawn = 0;

namespace {

// Sideways drift of the vertical paths per unit of climb, five characters per digit 0..9.
const QString kDriftTable = QStringLiteral("00000-.510-.320-.158-.079000000.0790.1580.3200.510");

// The display height the flight was set up for: a framed window resized during a scene
// keeps the scene's geometry until the next one.
int16_t FlightDisplayHeight = 0;

// The sprite's box of the frame last drawn on the Display; empty before a flight's first
// frame.
QRect LastFlightBox;

int DigitValue(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0; }

float Drift(int digit) { return ReadSingle(kDriftTable.mid(digit * 5, 5)); }

// Straight up ("U") or down ("D"), drifting sideways by the digit, from near the middle.
void SetUpVertical(QChar letter, int f, int32_t xOffset, float r) {
    FlightDirection = 0;
    const int16_t h = RandomInRange(-1, 3);
    const int s = f > 4 ? 1 : -1;
    FlightX = float(DisplayWidth / 2.0 - SpriteWidth / 2.0 - 0.12 * s * h * (DisplayWidth - 2.0 * xOffset));
    StepY = 2.5f * r;
    StepX = Drift(f) * StepY;
    if (letter == QLatin1Char('U')) {
        FlightY = float(DisplayHeight);
    } else {
        FlightY = float(-SpriteHeight);
        StepY = -StepY;
    }
}

// Descending ("A" leftward, "B" rightward) or climbing ("L" leftward, "R" rightward): the
// start height puts the sprite's middle on the moved base line about halfway across.
void SetUpSlope(bool leftward, bool climbing, int f, float r, int16_t& baseLine) {
    const double g = 0.02 * f;
    FlightDirection = 1;
    FlightX = float(LeftLimit - SpriteWidth);
    if (leftward) {
        FlightDirection = -1;
        FlightX = float(RightLimit);
    }
    const double sign = climbing ? 1.0 : -1.0;
    baseLine = RoundToInt16(baseLine + sign * g * DisplayHeight);
    StepX = float(RoundHalfEven(FlightDirection * 3 * r));
    StepY = float(sign * 0.08 * std::fabs(f * StepX));
    FlightY = float(-0.5 * SpriteHeight + baseLine + sign * std::fabs(StepY / StepX) * 0.5 * DisplayWidth);
}

// Level ground runs ("T" at one of four heights low on the picture, "Z" on its bottom edge):
// digit "0" runs leftward, any other rightward; a negative speed swaps the two.
void SetUpGroundRun(QChar letter, QChar digit, int32_t yOffset, float r) {
    if (Settings.Speed < 0) digit = digit == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    FlightDirection = 1;
    FlightX = float(LeftLimit - SpriteWidth);
    if (digit == QLatin1Char('0')) {
        FlightDirection = -1;
        FlightX = float(RightLimit);
    }
    StepX = float(RoundHalfEven(FlightDirection * 3 * r));
    StepY = 0;
    const int32_t l = RoundHalfEven(0.07 * (DisplayHeight - 2.0 * yOffset));
    const int16_t o = RandomInRange(0, 3);
    FlightY = float(DisplayHeight - double(l) * o - 1.1 * SpriteHeight - yOffset);
    if (letter == QLatin1Char('Z')) FlightY = float(DisplayHeight - SpriteHeight - yOffset + 1);
}

// No flight: a state in which the end test holds at once.
void SetUpNoFlight() {
    FlightDirection = 1;
    FlightX = float(RightLimit) + 1;
    StepX = 0;
    StepY = 0;
}

// The frames still to come before the end test holds: the path stepped on in the same
// float arithmetic as StepFlight. 0 once over; a path that never ends (no step at all)
// counts as one frame at a time.
int64_t FramesLeft() {
    constexpr int64_t kMaxFrames = 1'000'000;
    const float x0 = FlightX, y0 = FlightY;
    int64_t n = 0;
    while (!FlightOver() && n < kMaxFrames) {
        FlightX += StepX;
        FlightY -= StepY;
        ++n;
    }
    FlightX = x0;
    FlightY = y0;
    return n < kMaxFrames ? n : 1;
}

// Reference time of one frame's copy onto the Display.
double FrameCopyMs() {
    return double(std::max(SpriteWidth, 0)) * std::max(SpriteHeight, 0) * kPaceCopyMicrosecondsPerPixel / 1000.0;
}

// The time one step of the path takes: a timer period, or the reference time of a frame's
// copy and its delay passes (half of them outside a cockpit scene).
double StepMs(int32_t delayCount) {
    if (Settings.UseTimer == 1) {
        SetStepTimerPeriod(StepTimerPeriodFor(Settings.Speed));
        return StepTimerPeriod();
    }
    if (SceneKind < 3) delayCount = RoundHalfEven(delayCount * 0.5);
    const double passesMs = delayCount >= 1 ? double(delayCount) * kFlightPassMicroseconds / 1000.0 : 0.0;
    return FrameCopyMs() + passesMs;
}

// Puts the aircraft `steps` (any fraction) along its path from (x0, y0) and draws it there.
void DrawAt(float x0, float y0, double steps) {
    FlightX = float(x0 + StepX * steps);
    FlightY = float(y0 - StepY * steps);
    DrawFlightFrame();
}

// The flight by its clock: one frame at the start of each refresh of the screen, the
// aircraft where the path's steps have taken it by then (a step every stepMs), so the
// path and the crossing time are those of drawing every step, and the aircraft moves on by
// the same distance every refresh whatever the step's length. The frame at the last
// position before the end is always drawn, so nothing of the aircraft stays at the edge;
// the flight ends when the step after it would have come.
bool FlyByClock(double stepMs) {
    const float x0 = FlightX, y0 = FlightY;
    const int64_t steps = FramesLeft();
    const double last = double(steps - 1);
    const double endMs = double(steps) * std::max(stepMs, 0.0);
    const bool noScreen = !(PresentIntervalMs > 0);
    // Without a screen's refresh (or without waiting at all), a frame for every step.
    const double frameMs = noScreen ? stepMs : PresentIntervalMs;
    const double start = MonotonicMs();
    double elapsed = 0;
    DrawAt(x0, y0, 0);
    double drawn = 0;
    while (drawn < last) {
        double now;
        if (PaceNoDelay || !(frameMs > 0)) {
            elapsed += std::max(frameMs, 0.0);
            now = start + elapsed;
            if (!ProcessPendingEvents()) return false;
        } else {
            const double next = noScreen ? start + elapsed + frameMs : NextRefreshMs(MonotonicMs());
            if (!WaitUntil(next)) return false;
            now = MonotonicMs();
            // The refresh just begun: the frame shows from its start until the next.
            elapsed = (noScreen ? now : std::max(start, double(RefreshIndex(now)) * PresentIntervalMs)) - start;
        }
        drawn = stepMs > 0 ? std::min(elapsed / stepMs, last) : last;
        DrawAt(x0, y0, drawn);
    }
    if (!PaceNoDelay && MonotonicMs() < start + endMs && !WaitUntil(start + endMs)) return false;
    // On past the end, where stepping the path every frame leaves it.
    FlightX = x0;
    FlightY = y0;
    for (int64_t i = 0; i < steps; ++i) {
        FlightX += StepX;
        FlightY -= StepY;
    }
    return CycleCurrent();
}

}  // namespace

float FlightSpeedFactor(int16_t speed) {
    const int a = std::abs(int(speed));
    float r = 1;
    if (a > 2) r = 0.5f;
    if (a > 20) r = 0.34f;
    if (a >= 40) r = 0.25f;
    return r;
}

void SetUpFlight(const QString& pathCode, int32_t xOffset, int32_t yOffset, float& r, int16_t& baseLine) {
    r = FlightSpeedFactor(Settings.Speed);
    LastFlightBox = QRect();
    FlightFramesDrawn = 0;
    LeftLimit = RoundToInt16(xOffset);
    RightLimit = RoundToInt16(DisplayWidth - double(xOffset));
    FlightDisplayHeight = DisplayHeight;

    QChar letter, digit;
    if (pathCode != QStringLiteral("XX")) {
        if (!pathCode.isEmpty()) {
            letter = pathCode.front();
            digit = pathCode.back();
        }
    } else {
        letter = QStringLiteral("UDLRABT").at(RandomInRange(1, 7) - 1);
        digit = QStringLiteral("0123456789").at(RandomInRange(1, 10) - 1);
    }
    const int f = DigitValue(digit);

    switch (letter.unicode()) {
        case 'U':
        case 'D': SetUpVertical(letter, f, xOffset, r); break;
        case 'A': SetUpSlope(true, false, f, r, baseLine); break;
        case 'B': SetUpSlope(false, false, f, r, baseLine); break;
        case 'L': SetUpSlope(true, true, f, r, baseLine); break;
        case 'R': SetUpSlope(false, true, f, r, baseLine); break;
        case 'T':
        case 'Z': SetUpGroundRun(letter, digit, yOffset, r); break;
        default: SetUpNoFlight(); break;
    }
}

bool FlightOver() {
    return (FlightDirection == 1 && FlightX > RightLimit) ||
           (FlightDirection == -1 && FlightX < LeftLimit - SpriteWidth) ||
           (StepY < 0 && FlightY > FlightDisplayHeight) || (StepY > 0 && FlightY < -SpriteHeight);
}

int32_t StepDelayCount(float r) {
    const float area = float(SpriteWidth) * float(SpriteHeight);
    // A sprite without pixels shows nothing, so there is nothing to pace (the formula would
    // divide by zero).
    if (!(area >= 1)) return 0;
    const float size = 3 * (40000 / area - 1) + 1;
    const float count = r * float(std::abs(int(Settings.Speed))) * 1000 * size * Settings.SpeedReduce;
    return RoundHalfEven(count);
}

void StepFlight() {
    DrawFlightFrame();
    FlightX += StepX;
    FlightY -= StepY;
}

void DrawFlightFrame() {
    ++FlightFramesDrawn;
    const int x = RoundHalfEven(FlightX);
    const int y = RoundHalfEven(FlightY);
    const int w = SpriteWidth;
    const int h = SpriteHeight;
    // The box's margin covers the last frame only for steps no larger than the margin; at
    // the fastest speeds a step goes down by up to 3 rows past the 2 above the aircraft.
    // What the new box leaves of the last one gets its picture back: the strips of the old
    // box above, below, left and right of the new one.
    const QRect picture = Pbox[kSceneSurface].Pixels.rect();
    const QRect whole(x, y, w, h);
    const QRect old = LastFlightBox & picture;
    const bool marked = std::exchange(MarksHeld, true);
    if (!old.isEmpty()) {
        const int top = std::max(old.top(), whole.top()), bottom = std::min(old.bottom(), whole.bottom());
        const QRect strips[] = {
            QRect(QPoint(old.left(), old.top()), QPoint(old.right(), std::min(old.bottom(), whole.top() - 1))),
            QRect(QPoint(old.left(), std::max(old.top(), whole.bottom() + 1)), QPoint(old.right(), old.bottom())),
            QRect(QPoint(old.left(), top), QPoint(std::min(old.right(), whole.left() - 1), bottom)),
            QRect(QPoint(std::max(old.left(), whole.right() + 1), top), QPoint(old.right(), bottom)),
        };
        for (const QRect& r : strips)
            if (r.isValid()) BitBlt(Display, r.x(), r.y(), r.width(), r.height(), Pbox[kSceneSurface], r.x(), r.y(), SRCCOPY);
    }
    LastFlightBox = whole;
    // The aircraft over the picture (behind the cockpit frame in a cockpit scene, which
    // shows it only through the windows) straight onto the Display, in one pass a frame;
    // only the part of the box that lies on the scene picture, as the Display may have
    // grown in a framed window since the scene was composed.
    Surface& scratch = Pbox[kFlightScratch];
    const bool cockpit = SceneKind == 3;
    if (Width(scratch) < w || Height(scratch) < h ||
        !DrawSpriteFrame(Display, x, y, w, h, Pbox[kSceneSurface], Pbox[kMaskSurface], Pbox[kSpriteSurface], cockpit ? &Pbox[kCockpitMask] : nullptr,
                         cockpit ? &Pbox[kCockpitSprite] : nullptr)) {
        // Surfaces the one pass does not take (monochrome ones, a cockpit frame smaller
        // than the picture): the frame is composed in the scratch box first.
        BitBlt(scratch, 0, 0, w, h, Pbox[kSceneSurface], x, y, SRCCOPY);
        BitBlt(scratch, 0, 0, w, h, Pbox[kMaskSurface], 0, 0, SRCPAINT);
        BitBlt(scratch, 0, 0, w, h, Pbox[kSpriteSurface], 0, 0, SRCAND);
        if (cockpit) {
            BitBlt(scratch, 0, 0, w, h, Pbox[kCockpitMask], x, y, SRCPAINT);
            BitBlt(scratch, 0, 0, w, h, Pbox[kCockpitSprite], x, y, SRCAND);
        }
        const QRect box = whole & picture;
        if (!box.isEmpty())
            BitBlt(Display, box.x(), box.y(), box.width(), box.height(), scratch, box.x() - x, box.y() - y, SRCCOPY);
    }
    MarksHeld = marked;
    // The old box and the new one overlap but for a step: one rectangle holds both.
    PresentFrame(Display, (old | whole) & picture);
}

int StepTimerPeriodFor(int16_t speed) {
    const int32_t n = RoundHalfEven((25.0 - speed) / 2.5);
    return std::max(12 - n, 1);
}

bool FlyAircraft(int32_t delayCount) {
    if (FlightOver()) return CycleCurrent();
    return FlyByClock(StepMs(delayCount));
}
