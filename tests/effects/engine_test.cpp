// SPDX-License-Identifier: MIT
// The effect order of a show, forced effects, the clock wipe's pivot, the base size and the
// step delay's count formula and pacing.
#include "effects/effects.h"
#include "effects/pacing.h"

#include "core/paths.h"
#include "platform/events.h"
#include "platform/presentation.h"
#include "platform/show_surfaces.h"
#include "settings/settings.h"

#include <QRect>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kOldPixel = 0xFF000000u;
constexpr uint32_t kNewPixel = 0xFF336699u;

QRect CopiedArea() {
    QRect area;
    for (int y = 0; y < Display.Pixels.height(); ++y)
        for (int x = 0; x < Display.Pixels.width(); ++x)
            if (Display.Pixels.pixel(x, y) == kNewPixel) area |= QRect(x, y, 1, 1);
    return area;
}

// What the first step of a transition put on the screen tells which transition it is.
QRect FirstStepArea;
int64_t StepsSeen = 0;
void ObserveStep() {
    if (++StepsSeen == 1) FirstStepArea = CopiedArea();
}

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        PaceNoDelay = true;
        Settings = SettingsRecord{};
        BeginCycle();
        TransitionStepObserver = ObserveStep;
        Prepare(800, 600);
    }
    void TearDown() override { TransitionStepObserver = nullptr; }

    static void Prepare(int w, int h) {
        CreateSurface(Pbox[kSceneSurface], w, h);
        CreateSurface(Display, w, h);
        Pbox[kSceneSurface].Pixels.fill(kNewPixel);
        DisplayWidth = int16_t(w);
        DisplayHeight = int16_t(h);
    }

    // One scene's transition as the sequencer runs it; returns its step count.
    int64_t Transition(int16_t forced = 0, int32_t cx = 0, int32_t cy = 0) {
        Display.Pixels.fill(kOldPixel);
        ForcedEffect = forced;
        centreX = cx;
        centreY = cy;
        StepsSeen = 0;
        RunTransition(centreX, centreY);
        FirstScene = false;
        return StepsSeen;
    }

    int32_t centreX = 0, centreY = 0;
};

TEST_F(Engine, ShowStartDrawsOnePermutationAndBeginsWithTheDiagonalWipe) {
    SeedRandom(7);
    FirstScene = true;
    EXPECT_EQ(Transition(), 100);
    EXPECT_EQ(EffectOrderPosition, 0);
    EXPECT_EQ(EffectOrder[0], 5);
    EXPECT_EQ(FirstStepArea, QRect(0, 0, 16, 16));  // the diagonal wipe's corner block
    std::vector<int16_t> drawn(EffectOrder.begin() + 1, EffectOrder.end());
    std::sort(drawn.begin(), drawn.end());
    for (int i = 0; i < 25; ++i) EXPECT_EQ(drawn[size_t(i)], i + 1);
}

TEST_F(Engine, OrderRepeatsWithoutPositionZeroAndIsKeptUntilTheNextShowStart) {
    FirstScene = true;
    Transition();
    const auto order = EffectOrder;
    std::vector<QRect> first25;
    for (int n = 2; n <= 26; ++n) {
        SeedRandom(uint32_t(n));  // the dissolve and the clock wipe draw their pieces at random
        Transition();
        EXPECT_EQ(EffectOrderPosition, n - 1);
        first25.push_back(FirstStepArea);
    }
    SeedRandom(2);
    Transition();  // transition 27
    EXPECT_EQ(EffectOrderPosition, 1);
    EXPECT_EQ(FirstStepArea, first25[0]);
    EXPECT_EQ(EffectOrder, order);

    FirstScene = true;  // a new show start draws afresh and begins with 5 again
    Transition();
    EXPECT_EQ(EffectOrderPosition, 0);
    EXPECT_EQ(FirstStepArea, QRect(0, 0, 16, 16));
}

