// SPDX-License-Identifier: MIT
// The flight: path set-up for every letter, the end test, the delay count, the frames over
// the untouched scene picture, and both ways of pacing, abandoned or not.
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
#include "scene/test_sprites_helpers.h"
#include "settings/settings.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kBlack = RGB(0, 0, 0);
constexpr Colour kHull = RGB(200, 30, 40);
constexpr Colour kFrame = RGB(40, 40, 50);

// Runs the event loop for ms milliseconds, whatever the state of the cycle.
void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class Flight : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Settings;
        Settings.Speed = 20;
        Settings.SpeedReduce = 1;
        Settings.UseTimer = 2;
        DisplayWidth = 800;
        DisplayHeight = 600;
        SpriteWidth = 100;
        SpriteHeight = 40;
        SceneKind = kSceneOrdinary;
        SeedRandom(7);
        BeginCycle();
    }
    void TearDown() override {
        EnableStepTimer(false);
        Settings = saved;
        PaceNoDelay = false;
        BeginCycle();
    }

    // Sets up the flight for code with the picture at (x, y); returns the base line after it.
    int16_t SetUp(const QString& code, int32_t x = 0, int32_t y = 0, int16_t baseLine = 200) {
        float r = 0;
        SetUpFlight(code, x, y, r, baseLine);
        lastR = r;
        return baseLine;
    }

    // A small scene: numbered picture on Pbox[kSceneSurface] and the Display, a 20 x 10 aircraft whose
    // hull leaves a transparent margin of 3 pixels on the left and right, 2 above, 4 below.
    void MakeSmallScene(int w, int h) {
        DisplayWidth = int16_t(w);
        DisplayHeight = int16_t(h);
        Pbox[kSceneSurface] = Numbered(w, h, 5);
        CopySurface(Display, Pbox[kSceneSurface]);
        SpriteWidth = 20;
        SpriteHeight = 10;
        Pbox[kSpriteSurface] = Filled(20, 10, kWhite);
        Pbox[kMaskSurface] = Filled(20, 10, kBlack);
        for (int y = 2; y < 6; ++y)
            for (int x = 3; x < 17; ++x) {
                SetPixel(Pbox[kSpriteSurface], x, y, kHull);
                SetPixel(Pbox[kMaskSurface], x, y, kWhite);
            }
        Pbox[kFlightScratch] = Filled(20, 10, RGB(1, 2, 3));  // stale scratch must never show
    }

    SettingsRecord saved;
    float lastR = 0;
};

TEST_F(Flight, GroundRunsGoByTheDigitAndANegativeSpeedSwapsThem) {
    struct Case { const char* code; int16_t speed; int16_t direction; };
    const Case cases[] = {
        {"T0", 20, -1}, {"T5", 20, 1}, {"T9", 20, 1}, {"T0", -20, 1}, {"T5", -20, -1},
        {"Z0", 20, -1}, {"Z3", 20, 1}, {"Z0", -20, 1}, {"Z3", -20, -1},
    };
    for (const Case& c : cases) {
        Settings.Speed = c.speed;
        SetUp(c.code, 50, 30);
        EXPECT_EQ(FlightDirection, c.direction) << c.code << " " << c.speed;
        EXPECT_EQ(FlightX, c.direction == 1 ? 50 - 100 : 800 - 50) << c.code;
        EXPECT_EQ(StepX, 2 * c.direction) << c.code;
        EXPECT_EQ(StepY, 0) << c.code;
        EXPECT_EQ(LeftLimit, 50);
        EXPECT_EQ(RightLimit, 750);
    }
}

TEST_F(Flight, GroundRunHeights) {
    // "Z" on the bottom edge of the picture; "T" at one of four heights above it, l = 0.07 of
    // the picture's height apart.
    SetUp("Z1", 0, 30);
    EXPECT_EQ(FlightY, 600 - 40 - 30 + 1);
    const int l = 38;  // round(0.07 * (600 - 60)) = round(37.8)
    std::set<float> heights;
    for (int i = 0; i < 80; ++i) {
        SetUp("T1", 0, 30);
        heights.insert(FlightY);
    }
    std::set<float> expected;
    for (int o = 0; o <= 3; ++o) expected.insert(float(600 - l * o - 1.1 * 40 - 30));
    EXPECT_EQ(heights, expected);
}

