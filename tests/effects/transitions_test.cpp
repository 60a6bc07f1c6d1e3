// SPDX-License-Identifier: MIT
// The transitions: step counts, the finished picture and the documented margins at the
// common screen sizes. Every single step is checked against a model in step_model_test.cpp.
#include "effects/catalogue.h"
#include "effects/effects.h"
#include "effects/pacing.h"

#include "core/paths.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "settings/settings.h"

#include <QPaintEvent>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr uint32_t kOldPixel = 0xFF000000u;  // the previous picture: black

// The next picture: every pixel different from its neighbours and never black.
uint32_t NextPixel(int x, int y) {
    return 0xFF800000u | (uint32_t(x & 0x3F) << 16) | (uint32_t(y & 0xFF) << 8) |
           uint32_t((x * 7 + y * 13) & 0xFF);
}

struct Difference {
    int64_t uncopied = 0;  // pixels still showing the previous picture
    int64_t wrong = 0;     // pixels that are neither
    QRect uncopiedArea;    // bounding box of the uncopied pixels
    QRect copiedArea;      // bounding box of the pixels showing the next picture
};

// Watches each step of a transition; the test's own function runs at every step.
std::function<void(int64_t step)> OnStep;
int64_t FirstStepCall = 0;
void ObserveStep() {
    if (OnStep) OnStep(PaceStepCalls - FirstStepCall);
}

class Transitions : public ::testing::Test {
protected:
    void SetUp() override {
        PaceNoDelay = true;
        Settings = SettingsRecord{};
        BeginCycle();
        ForcedEffect = 0;
        FirstScene = false;
        OnStep = nullptr;
        TransitionStepObserver = ObserveStep;
    }
    void TearDown() override {
        TransitionStepObserver = nullptr;
        OnStep = nullptr;
    }

    // A show window of w x h: the previous picture on Display, the next one in Pbox[kSceneSurface].
    void Prepare(int w, int h) {
        CreateSurface(Pbox[kSceneSurface], w, h);
        CreateSurface(Display, w, h);
        for (int y = 0; y < h; ++y) {
            auto* next = reinterpret_cast<uint32_t*>(Pbox[kSceneSurface].Pixels.scanLine(y));
            auto* shown = reinterpret_cast<uint32_t*>(Display.Pixels.scanLine(y));
            for (int x = 0; x < w; ++x) {
                next[x] = NextPixel(x, y);
                shown[x] = kOldPixel;
            }
        }
        DisplayWidth = int16_t(w);
        DisplayHeight = int16_t(h);
    }

    // Runs the transition numbered `effect` (99 for the clock wipe) and returns its steps.
    int64_t Run(int16_t effect, int32_t cx = 0, int32_t cy = 0) {
        ForcedEffect = effect;
        centreX = cx;
        centreY = cy;
        FirstStepCall = PaceStepCalls;
        completed = RunTransition(centreX, centreY);
        return PaceStepCalls - FirstStepCall;
    }

    // How Display compares with the next picture inside `area` (all of it by default).
    static Difference Compare(QRect area = {}) {
        if (area.isNull()) area = Display.Pixels.rect();
        Difference d;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* shown = reinterpret_cast<const uint32_t*>(Display.Pixels.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x) {
                if (shown[x] == NextPixel(x, y)) {
                    d.copiedArea |= QRect(x, y, 1, 1);
                } else if (shown[x] == kOldPixel) {
                    ++d.uncopied;
                    d.uncopiedArea |= QRect(x, y, 1, 1);
                } else {
                    ++d.wrong;
                }
            }
        }
        return d;
    }

    int32_t centreX = 0, centreY = 0;
    bool completed = false;
};

struct StepCase {
    int16_t effect;
    int64_t steps800x600;  // base 8
    int64_t steps640x480;  // base 4
};

constexpr StepCase kStepCases[] = {
    {1, 100, 160},  {2, 100, 160},  {3, 52, 82},    {4, 135, 215},  {5, 100, 160},
    {6, 39, 61},    {7, 22, 21},    {8, 52, 82},    {9, 22, 21},    {10, 100, 160},
    {11, 39, 61},   {12, 200, 320}, {13, 584, 1392}, {14, 77, 122}, {15, 39, 62},
    {16, 475, 1200}, {17, 50, 80},  {99, 72, 72},
};

TEST_F(Transitions, StepCountsAndFinishedPictureAtBothSizes) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect);
        Prepare(800, 600);
        EXPECT_EQ(Run(c.effect), c.steps800x600);
        EXPECT_TRUE(completed);
        Difference d = Compare();
        EXPECT_EQ(d.uncopied, 0) << "800 x 600, first uncopied area at " << d.uncopiedArea.x()
                                 << "," << d.uncopiedArea.y();
        EXPECT_EQ(d.wrong, 0);

        Prepare(640, 480);
        EXPECT_EQ(Run(c.effect), c.steps640x480);
        d = Compare();
        EXPECT_EQ(d.uncopied, 0) << "640 x 480, first uncopied area at " << d.uncopiedArea.x()
                                 << "," << d.uncopiedArea.y();
        EXPECT_EQ(d.wrong, 0);
    }
}

