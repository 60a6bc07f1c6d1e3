// The one-thread event model: non-blocking event processing and waits that sleep in the
// event loop until their deadline or until the running cycle is abandoned.
#include "platform/events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

uint32_t CycleGeneration = 0;
uint32_t RunningGeneration = 0;
bool QuitRequested = false;

namespace {
// The event loops of the waits in progress, innermost last. A handler running inside a wait
// may itself wait (a modal dialog, a nested pause), so there can be more than one.
std::vector<QEventLoop*> ActiveWaits;
}  // namespace

void WakeWaits() {
    for (QEventLoop* loop : ActiveWaits) loop->quit();
}

double MonotonicMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

bool ProcessPendingEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return CycleCurrent();
}

bool WaitUntil(double deadlineMs) {
    if (!QCoreApplication::instance()) return CycleCurrent();
    // A wait with time left handles what is pending in its loop at once; one whose deadline
    // has passed still lets pending events through. (A pass of the event loop of its own
    // before every wait would be a third of a flight frame's wake-ups.)
    if (deadlineMs <= MonotonicMs()) return ProcessPendingEvents();
    while (CycleCurrent()) {
        double remaining = deadlineMs - MonotonicMs();
        if (remaining <= 0) break;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // A timer may fire a fraction of a millisecond early; the loop then sleeps again for
        // the rest instead of returning before the deadline.
        timer.start(int(std::min(std::ceil(remaining), 2.0e9)));
        ActiveWaits.push_back(&loop);
        loop.exec();
        ActiveWaits.pop_back();
    }
    return CycleCurrent();
}

bool WaitFor(double ms) { return WaitUntil(MonotonicMs() + ms); }