TEST_F(Flight, LevelPathsCrossOnTheBaseLine) {
    for (const char* code : {"R0", "L0", "A0", "B0"}) {
        const int16_t baseLine = SetUp(code, 0, 0, 200);
        EXPECT_EQ(baseLine, 200) << code;
        EXPECT_EQ(StepY, 0) << code;
        EXPECT_EQ(FlightY, -20 + 200) << code;
    }
}

TEST_F(Flight, SlopesClimbAndDescendByTheDigit) {
    struct Case { const char* code; int16_t speed; float stepX, stepY; int16_t baseLine; };
    const Case cases[] = {
        // R9 climbs 0.72 per pixel across at r = 0.25, 2.16 per 3 pixels at r = 1; the base
        // line moves by 0.18 of the display height.
        {"R9", 40, 1, 0.72f, 308},
        {"R9", 2, 3, 2.16f, 308},
        {"L9", 40, -1, 0.72f, 308},
        {"A9", 2, -3, -2.16f, 92},
        {"B5", 20, 2, -0.8f, 140},
    };
    for (const Case& c : cases) {
        Settings.Speed = c.speed;
        const int16_t baseLine = SetUp(c.code, 0, 0, 200);
        EXPECT_EQ(StepX, c.stepX) << c.code;
        EXPECT_NEAR(StepY, c.stepY, 1e-6) << c.code;
        EXPECT_EQ(baseLine, c.baseLine) << c.code;
        // Halfway across the display the sprite's middle is on the base line.
        const double halfway = FlightY - StepY * (400 / std::fabs(StepX));
        EXPECT_NEAR(halfway + 20, baseLine, 1e-3) << c.code;
        EXPECT_EQ(FlightX, c.stepX > 0 ? -100 : 800) << c.code;
    }
}

TEST_F(Flight, VerticalPathsDriftSidewaysByTheDigit) {
    struct Case { const char* code; float drift; };
    const Case cases[] = {{"U9", 0.51f}, {"U5", 0}, {"U0", 0}, {"U1", -0.51f}, {"U4", -0.079f}, {"D9", 0.51f}, {"D2", -0.32f}};
    for (const Case& c : cases) {
        SetUp(c.code, 40, 0);
        const bool up = c.code[0] == 'U';
        EXPECT_EQ(FlightDirection, 0) << c.code;
        EXPECT_EQ(StepY, up ? 1.25f : -1.25f) << c.code;
        EXPECT_NEAR(StepX, c.drift * 1.25f, 1e-6) << c.code;  // the sign of the drift stays going down
        EXPECT_EQ(FlightY, up ? 600 : -40) << c.code;
    }
    // Near the middle: h in -1..3 times 0.12 of the picture's width, towards the drift.
    std::set<float> starts;
    for (int i = 0; i < 80; ++i) {
        SetUp("U9", 40, 0);
        starts.insert(FlightX);
    }
    std::set<float> expected;
    for (int h = -1; h <= 3; ++h) expected.insert(float(400 - 50 - 0.12 * h * 720));
    EXPECT_EQ(starts, expected);
}

TEST_F(Flight, StepSizesBySpeed) {
    struct Case { int16_t speed; float r; float step; };
    const Case cases[] = {{0, 1, 3}, {2, 1, 3}, {3, 0.5f, 2}, {20, 0.5f, 2}, {21, 0.34f, 1},
                          {39, 0.34f, 1}, {40, 0.25f, 1}, {50, 0.25f, 1}, {-3, 0.5f, 2}};
    for (const Case& c : cases) {
        Settings.Speed = c.speed;
        SetUp("R5");
        EXPECT_EQ(lastR, c.r) << c.speed;
        EXPECT_EQ(StepX, c.step) << c.speed;
    }
}

