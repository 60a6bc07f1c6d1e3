// SPDX-License-Identifier: MIT
// Reference time of paced work, passed in the event loop.
#include "effects/pacing.h"

#include "platform/events.h"
#include "platform/presentation.h"

#include <algorithm>

bool PaceNoDelay = false;

namespace {

// Where the pacing clock stands: the moment up to which the reference time of all paced work
// so far reaches. Waits aim at it rather than at now + this call's share, so a wait that the
// event loop rounds up to a whole millisecond is made good by the next ones.
double PaceClockMs = 0;
// Reference time added by PaceExtend, waited out by the next PaceWork.
double PendingReferenceMs = 0;
// A clock further behind than this has not been kept (a dialog over the show, a machine
// slower than the reference): pacing starts afresh instead of catching up at full speed.
constexpr double kMaxLagMs = 40;

}  // namespace

void PaceRestart() {
    PaceClockMs = MonotonicMs();
    PendingReferenceMs = 0;
}

void PaceExtend(double referenceMs) {
    if (referenceMs > 0) PendingReferenceMs += referenceMs;
}

namespace {

// Moves the pacing clock on by the reference time of `units` and what PaceExtend added.
void AdvanceClock(int64_t units, double microsecondsPerUnit) {
    const double now = MonotonicMs();
    if (PaceClockMs < now - kMaxLagMs) PaceClockMs = now;
    PaceClockMs += PendingReferenceMs;
    PendingReferenceMs = 0;
    if (units > 0) PaceClockMs += double(units) * std::max(0.0, microsecondsPerUnit) / 1000.0;
}

// Input is handled while the wait sleeps; a deadline already passed still lets pending
// events through, so a long run of short steps never starves them.
bool WaitForPace(double deadlineMs) {
    if (deadlineMs > MonotonicMs()) return WaitUntil(deadlineMs);
    return ProcessPendingEvents();
}

}  // namespace

bool PaceWork(int64_t units, double microsecondsPerUnit) {
    if (PaceNoDelay) {
        PendingReferenceMs = 0;
        return CycleCurrent();
    }
    AdvanceClock(units, microsecondsPerUnit);
    return WaitForPace(PaceClockMs);
}

bool PaceWorkToRefresh(int64_t units) {
    if (PaceNoDelay) {
        PendingReferenceMs = 0;
        return CycleCurrent();
    }
    AdvanceClock(units, kPaceUnitMicroseconds);
    // The first refresh start at or after the clock (the clock itself with no refresh).
    const double refreshStart = NextRefreshMs(PaceClockMs) - PresentIntervalMs;
    const double wake = PresentIntervalMs > 0 && refreshStart < PaceClockMs - 1e-6 ? NextRefreshMs(PaceClockMs)
                                                                                 : PaceClockMs;
    return WaitForPace(wake);
}