TEST_F(Engine, ForcedEffectReplacesTheNumberButUsesUpThePosition) {
    FirstScene = true;
    Transition();
    EXPECT_EQ(Transition(14), 77);
    EXPECT_EQ(FirstStepArea, QRect(0, 0, 800, 8));  // the top strip of the top-to-bottom wipe
    EXPECT_EQ(EffectOrderPosition, 1);
    Transition(1);
    EXPECT_EQ(FirstStepArea, QRect(792, 0, 8, 600));  // right-to-left wipe
    EXPECT_EQ(EffectOrderPosition, 2);
}

TEST_F(Engine, ClockWipeForForced99AndForOrderValues18To25) {
    EXPECT_EQ(Transition(99, 400, 300), 72);
    for (int16_t value : {18, 25, 0}) {
        EffectOrder[3] = value;
        EffectOrderPosition = 2;
        EXPECT_EQ(Transition(0, 400, 300), 72) << "order value " << value;
        EXPECT_EQ(EffectOrderPosition, 3);
    }
    // The first step is a thin wedge right of 12 o'clock, above the centre.
    EXPECT_GE(FirstStepArea.left(), 400);
    EXPECT_LE(FirstStepArea.bottom(), 299);
    EXPECT_LT(FirstStepArea.width(), 40);
}

TEST_F(Engine, CentreOutsideThePictureBecomesAQuarterPointAndIsWrittenBack) {
    struct Case { int32_t cx, cy; bool kept; };
    const Case cases[] = {
        {0, 0, false},   {800, 600, true}, {801, 300, false}, {400, 601, false},
        {-5, 300, false}, {400, 0, false}, {1, 1, true},      {200, 450, true},
    };
    FirstScene = true;
    Transition();  // the show's first transition draws the order; later ones draw only the centre
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.cx << "," << c.cy);
        SeedRandom(1234);
        const int rx = RandomInRange(1, 3), ry = RandomInRange(1, 3);
        SeedRandom(1234);
        Transition(99, c.cx, c.cy);
        if (c.kept) {
            EXPECT_EQ(centreX, c.cx);
            EXPECT_EQ(centreY, c.cy);
        } else {
            EXPECT_EQ(centreX, 200 * rx);
            EXPECT_EQ(centreY, 150 * ry);
        }
        EXPECT_TRUE(CopiedArea() == QRect(0, 0, 800, 600));
    }
}

TEST_F(Engine, RandomCentresCoverTheNineQuarterPoints) {
    std::vector<std::pair<int32_t, int32_t>> seen;
    SeedRandom(99);
    for (int k = 0; k < 200 && seen.size() < 9; ++k) {
        int32_t cx = 0, cy = 0;
        centreX = centreY = 0;
        Transition(99);
        cx = centreX;
        cy = centreY;
        ASSERT_TRUE(cx == 200 || cx == 400 || cx == 600) << cx;
        ASSERT_TRUE(cy == 150 || cy == 300 || cy == 450) << cy;
        if (std::find(seen.begin(), seen.end(), std::pair(cx, cy)) == seen.end())
            seen.emplace_back(cx, cy);
    }
    EXPECT_EQ(seen.size(), 9u);
}

TEST_F(Engine, BaseSizeFollowsTheDisplayWidth) {
    EXPECT_EQ(TransitionBase(640), 4);
    EXPECT_EQ(TransitionBase(641), 8);
    // The same 641-pixel picture wiped with the display 640 and 641 wide.
    Prepare(641, 400);
    DisplayWidth = 640;
    EXPECT_EQ(Transition(2), 160);
    DisplayWidth = 641;
    EXPECT_EQ(Transition(2), 80);
}

TEST(PaceStepCount, FollowsTheSpeedSettings) {
    Settings = SettingsRecord{};
    EXPECT_EQ(PaceStepCount(1000), 16500);  // 3 x 5 x 1.1 per unit of weight
    EXPECT_EQ(PaceStepCount(10), 165);
    Settings.Speed = -20;
    EXPECT_EQ(PaceStepCount(1000), 16500);
    Settings.Speed = 20;
    Settings.SpeedReduce = 0.01f;
    EXPECT_EQ(PaceStepCount(1000), 15015);  // 3000 x 5 x 1.001
    Settings.Speed = 0;
    Settings.SpeedReduce = 1;
    EXPECT_EQ(PaceStepCount(500), 1650);
    EXPECT_EQ(PaceStepCount(0), 0);
    Settings.Speed = 50;
    Settings.SpeedReduce = 10000;
    EXPECT_EQ(PaceStepCount(2000), 66066000);  // 6000 x 11 x 1001
    Settings = SettingsRecord{};
}