TEST_F(Flight, OnlyTheEightCapitalLettersFly) {
    for (const char* code : {"t0", "r5", "Q5", "", "5U"}) {
        SetUp(code);
        EXPECT_TRUE(FlightOver()) << code;
    }
    for (const char* code : {"U5", "D5", "A5", "B5", "L5", "R5", "T5", "Z5", "Ux"}) {
        SetUp(code);
        EXPECT_FALSE(FlightOver()) << code;
    }
    // "XX" is a random path of "UDLRABT", so it always flies.
    for (int i = 0; i < 50; ++i) {
        SetUp("XX");
        EXPECT_FALSE(FlightOver());
    }
}

TEST_F(Flight, ANonFlightDrawsNothing) {
    MakeSmallScene(120, 60);
    Display = Filled(120, 60, kWhite);
    SetUp("t0");
    EXPECT_TRUE(FlyAircraft(1000));
    EXPECT_EQ(FirstDifference(Display, Filled(120, 60, kWhite)), "");
}

TEST_F(Flight, DelayCountGrowsForSmallSprites) {
    struct Case { int16_t speed; float reduce; int32_t w, h; int32_t count; };
    const Case cases[] = {
        {20, 1, 200, 200, 10000},  // 40000 square pixels: size 1
        {20, 1, 200, 80, 55000},   // size 5.5
        {20, 2, 200, 200, 20000},
        {-20, 1, 200, 200, 10000},
        {0, 1, 200, 80, 0},        // speed 0: no delay
        {20, 1, 250, 240, 0},      // 60000 square pixels: size 0
        {20, 1, 400, 300, -10000}, // larger still: no passes
        {20, 1, 0, 80, 0},         // no pixels: nothing to pace
    };
    for (const Case& c : cases) {
        Settings.Speed = c.speed;
        Settings.SpeedReduce = c.reduce;
        SpriteWidth = c.w;
        SpriteHeight = c.h;
        EXPECT_EQ(StepDelayCount(FlightSpeedFactor(c.speed)), c.count) << c.w << "x" << c.h << " at " << c.speed;
    }
}

TEST_F(Flight, EndsOnlyWhenTheSpriteHasFullyLeft) {
    SetUp("T5", 50, 0);
    FlightX = 750;  // the left edge on the right limit: still in the picture's last column
    EXPECT_FALSE(FlightOver());
    FlightX = 750.5f;
    EXPECT_TRUE(FlightOver());
    SetUp("T0", 50, 0);
    FlightX = 50 - 100;  // the right edge on the left limit
    EXPECT_FALSE(FlightOver());
    FlightX = -50.5f;
    EXPECT_TRUE(FlightOver());
    SetUp("U5");
    FlightY = -40;
    EXPECT_FALSE(FlightOver());
    FlightY = -40.5f;
    EXPECT_TRUE(FlightOver());
    SetUp("D5");
    FlightY = 600;
    EXPECT_FALSE(FlightOver());
    FlightY = 600.5f;
    EXPECT_TRUE(FlightOver());
}

// Every frame: the scene picture untouched, the Display equal to it outside the sprite's
// box, and inside the box the aircraft (and in a cockpit scene the frame over it) exactly.
void CheckFrames(bool cockpit) {
    const Surface scene = Pbox[kSceneSurface];
    int frames = 0;
    while (!FlightOver()) {
        const int x = RoundHalfEven(FlightX);
        const int y = RoundHalfEven(FlightY);
        StepFlight();
        ++frames;
        ASSERT_EQ(FirstDifference(Pbox[kSceneSurface], scene), "") << "frame " << frames;
        for (int py = 0; py < Height(scene); ++py)
            for (int px = 0; px < Width(scene); ++px) {
                Colour expected = GetPixel(scene, px, py);
                const int sx = px - x, sy = py - y;
                if (sx >= 0 && sx < SpriteWidth && sy >= 0 && sy < SpriteHeight) {
                    if (GetPixel(Pbox[kMaskSurface], sx, sy) == kWhite) expected = GetPixel(Pbox[kSpriteSurface], sx, sy);
                    if (cockpit && GetPixel(Pbox[kCockpitMask], px, py) == kWhite) expected = GetPixel(Pbox[kCockpitSprite], px, py);
                }
                ASSERT_EQ(GetPixel(Display, px, py), expected) << "frame " << frames << " at " << px << "," << py;
            }
    }
    EXPECT_GT(frames, 10);
}

