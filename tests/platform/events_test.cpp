// SPDX-License-Identifier: MIT
#include "platform/events.h"
#include "platform/presentation.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "platform/surface_probes.h"

#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Quit flag and cycle are global, so they are reset on both sides: no test inherits an abandoned
// cycle or leaves one behind.
struct Cycle : ::testing::Test {
    void SetUp() override {
        QuitRequested = false;
        BeginCycle();
    }
    void TearDown() override {
        QuitRequested = false;
        BeginCycle();
    }
};

TEST_F(Cycle, PendingEventsRunWithoutBlocking) {
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    EXPECT_TRUE(ProcessPendingEvents());
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(ProcessPendingEvents());  // nothing pending: returns at once
}

TEST_F(Cycle, WaitReturnsAtItsDeadlineAndRunsEventsMeanwhile) {
    int ran = 0;
    QTimer::singleShot(5, [&] { ++ran; });
    double deadline = MonotonicMs() + 30;
    EXPECT_TRUE(WaitUntil(deadline));
    EXPECT_GE(MonotonicMs(), deadline);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(WaitUntil(MonotonicMs() - 10));  // a deadline already past
}

TEST_F(Cycle, AbandoningWakesTheWaitAtOnce) {
    QTimer::singleShot(10, [] { AbandonCycle(); });
    double start = MonotonicMs();
    EXPECT_FALSE(WaitFor(20000));
    EXPECT_LT(MonotonicMs() - start, 5000);  // woken by the handler, not by the deadline
    EXPECT_FALSE(CycleCurrent());
    EXPECT_FALSE(ProcessPendingEvents());
    EXPECT_FALSE(WaitFor(10));  // an abandoned cycle does not wait at all
}

TEST_F(Cycle, AbandoningInsideANestedWaitWakesBoth) {
    // Starts as true, so the test also fails if the nested wait never ran.
    bool innerResult = true;
    QTimer::singleShot(5, [&] {
        QTimer::singleShot(5, [] { AbandonCycle(); });
        innerResult = WaitFor(20000);
    });
    double start = MonotonicMs();
    EXPECT_FALSE(WaitFor(20000));
    EXPECT_FALSE(innerResult);
    EXPECT_LT(MonotonicMs() - start, 5000);
}

TEST_F(Cycle, QuitEndsEveryCycle) {
    QTimer::singleShot(5, [] { RequestQuit(); });
    EXPECT_FALSE(WaitFor(20000));
    EXPECT_FALSE(CycleCurrent());
    // Clearing the flag is enough, without BeginCycle: quitting does not itself abandon the cycle.
    QuitRequested = false;
    EXPECT_TRUE(CycleCurrent());
}

TEST(Repaint, MarkedRectanglesArePresentedInViewUnits) {
    PaintProbe probe;
    Surface s;
    PresentOnProbe(probe, 200, 100, s, 400, 200);
    s.ViewScale = 2.0;
    Surface src;
    CreateSurface(src, 10, 10);
    BitBlt(s, 20, 40, 10, 10, src, 0, 0, SRCCOPY);
    EXPECT_EQ(s.Changed, QRect(20, 40, 10, 10));
    PresentNow(s);
    EXPECT_GE(probe.paints, 1);  // synchronously, before PresentNow returns
    // Surface pixels are divided by ViewScale: (20, 40) sized 10 x 10 becomes (10, 20) sized 5 x
    // 5.
    EXPECT_TRUE(probe.painted.contains(QRect(10, 20, 5, 5)));
    EXPECT_TRUE(s.Changed.isEmpty());
    int paints = probe.paints;
    PresentNow(s);  // nothing marked: nothing repainted
    EXPECT_EQ(probe.paints, paints);
}

TEST(ShowSurfaces, StartEmptyAtNinetySixDpi) {
    EXPECT_EQ(Width(Display), 0);
    // 1440 twips per inch over 96 dots.
    EXPECT_EQ(TwipsPerPixelX, 15.0);
    EXPECT_TRUE(FirstScene);
}

}  // namespace