// The pacing waits in the event loop: events are handled during the wait, and an abandoned
// cycle ends the wait at once instead of at its reference time.
TEST(PaceWork, WaitsInTheEventLoopAndEndsWhenTheCycleIsAbandoned) {
    PaceNoDelay = false;
    BeginCycle();
    PaceRestart();
    bool handled = false;
    QTimer::singleShot(1, [&] { handled = true; });
    EXPECT_TRUE(PaceWork(20000));  // 20 ms of reference time
    EXPECT_TRUE(handled);

    PaceRestart();
    QTimer::singleShot(5, [] { AbandonCycle(); });
    const double start = MonotonicMs();
    EXPECT_FALSE(PaceWork(60'000'000));  // a minute of reference time
    EXPECT_LT(MonotonicMs() - start, 30'000.0);
    BeginCycle();
    PaceNoDelay = true;
}

std::vector<double> StepTimes;
void RecordStepTime() { StepTimes.push_back(MonotonicMs()); }

// The steps of a transition come where the screen shows them: every wait of the pace ends at
// the start of a refresh, the steps whose time has come by then follow without another wait,
// and the transition lasts as long as its unrounded clock says, to within one refresh.
TEST(PaceWorkToRefresh, StepsWakeOnlyAtRefreshStartsAndKeepTheirDuration) {
    struct Case {
        int16_t effect;
        double hz;
    };
    const Case cases[] = {{2, 60}, {9, 60}, {16, 60}, {13, 60}, {2, 144}, {9, 144}, {16, 120}};
    Settings = SettingsRecord{};
    CreateSurface(Pbox[kSceneSurface], 800, 600);
    CreateSurface(Display, 800, 600);
    DisplayWidth = 800;
    DisplayHeight = 600;
    FirstScene = false;
    PaceNoDelay = false;
    ClockSimulated = true;
    TransitionStepObserver = RecordStepTime;
    auto run = [](int16_t effect, double intervalMs) {
        PresentIntervalMs = intervalMs;
        SimulatedNowMs = 100'000.3;  // off the grid of either rate
        StepTimes.clear();
        SeedRandom(7);  // the same blocks of a dissolve in both runs
        BeginCycle();
        ForcedEffect = effect;
        int32_t cx = 400, cy = 300;
        RunTransition(cx, cy);
        ForcedEffect = 0;
        return std::pair(StepTimes, MonotonicMs());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " at " << c.hz << " Hz");
        const double refresh = 1000.0 / c.hz;
        const auto [clockTimes, clockEnd] = run(c.effect, 0);
        const auto [times, end] = run(c.effect, refresh);
        ASSERT_EQ(times.size(), clockTimes.size());
        ASSERT_GT(times.size(), 10u);
        int wakes = 0;
        for (size_t i = 1; i < times.size(); ++i) {
            if (times[i] == times[i - 1]) continue;  // a step whose time had come: no wait
            ++wakes;
            const double phase = std::fmod(times[i], refresh);
            EXPECT_TRUE(phase < 1e-6 || refresh - phase < 1e-6) << "step " << i << " woke at " << times[i];
            // Never before the step's time on the clock, and never a whole refresh after it.
            EXPECT_GE(times[i], clockTimes[i] - 1e-6) << "step " << i;
            EXPECT_LT(times[i], clockTimes[i] + refresh) << "step " << i;
        }
        EXPECT_LE(wakes, int(std::ceil((end - times.front()) / refresh)) + 1);
        EXPECT_NEAR(end, clockEnd, refresh);
    }
    TransitionStepObserver = nullptr;
    ClockSimulated = false;
    PresentIntervalMs = 0;
    PaceNoDelay = true;
}

}  // namespace