TEST_F(Flight, EveryFrameRestoresThePictureAroundTheAircraft) {
    // The aircraft fills its picture up to every edge of the margin. At speeds 0..2 a step
    // goes down by up to 3 rows (2.5 straight down, 2.16 on the steepest descents), more
    // than the two transparent rows above the picture.
    for (int16_t speed : {0, 2, 3, 20, 40}) {
        for (const char* code : {"T5", "T0", "Z5", "R9", "L9", "A4", "A9", "B9", "U0", "U9", "D1", "D5", "D9"}) {
            Settings.Speed = speed;
            MakeSmallScene(60, 40);
            SetUp(code, 0, 0, 12);
            SCOPED_TRACE(std::string(code) + " at speed " + std::to_string(speed));
            CheckFrames(false);
            EXPECT_EQ(FirstDifference(Display, Pbox[kSceneSurface]), "");  // nothing left after the flight
        }
    }
}

TEST_F(Flight, InACockpitSceneTheFrameCoversTheAircraft) {
    MakeSmallScene(60, 40);
    SceneKind = kSceneCockpit;
    // The cockpit frame covers the left third and the bottom rows; the rest is window. The
    // scene picture shows the same frame, as a composed cockpit scene does.
    Pbox[kCockpitSprite] = Filled(60, 40, kWhite);
    Pbox[kCockpitMask] = Filled(60, 40, kBlack);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (x < 20 || y >= 30) {
                SetPixel(Pbox[kCockpitSprite], x, y, kFrame);
                SetPixel(Pbox[kCockpitMask], x, y, kWhite);
                SetPixel(Pbox[kSceneSurface], x, y, kFrame);
            }
    CopySurface(Display, Pbox[kSceneSurface]);
    SetUp("R3", 0, 0, 20);
    CheckFrames(true);
}

TEST_F(Flight, LoopDrivenFlightRunsToTheEndAndLeavesThePicture) {
    PaceNoDelay = true;
    MakeSmallScene(60, 40);
    SetUp("T5");
    EXPECT_TRUE(FlyAircraft(StepDelayCount(lastR)));
    EXPECT_TRUE(FlightOver());
    EXPECT_EQ(FirstDifference(Display, Pbox[kSceneSurface]), "");
}

TEST_F(Flight, ALoopFlightDrawsOnlyFramesTheScreenCanShowAndLeavesNothingBehind) {
    // At speed 0 the 20 x 10 aircraft has no delay passes: a frame's reference time is that
    // of its copy, 0.02 ms, far shorter than a refresh.
    PaceNoDelay = true;
    Settings.Speed = 0;
    const double frameMs = 20 * 10 * kPaceCopyMicrosecondsPerPixel / 1000;
    for (const char* code : {"T5", "T0", "D5", "A4", "B9"}) {
        for (const double interval : {1000.0 / 60, 1000.0 / 144, 0.5, 0.01}) {
            SCOPED_TRACE(std::string(code) + " every " + std::to_string(interval) + " ms");
            MakeSmallScene(600, 300);
            SetUp(code);
            PresentIntervalMs = 0;  // no screen: every frame
            ASSERT_TRUE(FlyAircraft(StepDelayCount(lastR)));
            const int64_t steps = FlightFramesDrawn;
            ASSERT_GT(steps, 50);

            MakeSmallScene(600, 300);
            SetUp(code);
            PresentIntervalMs = interval;
            EXPECT_TRUE(FlyAircraft(StepDelayCount(lastR)));
            PresentIntervalMs = 0;
            EXPECT_TRUE(FlightOver());
            // No more frames than refreshes in the flight's time (and the last one), none
            // fewer than the screen shows, and the last position drawn: nothing of the
            // aircraft stays at the edge.
            const double refreshes = double(steps) * frameMs / interval;
            EXPECT_LE(double(FlightFramesDrawn), std::ceil(refreshes) + 1);
            EXPECT_GE(double(FlightFramesDrawn), std::min(double(steps), double(steps) * frameMs / (interval + frameMs)));
            EXPECT_EQ(FirstDifference(Display, Pbox[kSceneSurface]), "");
        }
    }
}

