// Busy work with a reference cost, the rest of whose time passes in the event loop.
#include "effects/pacing.h"

#include "core/numbers.h"
#include "platform/events.h"

#include <algorithm>
#include <cmath>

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
// The work is done in slices, each followed by its share of the waiting, so that even the
// largest counts (a speed reduction of 10000) spread their work and keep input handled.
constexpr int64_t kSliceUnits = 20000;

// The result of each evaluation goes here, where the optimiser has to keep it.
volatile int16_t WorkSink = 0;

void DoWork(int64_t from, int64_t to) {
    for (int64_t i = from; i <= to; ++i) WorkSink = RoundToInt16(std::sin(double(i)));
}

}  // namespace

void PaceRestart() {
    PaceClockMs = MonotonicMs();
    PendingReferenceMs = 0;
}

void PaceExtend(double referenceMs) {
    if (referenceMs > 0) PendingReferenceMs += referenceMs;
}

bool PaceWork(int64_t units, double microsecondsPerUnit) {
    if (PaceNoDelay) {
        PendingReferenceMs = 0;
        return CycleCurrent();
    }
    const double now = MonotonicMs();
    if (PaceClockMs < now - kMaxLagMs) PaceClockMs = now;
    PaceClockMs += PendingReferenceMs;
    PendingReferenceMs = 0;
    const double msPerUnit = std::max(0.0, microsecondsPerUnit) / 1000.0;

    int64_t done = 0;
    do {
        const int64_t slice = std::min(kSliceUnits, std::max<int64_t>(units - done, 0));
        DoWork(done + 1, done + slice);
        done += slice;
        PaceClockMs += double(slice) * msPerUnit;
        if (PaceClockMs > MonotonicMs()) {
            if (!WaitUntil(PaceClockMs)) return false;
        } else if (done < units && !ProcessPendingEvents()) {
            return false;
        }
    } while (done < units);
    return CycleCurrent();
}
