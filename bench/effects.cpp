// SPDX-License-Identifier: MIT
// Transitions at full HD: what a step costs with the delay work set to zero, in wall time up
// to the display server's having put it on the screen (a round trip after each step) with
// the program's own processor time beside it, and how long each transition lasts with the
// default speed settings.
//
//   bench_effects                          both tables, offscreen unless DISPLAY is set
//   VO_EFFECTS_SNAPSHOTS=dir bench_effects  also saves the picture a third and two thirds of
//                                          the way through each transition, and at its end
// Qt's X11 interface names a type Display; ours is the visible picture. The type is only
// named in a declaration there, so it can go by another name in this file.
#define Display X11Display
#include <QApplication>
#undef Display

#include "effects/effects.h"
#include "effects/pacing.h"

#include "platform/events.h"
#include "platform/picture_load.h"
#include "platform/presentation.h"
#include "platform/shared_put_x11.h"
#include "platform/show_surfaces.h"
#include "settings/settings.h"

#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Effect {
    int16_t number;
    const char* name;
};

constexpr Effect kEffects[] = {
    {1, "WipeRightToLeft"},        {2, "WipeLeftToRight"},
    {3, "SplitFromCentreColumn"},  {4, "CheckerDiagonalThereAndBack"},
    {5, "DiagonalWipe"},           {6, "CloseToCentreRow"},
    {7, "HorizontalBlinds"},       {8, "CloseToCentreColumn"},
    {9, "VerticalBlinds"},         {10, "InterlacedDiagonalWipe"},
    {11, "AlternatingColumns"},    {12, "CheckerDiagonalWipe"},
    {13, "InwardSpiral"},          {14, "WipeTopToBottom"},
    {15, "SplitFromCentreRow"},    {16, "RandomBlockDissolve"},
    {17, "DiamondFromCentre"},     {99, "ClockWipe"},
};

// Shows Display the way the show window does: it paints the marked part of the picture.
class DisplayView : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        PaintPicture(*this, Display.Pixels, event->region());
    }
};

// The previous picture: dark bands; the next one: a bright grid over a gradient.
void PreparePictures() {
    CreateSurface(Pbox[kSceneSurface], kWidth, kHeight);
    CreateSurface(Display, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        auto* next = reinterpret_cast<uint32_t*>(Pbox[kSceneSurface].Pixels.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const bool line = x % 120 < 4 || y % 120 < 4;
            next[x] = line ? 0xFFFFFFFFu : 0xFF000000u | uint32_t(x * 255 / kWidth) << 16 |
                                               uint32_t(y * 255 / kHeight) << 8 | 0xC0u;
        }
    }
    DisplayWidth = kWidth;
    DisplayHeight = kHeight;
}

void ShowPreviousPicture() {
    for (int y = 0; y < kHeight; ++y) {
        auto* shown = reinterpret_cast<uint32_t*>(Display.Pixels.scanLine(y));
        for (int x = 0; x < kWidth; ++x) shown[x] = (y / 60) % 2 ? 0xFF202830u : 0xFF303840u;
    }
    MarkChanged(Display, Display.Pixels.rect());
    PresentNow(Display);
}

// One scene change with `effect` forced, the clock wipe pivoting on the middle.
int64_t RunOne(int16_t effect) {
    ForcedEffect = effect;
    int32_t cx = kWidth / 2, cy = kHeight / 2;
    BeginCycle();
    const int64_t before = PaceStepCalls;
    RunTransition(cx, cy);
    return PaceStepCalls - before;
}

// The program's processor time so far, in seconds (this thread).
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// After each step, a round trip to the display server: it answers once it has handled the
// step's puts, so a step's wall time holds the server's share of the work too.
void AwaitServer() { WaitForSharedPuts(); }

// Wall time of a step, the server's work included (per_step), and the program's processor
// time beside it (cpu_per_step), both in seconds.
void StepCost(benchmark::State& state, int16_t effect) {
    PaceNoDelay = true;
    int64_t steps = 0;
    // Copying the next picture over itself costs what copying it over the previous one does.
    ShowPreviousPicture();
    TransitionStepObserver = AwaitServer;
    const double cpu0 = ThreadCpuSeconds();
    for (auto _ : state) steps += RunOne(effect);
    const double cpu = ThreadCpuSeconds() - cpu0;
    TransitionStepObserver = nullptr;
    state.counters["steps"] = double(steps) / double(state.iterations());
    state.counters["per_step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cpu_per_step"] = steps > 0 ? cpu / double(steps) : 0.0;
}

void PacedDuration(benchmark::State& state, int16_t effect) {
    PaceNoDelay = false;
    Settings = SettingsRecord{};
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The display server takes a moment over a full-screen picture; in the show the
        // previous picture has long been on the screen when the transition starts.
        ShowPreviousPicture();
        WaitFor(200);
        state.ResumeTiming();
        steps = RunOne(effect);
    }
    state.counters["steps"] = double(steps);
    PaceNoDelay = true;
}

int64_t SnapshotStep = 0;
int64_t SnapshotFirstCall = 0;
QString SnapshotName;
void SaveSnapshot() {
    if (PaceStepCalls - SnapshotFirstCall == SnapshotStep) SavePicture(Display, SnapshotName);
}

void SaveSnapshots(const QString& folder) {
    QDir().mkpath(folder);
    PaceNoDelay = true;
    for (const Effect& e : kEffects) {
        ShowPreviousPicture();
        const int64_t steps = RunOne(e.number);
        for (int third = 1; third <= 2; ++third) {
            ShowPreviousPicture();
            SnapshotStep = steps * third / 3;
            SnapshotName = QStringLiteral("%1/%2-%3-%4.png")
                               .arg(folder)
                               .arg(e.number, 2, 10, QChar('0'))
                               .arg(QString::fromLatin1(e.name))
                               .arg(third);
            SnapshotFirstCall = PaceStepCalls;
            TransitionStepObserver = SaveSnapshot;
            RunOne(e.number);
            TransitionStepObserver = nullptr;
        }
        SavePicture(Display, QStringLiteral("%1/%2-%3-end.png")
                                 .arg(folder)
                                 .arg(e.number, 2, 10, QChar('0'))
                                 .arg(QString::fromLatin1(e.name)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DisplayView view;
    view.setAttribute(Qt::WA_OpaquePaintEvent);
    view.setFixedSize(kWidth, kHeight);
    view.show();
    PreparePictures();
    Display.View = &view;
    AllowDirectRepaints(Display);
    FirstScene = false;
    Settings = SettingsRecord{};

    if (const QString folder = qEnvironmentVariable("VO_EFFECTS_SNAPSHOTS"); !folder.isEmpty())
        SaveSnapshots(folder);

    for (const Effect& e : kEffects) {
        const std::string suffix = std::to_string(e.number) + "_" + e.name;
        benchmark::RegisterBenchmark(("StepCost/" + suffix).c_str(), StepCost, e.number)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const Effect& e : kEffects) {
        const std::string suffix = std::to_string(e.number) + "_" + e.name;
        benchmark::RegisterBenchmark(("PacedDuration/" + suffix).c_str(), PacedDuration, e.number)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Display.View = nullptr;
    return 0;
}