// Where the aircraft stands on the Display and how many frames were drawn, each time the
// flight begins a wait: what the screen shows from then until the wait ends.
struct Seen {
    double ms;
    int x, y;
    int64_t frames;
    bool whole;  // all of the hull on the picture, so x and y are the aircraft's
};
std::vector<Seen> Sightings;
int SightedHullLeft = 0, SightedHullTop = 0, SightedHullWidth = 0, SightedHullHeight = 0;

void SightAircraft() {
    for (int y = 0; y < Height(Display); ++y)
        for (int x = 0; x < Width(Display); ++x)
            if (GetPixel(Display, x, y) == kHull) {
                // The hull's top row is found first; its left column is on that row.
                const bool whole = x > 0 && y > 0 && GetPixel(Display, x + SightedHullWidth - 1, y) == kHull &&
                                   GetPixel(Display, x + SightedHullWidth, y) != kHull &&
                                   GetPixel(Display, x, y + SightedHullHeight - 1) == kHull &&
                                   GetPixel(Display, x, y + SightedHullHeight) != kHull;
                Sightings.push_back({SimulatedNowMs, x - SightedHullLeft, y - SightedHullTop, FlightFramesDrawn, whole});
                return;
            }
    Sightings.push_back({SimulatedNowMs, 0, 0, FlightFramesDrawn, false});
}

TEST_F(Flight, EachRefreshShowsTheAircraftWhereItsClockHasReachedOnItsPath) {
    // A 200 x 80 aircraft over a white picture, its hull a solid block inset by 10 pixels.
    constexpr int kW = 700, kH = 260;
    SpriteWidth = 200;
    SpriteHeight = 80;
    SightedHullLeft = 10;
    SightedHullTop = 10;
    SightedHullWidth = 180;
    SightedHullHeight = 60;
    struct Case {
        const char* code;
        int16_t speed;
        int16_t useTimer;
        double hz;
    };
    const Case cases[] = {
        {"T5", 20, 2, 60},  {"T0", 20, 2, 60},  {"T5", 3, 2, 60},   {"T5", 40, 2, 144}, {"Z3", 20, 2, 120},
        {"R3", 20, 2, 60},  {"L9", 3, 2, 144},  {"A4", 20, 2, 60},  {"B9", 40, 2, 60},  {"U0", 20, 2, 60},
        {"D5", 3, 2, 120},  {"U9", 20, 2, 144}, {"T5", 20, 1, 60},  {"R5", 3, 1, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at speed " + std::to_string(c.speed) + (c.useTimer == 1 ? " by timer" : "") +
                     " at " + std::to_string(int(c.hz)) + " Hz");
        Settings.Speed = c.speed;
        Settings.UseTimer = c.useTimer;
        DisplayWidth = kW;
        DisplayHeight = kH;
        Pbox[kSceneSurface] = Filled(kW, kH, kWhite);
        CopySurface(Display, Pbox[kSceneSurface]);
        Pbox[kSpriteSurface] = Filled(200, 80, kWhite);
        Pbox[kMaskSurface] = Filled(200, 80, kBlack);
        for (int y = 10; y < 70; ++y)
            for (int x = 10; x < 190; ++x) {
                SetPixel(Pbox[kSpriteSurface], x, y, kHull);
                SetPixel(Pbox[kMaskSurface], x, y, kWhite);
            }
        Pbox[kFlightScratch] = Filled(200, 80, RGB(1, 2, 3));
        SetUp(c.code, 0, 0, 130);
        const float x0 = FlightX, y0 = FlightY, stepX = StepX, stepY = StepY;
        // Today's pace: a step per frame, a frame every timer period, or every reference
        // time of the frame's copy and its delay passes (half of them outside a cockpit).
        const int32_t delayCount = StepDelayCount(lastR);
        const int32_t passes = RoundHalfEven(delayCount * 0.5);
        const double frameMs = c.useTimer == 1 ? StepTimerPeriodFor(c.speed)
                                               : 200 * 80 * kPaceCopyMicrosecondsPerPixel / 1000 +
                                                     std::max(passes, 0) * kFlightPassMicroseconds / 1000;
        int64_t frames = 0;  // the frames of the flight: steps until the end test holds
        while (!FlightOver()) {
            FlightX += StepX;
            FlightY -= StepY;
            ++frames;
        }
        FlightX = x0;
        FlightY = y0;

        const double refreshMs = 1000.0 / c.hz;
        PresentIntervalMs = refreshMs;
        ClockSimulated = true;
        SimulatedNowMs = 5000.25;
        const double t0 = SimulatedNowMs;
        Sightings.clear();
        SimulatedWaitObserver = SightAircraft;
        const bool flown = FlyAircraft(delayCount);
        const double crossingMs = SimulatedNowMs - t0;
        SimulatedWaitObserver = nullptr;
        ClockSimulated = false;
        PresentIntervalMs = 0;
        ASSERT_TRUE(flown);
        EXPECT_TRUE(FlightOver());
        EXPECT_EQ(FirstDifference(Display, Pbox[kSceneSurface]), "");  // nothing left behind
        EXPECT_NEAR(crossingMs, double(frames) * frameMs, 0.02 * double(frames) * frameMs);

        ASSERT_GT(Sightings.size(), 20u);
        int misplaced = 0, unevenRefreshes = 0;
        for (size_t i = 0; i < Sightings.size(); ++i) {
            const Seen& s = Sightings[i];
            const double n = std::min((s.ms - t0) / frameMs, double(frames - 1));
            if (s.whole && (std::abs(s.x - (x0 + stepX * n)) > 1 || std::abs(s.y - (y0 - stepY * n)) > 1)) ++misplaced;
            // One new frame for each refresh, a refresh after the last.
            if (i > 1 && (std::abs(s.ms - Sightings[i - 1].ms - refreshMs) > 1e-6 ||
                          s.frames != Sightings[i - 1].frames + 1))
                ++unevenRefreshes;
        }
        EXPECT_EQ(misplaced, 0);
        EXPECT_EQ(unevenRefreshes, 0);
    }
}

