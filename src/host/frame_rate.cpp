// SPDX-License-Identifier: MIT
#include "host/frame_rate.h"

#include "effects/effects.h"
#include "platform/events.h"
#include "platform/presentation.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "scene/flight.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kUpdateMs = 250;
constexpr double kWindowMs = 1000;  // the rate is counted over the last second

void (*ChainedStepObserver)() = nullptr;
long long TransitionSteps = 0;
long long FramesCounted = 0;
int64_t LastFlightFrames = 0;
double WindowStartMs = 0;
long long WindowStartFrames = 0;
double ShownRate = 0;
Surface Box;

void CountTransitionStep() {
    ++TransitionSteps;
    if (ChainedStepObserver) ChainedStepObserver();
}

void DrawRate() {
    if (Display.Pixels.isNull()) return;
    const QString text = QStringLiteral("FPS: %1").arg(ShownRate, 0, 'f', 1);
    const double points = std::clamp(Width(Display) / 110.0, 6.0, 12.0);
    SetFont(Box, QStringLiteral("DejaVu Sans"), points, true);
    const int w = TextWidth(Box, text) + 8, h = TextHeight(Box, text) + 4;
    if (Width(Box) != w || Height(Box) != h) {
        if (!CreateSurface(Box, w, h)) return;
    }
    Box.BackColor = RGB(0, 0, 0);
    ClearSurface(Box);
    Box.ForeColor = RGB(255, 255, 255);
    Box.CurrentX = 4;
    Box.CurrentY = 2;
    PrintText(Box, text);
    const int y = Height(Display) - h;
    BitBlt(Display, 0, std::max(y, 0), w, h, Box, 0, 0, SRCCOPY);
    PresentNow(Display);
}

void Update() {
    // The flight counts the steps of its own flight; a new flight starts again at 0.
    const int64_t flight = FlightFramesDrawn;
    FramesCounted += flight >= LastFlightFrames ? flight - LastFlightFrames : flight;
    LastFlightFrames = flight;
    FramesCounted += std::exchange(TransitionSteps, 0);
    const double now = MonotonicMs();
    if (now - WindowStartMs >= kWindowMs) {
        ShownRate = FramesPerSecond(FramesCounted - WindowStartFrames, now - WindowStartMs, PresentIntervalMs);
        WindowStartMs = now;
        WindowStartFrames = FramesCounted;
    }
    DrawRate();
}

}  // namespace

double FramesPerSecond(long long frames, double ms, double intervalMs) {
    if (ms <= 0) return 0;
    double shown = double(frames);
    if (intervalMs > 0) shown = std::min(shown, ms / intervalMs);
    return shown * 1000.0 / ms;
}

void StartFrameRateDisplay() {
    static QPointer<QTimer> timer;
    if (timer) return;
    ChainedStepObserver = TransitionStepObserver;
    TransitionStepObserver = CountTransitionStep;
    WindowStartMs = MonotonicMs();
    timer = new QTimer(QCoreApplication::instance());  // goes with the application
    QObject::connect(timer, &QTimer::timeout, Update);
    timer->start(kUpdateMs);
}
