// SPDX-License-Identifier: MIT
// The one-thread event model: non-blocking event processing and waits that sleep in the
// event loop until their deadline or until the running cycle is abandoned.
#include "platform/events.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

uint32_t CycleGeneration = 0;
uint32_t RunningGeneration = 0;
bool QuitRequested = false;
bool ClockSimulated = false;
double SimulatedNowMs = 0;
void (*SimulatedWaitObserver)() = nullptr;

namespace {
// Waits in progress. A handler running inside a wait may itself wait (a modal dialog, a
// nested pause), so there can be more than one.
int WaitDepth = 0;

// The one timer of every wait, armed with the deadline of the wait that sleeps now. A wait
// wakes for each frame of a flight: one timer kept for the program's life costs less than
// an event loop and a timer made and destroyed each time.
QTimer* WaitTimer() {
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    return timer;
}
}  // namespace

void WakeWaits() {
    // The handler that abandons the cycle runs inside a wait's pass of the event loop, which
    // returns when the handler does; a wake-up also ends a sleep that no event ends.
    if (WaitDepth > 0)
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

double MonotonicMs() {
    if (ClockSimulated) return SimulatedNowMs;
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

bool ProcessPendingEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return CycleCurrent();
}

bool WaitUntil(double deadlineMs) {
    if (ClockSimulated) {
        if (SimulatedWaitObserver) SimulatedWaitObserver();
        SimulatedNowMs = std::max(SimulatedNowMs, deadlineMs);
        return ProcessPendingEvents();
    }
    if (!QCoreApplication::instance()) return CycleCurrent();
    // A wait with time left handles what is pending in its first pass at once; one whose
    // deadline has passed still lets pending events through.
    if (deadlineMs <= MonotonicMs()) return ProcessPendingEvents();
    QTimer* timer = WaitTimer();
    ++WaitDepth;
    while (CycleCurrent()) {
        const double remaining = deadlineMs - MonotonicMs();
        if (remaining <= 0) break;
        // Armed each time round: a wait inside a handler of this one leaves it at its own
        // deadline. A timer may fire a fraction of a millisecond early; the loop then sleeps
        // again for the rest instead of returning before the deadline.
        timer->start(int(std::min(std::ceil(remaining), 2.0e9)));
        // Returns once it has handled something (the timer, input, a paint).
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (--WaitDepth == 0) timer->stop();
    return CycleCurrent();
}

bool WaitFor(double ms) { return WaitUntil(MonotonicMs() + ms); }