TEST_F(Flight, TimerPeriodBySpeed) {
    struct Case { int16_t speed; int period; };
    const Case cases[] = {{0, 2}, {1, 2}, {3, 3}, {20, 10}, {50, 22}, {-2, 1}, {-5, 1}, {-50, 1}};
    for (const Case& c : cases) EXPECT_EQ(StepTimerPeriodFor(c.speed), c.period) << c.speed;
}

TEST_F(Flight, TimerDrivenFlightRunsToTheEndAndStopsTheTimer) {
    Settings.UseTimer = 1;
    Settings.Speed = 0;
    MakeSmallScene(60, 40);
    SetUp("T5");
    EXPECT_TRUE(FlyAircraft(0));
    EXPECT_TRUE(FlightOver());
    EXPECT_FALSE(StepTimerEnabled());
    EXPECT_EQ(StepTimerPeriod(), 2);
    EXPECT_EQ(FirstDifference(Display, Pbox[kSceneSurface]), "");
}

TEST_F(Flight, AnAbandonedFlightDrawsNoMoreFrames) {
    for (int16_t useTimer : {1, 2}) {
        SCOPED_TRACE(useTimer);
        Settings.UseTimer = useTimer;
        MakeSmallScene(600, 40);  // about three seconds of flight at speed 20
        SetUp("T5");
        bool abandoned = false;
        QTimer::singleShot(150, [&] {
            abandoned = true;
            AbandonCycle();
        });
        EXPECT_FALSE(FlyAircraft(StepDelayCount(lastR)));
        EXPECT_TRUE(abandoned);
        EXPECT_FALSE(StepTimerEnabled());
        EXPECT_FALSE(FlightOver());
        // Whatever the next scene puts on the Display stays as it is.
        Display = Filled(600, 40, kWhite);
        RunEventsFor(80);
        EXPECT_EQ(FirstDifference(Display, Filled(600, 40, kWhite)), "");
        BeginCycle();
    }
}

}  // namespace