TEST_F(Transitions, ClockWipeUncoversEveryQuarterPointCentre) {
    for (int rx = 1; rx <= 3; ++rx) {
        for (int ry = 1; ry <= 3; ++ry) {
            SCOPED_TRACE(testing::Message() << "centre " << 200 * rx << "," << 150 * ry);
            Prepare(800, 600);
            EXPECT_EQ(Run(99, 200 * rx, 150 * ry), 72);
            EXPECT_EQ(centreX, 200 * rx);
            EXPECT_EQ(centreY, 150 * ry);
            const Difference d = Compare();
            EXPECT_EQ(d.uncopied, 0);
            EXPECT_EQ(d.wrong, 0);
        }
    }
}

TEST_F(Transitions, NarrowMarginAtTheRightOfAn801PixelPicture) {
    Prepare(801, 600);
    EXPECT_EQ(Run(2), 100);  // round(801 / 8) strips
    const Difference d = Compare();
    EXPECT_EQ(d.uncopied, 600);
    EXPECT_EQ(d.uncopiedArea, QRect(800, 0, 1, 600));
}

TEST_F(Transitions, DiagonalsStopAtTheBoundTakenFromTheWidth) {
    // Taller than wide: the walks' lowest row comes from the width, so what lies below y = W
    // keeps the previous picture. The interlaced wipe's second half reaches one block further.
    struct Case { int16_t effect; int reach; };
    for (const Case c : {Case{5, 480}, Case{10, 488}, Case{12, 480}, Case{4, 480}}) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect);
        Prepare(480, 640);
        Run(c.effect);
        EXPECT_EQ(Compare(QRect(0, 0, 480, 480)).uncopied, 0);
        const QRect below(0, c.reach, 480, 640 - c.reach);
        EXPECT_EQ(Compare(below).uncopied, int64_t(below.width()) * below.height());
        EXPECT_EQ(Compare().wrong, 0);
    }
}

TEST_F(Transitions, AbandonedCycleEndsTheTransitionAtOnce) {
    Prepare(800, 600);
    OnStep = [](int64_t step) {
        if (step == 10) AbandonCycle();
    };
    EXPECT_EQ(Run(13), 10);
    EXPECT_FALSE(completed);
    EXPECT_GT(Compare().uncopied, 0);
}

// A show widget that only notes what it was asked to repaint.
class RecordingView : public QWidget {
public:
    QRegion painted;
    int64_t paintedArea = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        painted += event->region();
        for (const QRect& r : event->region()) paintedArea += int64_t(r.width()) * r.height();
    }
};

TEST_F(Transitions, EachStepIsOnTheScreenBeforeItsDelayAndOnlyWhatChangedIsRepainted) {
    RecordingView view;
    view.setAttribute(Qt::WA_OpaquePaintEvent);
    view.setFixedSize(640, 480);
    view.show();
    ProcessPendingEvents();  // the window's first full paint
    for (const int16_t effect : {3, 9, 11, 17, 99}) {
        SCOPED_TRACE(testing::Message() << "effect " << effect);
        Prepare(640, 480);
        Display.View = &view;
        QImage before = Display.Pixels.copy();
        view.painted = QRegion();
        view.paintedArea = 0;
        int64_t changedTotal = 0, paintedTotal = 0;
        OnStep = [&](int64_t) {
            int64_t changed = 0;
            bool allShown = true;
            for (int y = 0; y < 480; ++y) {
                const auto* now = reinterpret_cast<const uint32_t*>(Display.Pixels.constScanLine(y));
                const auto* was = reinterpret_cast<const uint32_t*>(before.constScanLine(y));
                for (int x = 0; x < 640; ++x) {
                    if (now[x] == was[x]) continue;
                    ++changed;
                    if (!view.painted.contains(QPoint(x, y))) allShown = false;
                }
            }
            EXPECT_TRUE(allShown);
            changedTotal += changed;
            paintedTotal += view.paintedArea;
            before = Display.Pixels.copy();
            view.painted = QRegion();
            view.paintedArea = 0;
        };
        Run(effect);
        OnStep = nullptr;
        Display.View = nullptr;
        // Far apart pieces are repainted one by one, so the repainted area stays near what
        // changed instead of spanning the screen at every step.
        EXPECT_LE(paintedTotal, 3 * changedTotal);
    }
}

}  // namespace
