// SPDX-License-Identifier: MIT
// Putting surfaces on the screen: region copies, the pace of hand-overs to the View, the
// paint of a region of pieces, and the strided paths of StretchBlt, each against the plain
// per-pixel meaning.
// Qt's X11 interface names a type Display; ours is the visible picture. The type is only
// named in a declaration there, so it can go by another name in this file.
#define Display X11Display
#include <QGuiApplication>
#undef Display

#include "platform/embed_window.h"
#include "platform/events.h"
#include "platform/presentation.h"
#include "platform/shared_put_x11.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "platform/surface_probes.h"

#include "common/xvfb.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QProcess>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace {

// Paints `picture` through PaintPicture.
struct PictureView : QWidget {
    QImage picture;
    explicit PictureView(QWidget* parent = nullptr) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void paintEvent(QPaintEvent* e) override { PaintPicture(*this, picture, e->region()); }
};

// Paints a surface itself, as the show window paints Display.
struct SurfaceView : QWidget {
    const Surface* surface;
    SurfaceView(const Surface* s, QWidget* parent) : QWidget(parent), surface(s) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void paintEvent(QPaintEvent* e) override { PaintPicture(*this, surface->Pixels, e->region()); }
};

TEST(CopyRegion, CopiesEveryPieceLikeBitBltAndMarksOnlyThePieces) {
    struct Case {
        const char* name;
        QRegion area;
        int srcW, srcH;
        bool monoSource;
    };
    // Slats of one width in a band (1 to 4 pixels take a loop of their own), of another
    // width, and of mixed widths.
    auto slatsOf = [](int width, int mixedEvery = 0) {
        QRegion r;
        for (int x = 1, i = 0; x < 60; x += 10, ++i) r += QRect(x, 0, mixedEvery && i % mixedEvery == 0 ? 1 : width, 40);
        return r;
    };
    const QRegion slats = slatsOf(2);
    QRegion steps;
    for (int i = 0; i < 5; ++i) steps += QRect(i * 12, i * 8, 8, 8);
    const Case cases[] = {
        {"slats over the whole height", slats, 64, 40, false},
        {"slats of 1 pixel", slatsOf(1), 64, 40, false},
        {"slats of 3 pixels", slatsOf(3), 64, 40, false},
        {"slats of 4 pixels", slatsOf(4), 64, 40, false},
        {"slats of 5 pixels", slatsOf(5), 64, 40, false},
        {"slats of 2 and 1 pixels", slatsOf(2, 3), 64, 40, false},
        {"slats the source cuts short", slatsOf(4), 53, 30, false},
        {"blocks on a diagonal, one band each", steps, 64, 40, false},
        {"pieces outside target and a smaller source", QRegion(-5, -5, 20, 20) + QRect(50, 30, 30, 30), 56, 36, false},
        {"a monochrome source", slats, 64, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface src = Numbered(c.srcW, c.srcH, 7);
        if (c.monoSource) {
            Surface mono;
            CreateMonochrome(mono, c.srcW, c.srcH);
            for (int y = 0; y < c.srcH; ++y)
                for (int x = 0; x < c.srcW; ++x) SetPixel(mono, x, y, (x + y) % 3 ? RGB(255, 255, 255) : RGB(0, 0, 0));
            src = mono;
        }
        Surface expected = Numbered(64, 40, 1), got = Numbered(64, 40, 1);
        for (const QRect& r : c.area) BitBlt(expected, r.x(), r.y(), r.width(), r.height(), src, r.x(), r.y(), SRCCOPY);
        PaintProbe probe;
        got.View = &probe;
        CopyRegion(got, src, c.area);
        EXPECT_TRUE(SamePixels(got, expected));
        EXPECT_EQ(got.Changed, c.area & QRect(0, 0, 64, 40) & QRect(0, 0, c.srcW, c.srcH));
        got.View = nullptr;
    }
}

// The one-pass sprite frame against the scratch box it replaces: the copy of the picture
// into the box, mask and sprite (and a cockpit frame's pair), then the part of the box on
// the picture onto the target.
TEST(DrawSpriteFrame, DrawsWhatTheScratchBoxWouldAndRefusesWhatItCannot) {
    const int kW = 64, kH = 40, kBoxW = 20, kBoxH = 12;
    // Mask and sprite with every bit pattern about: the mask white only off the hull.
    Surface bwMask = Numbered(kBoxW, kBoxH, 0), sprite = Numbered(kBoxW, kBoxH, 200);
    for (int y = 0; y < kBoxH; ++y)
        for (int x = 0; x < kBoxW; ++x) {
            const bool hull = x > 2 && x < 17 && y > 1 && y < 8;
            SetPixel(bwMask, x, y, hull ? RGB(0, 0, 0) : RGB(255, 255, 255));
            if (!hull) SetPixel(sprite, x, y, RGB(255, 255, 255));
        }
    // A mask with other colours than black and white takes another loop.
    Surface greyMask = bwMask;
    SetPixel(greyMask, 5, 5, RGB(128, 64, 255));
    SetPixel(greyMask, 0, 0, RGB(1, 0, 0));
    Surface frameMask = Numbered(kW, kH, 0x0F), frameSprite = Numbered(kW, kH, 0xF3);
    struct Case {
        const char* name;
        int x, y;
        int pictureW, pictureH;  // smaller than the target: a framed window grown since
        bool overlay;
        bool grey = false;
    };
    const Case cases[] = {
        {"inside", 10, 8, kW, kH, false},
        {"through a cockpit frame", 10, 8, kW, kH, true},
        {"over the top-left corner", -7, -5, kW, kH, true},
        {"over the bottom-right corner", 55, 33, kW, kH, false},
        {"past the picture's edge on a larger target", 40, 20, 50, 30, false},
        {"wholly off the picture", 52, 0, 50, 30, false},
        {"a mask not only black and white", 10, 8, kW, kH, false, true},
        {"a mask not only black and white, on the edge", -3, 30, kW, kH, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Surface& mask = c.grey ? greyMask : bwMask;
        const Surface picture = Numbered(c.pictureW, c.pictureH, 5);
        Surface scratch = Numbered(kBoxW, kBoxH, 99);
        Surface expected = Numbered(kW, kH, 1), got = Numbered(kW, kH, 1);
        BitBlt(scratch, 0, 0, kBoxW, kBoxH, picture, c.x, c.y, SRCCOPY);
        BitBlt(scratch, 0, 0, kBoxW, kBoxH, mask, 0, 0, SRCPAINT);
        BitBlt(scratch, 0, 0, kBoxW, kBoxH, sprite, 0, 0, SRCAND);
        if (c.overlay) {
            BitBlt(scratch, 0, 0, kBoxW, kBoxH, frameMask, c.x, c.y, SRCPAINT);
            BitBlt(scratch, 0, 0, kBoxW, kBoxH, frameSprite, c.x, c.y, SRCAND);
        }
        const QRect box = QRect(c.x, c.y, kBoxW, kBoxH) & picture.Pixels.rect();
        if (!box.isEmpty())
            BitBlt(expected, box.x(), box.y(), box.width(), box.height(), scratch, box.x() - c.x, box.y() - c.y, SRCCOPY);
        ASSERT_TRUE(DrawSpriteFrame(got, c.x, c.y, kBoxW, kBoxH, picture, mask, sprite,
                                    c.overlay ? &frameMask : nullptr, c.overlay ? &frameSprite : nullptr));
        EXPECT_TRUE(SamePixels(got, expected));
    }

    // What the one pass cannot take leaves the target alone for the scratch path.
    Surface mono, small = Numbered(kBoxW - 1, kBoxH, 3), target = Numbered(kW, kH, 1);
    CreateMonochrome(mono, kBoxW, kBoxH);
    const Surface before = target, picture = Numbered(kW, kH, 5), smallFrame = Numbered(kW - 1, kH, 0);
    EXPECT_FALSE(DrawSpriteFrame(target, 0, 0, kBoxW, kBoxH, picture, mono, sprite));
    EXPECT_FALSE(DrawSpriteFrame(target, 0, 0, kBoxW, kBoxH, picture, bwMask, small));
    EXPECT_FALSE(DrawSpriteFrame(target, 0, 0, kBoxW, kBoxH, picture, bwMask, sprite, &smallFrame, &frameSprite));
    EXPECT_FALSE(DrawSpriteFrame(target, 0, 0, kBoxW, kBoxH, target, bwMask, sprite));
    EXPECT_TRUE(SamePixels(target, before));
}

struct Pace : ::testing::Test {
    void SetUp() override { BeginCycle(); }
    void TearDown() override {
        PresentIntervalMs = 0;
        ClockSimulated = false;
    }
};

TEST_F(Pace, MarkedAreasReachTheViewAtTheStartOfARefreshAndTheLastOnesFollow) {
    PaintProbe probe;
    Surface s;
    PresentOnProbe(probe, 200, 100, s, 200, 100);
    Surface box = Numbered(10, 10, 3);
    PresentIntervalMs = 60;
    ClockSimulated = true;
    SimulatedNowMs = 600 + 0.5;  // just after a refresh began

    BitBlt(s, 0, 0, 10, 10, box, 0, 0, SRCCOPY);  // the first goes at once
    ProcessPendingEvents();
    EXPECT_EQ(probe.paints, 1);
    SimulatedNowMs += 1;
    BitBlt(s, 20, 0, 10, 10, box, 0, 0, SRCCOPY);  // these wait for the next refresh
    SimulatedNowMs += 20;
    BitBlt(s, 40, 0, 10, 10, box, 0, 0, SRCCOPY);
    ProcessPendingEvents();
    EXPECT_EQ(probe.paints, 1);
    // The timer takes them at the next refresh's start, in one paint.
    ClockSimulated = false;
    const double limit = MonotonicMs() + 2000;
    while (!probe.painted.contains(QRect(40, 0, 10, 10)) && MonotonicMs() < limit) WaitFor(5);
    EXPECT_TRUE(probe.painted.contains(QRect(20, 0, 10, 10)));
    EXPECT_TRUE(probe.painted.contains(QRect(40, 0, 10, 10)));
    EXPECT_EQ(probe.paints, 2);

    // PresentNow at the start of a refresh repaints at once, before it returns; later in the
    // refresh, or a second time in it, it leaves the marks to the start of the next one.
    ClockSimulated = true;
    SimulatedNowMs = 1200 + 0.2;
    BitBlt(s, 60, 0, 10, 10, box, 0, 0, SRCCOPY);
    PresentNow(s);
    EXPECT_EQ(probe.paints, 3);
    EXPECT_TRUE(probe.painted.contains(QRect(60, 0, 10, 10)));
    SimulatedNowMs += 1;
    BitBlt(s, 80, 0, 10, 10, box, 0, 0, SRCCOPY);
    PresentNow(s);
    EXPECT_EQ(probe.paints, 3);
    SimulatedNowMs = 1260 + 30;
    BitBlt(s, 100, 0, 10, 10, box, 0, 0, SRCCOPY);
    PresentNow(s);
    EXPECT_EQ(probe.paints, 3);
    ClockSimulated = false;
    while (!probe.painted.contains(QRect(100, 0, 10, 10)) && MonotonicMs() < limit + 2000) WaitFor(5);
    EXPECT_TRUE(probe.painted.contains(QRect(80, 0, 10, 10)));
    EXPECT_TRUE(probe.painted.contains(QRect(100, 0, 10, 10)));
    s.View = nullptr;
}

TEST_F(Pace, EachRefreshHandsOverExactlyOneFrameAndSkipsNone) {
    // A second of frames, each drawn a little after its refresh begins (as a wake-up comes),
    // by up to 1.5 ms, varying from frame to frame, and a second drawing later in some refreshes
    // that must wait for the next one. Frames put up at once (PresentNow) and frames left to
    // their marks alike.
    for (const bool presentNow : {true, false}) {
        for (const double hz : {60.0, 120.0, 144.0}) {
            SCOPED_TRACE(std::to_string(int(hz)) + " Hz" + (presentNow ? ", put up at once" : ", by their marks"));
            PaintProbe probe;
            Surface s;
            PresentOnProbe(probe, 200, 100, s, 200, 100);
            const Surface box = Numbered(10, 10, 3);
            PresentIntervalMs = 1000.0 / hz;
            ClockSimulated = true;
            const double start = 7 * PresentIntervalMs * 1000;  // the start of a refresh
            int handedOver = 0, missed = 0, doubled = 0;
            for (int k = 0; k < int(hz); ++k) {
                const double lateness = ((k * 7919) % 97) / 97.0 * 1.5;
                SimulatedNowMs = start + k * PresentIntervalMs + lateness;
                const int before = probe.paints;
                BitBlt(s, (k * 13) % 190, 0, 10, 10, box, 0, 0, SRCCOPY);
                if (presentNow) PresentNow(s);
                ProcessPendingEvents();
                if (k % 3 == 0) {
                    SimulatedNowMs = start + (k + 0.7) * PresentIntervalMs;
                    BitBlt(s, (k * 13) % 190, 50, 10, 10, box, 0, 0, SRCCOPY);
                    if (presentNow) PresentNow(s);
                    ProcessPendingEvents();
                }
                const int n = probe.paints - before;
                handedOver += n;
                if (n == 0) ++missed;
                if (n > 1) ++doubled;
                // What waited from the refresh before went up with this frame.
                if (k > 0 && (k - 1) % 3 == 0) {
                    EXPECT_TRUE(probe.painted.contains(QRect(((k - 1) * 13) % 190, 50, 10, 10))) << k;
                }
            }
            ClockSimulated = false;
            EXPECT_EQ(handedOver, int(hz));
            EXPECT_EQ(missed, 0);
            EXPECT_EQ(doubled, 0);
            s.View = nullptr;
        }
    }
}

TEST_F(Pace, PiecesFarApartArePresentedInOneRepaintOfJustThePieces) {
    PaintProbe probe;
    Surface s, src = Numbered(400, 100, 5);
    PresentOnProbe(probe, 400, 100, s, 400, 100);
    QRegion slats;
    for (int x = 0; x < 400; x += 40) slats += QRect(x, 0, 2, 100);
    CopyRegion(s, src, slats);
    PresentNow(s);
    EXPECT_EQ(probe.paints, 1);
    EXPECT_EQ(probe.painted, slats);
    s.View = nullptr;
}

TEST_F(Pace, PresentCopyLeavesTheSurfaceAsCopyRegionDoesAndTheScreenShowingIt) {
    // A view painted through PaintPicture with an opaque panel over part of it (the paint
    // never reaches under the panel), and one whose paint does not go through PaintPicture.
    QRegion slats;
    for (int x = 3; x < 160; x += 20) slats += QRect(x, 0, 3, 80);
    const QRegion area = slats + QRect(150, 60, 30, 40);  // partly off the surface
    Surface src = Numbered(160, 100, 5);
    Surface expected = Numbered(160, 100, 1);
    CopyRegion(expected, src, area);
    for (const bool throughPaintPicture : {true, false}) {
        SCOPED_TRACE(throughPaintPicture ? "PaintPicture" : "a paint of its own");
        Surface got = Numbered(160, 100, 1);
        QWidget window;
        window.resize(160, 100);
        auto* view = new SurfaceView(&got, &window);
        auto* probe = new PaintProbe;
        probe->setParent(&window);
        QWidget* shown = throughPaintPicture ? static_cast<QWidget*>(view) : probe;
        (throughPaintPicture ? static_cast<QWidget*>(probe) : view)->hide();
        shown->setGeometry(0, 0, 160, 100);
        auto* panel = new QWidget(shown);
        panel->setAutoFillBackground(true);
        panel->setGeometry(0, 10, 40, 20);
        window.show();
        ProcessPendingEvents();
        got.View = shown;
        probe->paints = 0;
        probe->painted = QRegion();
        PresentCopy(got, src, area);
        EXPECT_TRUE(SamePixels(got, expected));
        if (throughPaintPicture) {
            auto* store = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
            ASSERT_NE(store, nullptr);
            bool same = true;
            for (const QRect& r : (area & QRect(0, 0, 160, 100)) - QRegion(panel->geometry()))
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        if ((store->pixel(x, y) & 0xFFFFFF) != (src.Pixels.pixel(x, y) & 0xFFFFFF)) same = false;
            EXPECT_TRUE(same);
        } else {
            EXPECT_TRUE(((area & QRect(0, 0, 160, 100)) - QRegion(panel->geometry()) - probe->painted).isEmpty());
        }
        got.View = nullptr;
    }
}

// A window of its own that paints a surface as the show window paints Display, and counts
// its paints.
struct SurfaceWindow : QWidget {
    const Surface* surface;
    int paints = 0;
    explicit SurfaceWindow(const Surface* s) : surface(s) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        PaintPicture(*this, surface->Pixels, e->region());
    }
};

// Whether `shown` holds `expected` outside `except`.
bool Shows(const QImage* shown, const Surface& expected, const QRegion& except = QRegion()) {
    if (!shown || shown->width() < Width(expected) || shown->height() < Height(expected)) return false;
    for (int y = 0; y < Height(expected); ++y)
        for (int x = 0; x < Width(expected); ++x)
            if (!except.contains(QPoint(x, y)) &&
                (shown->pixel(x, y) & 0xFFFFFF) != (expected.Pixels.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}
// What the window system shows of the window (the display server's pixels on X11).
bool ScreenShows(QWidget& window, const Surface& expected, const QRegion& except = QRegion()) {
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return Shows(&shown, expected, except);
}

// Whether the window system comes to show `expected` outside `except` within two seconds:
// a repaint that was marked goes up at the next hand-over, which on a busy machine (or
// under the sanitizers) can come later than the interval says.
bool ScreenComesToShow(QWidget& window, const Surface& expected, const QRegion& except = QRegion()) {
    const double limit = MonotonicMs() + 2000;
    while (!ScreenShows(window, expected, except)) {
        if (MonotonicMs() > limit) return false;
        WaitFor(5);
    }
    return true;
}

// Runs the one test `name` (Suite.Test) of this program again on an X server of its own,
// with Qt on X11, the server without its shared memory when `sharedMemory` is false; false,
// with a skip, when there is no Xvfb.
void RunOnX11(const QString& name, bool sharedMemory = true) {
    SCOPED_TRACE(sharedMemory ? "with shared memory" : "without shared memory");
    QProcess server;
    QString display;
    QStringList screens{"-screen", "0", "1024x768x24"};
    if (!sharedMemory) screens << QStringLiteral("-extension") << QStringLiteral("MIT-SHM");
    if (!StartVirtualScreen(server, display, screens)) GTEST_SKIP() << "Xvfb is not installed";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    ASSERT_TRUE(child.waitForFinished(60000));
    const std::string out = QString::fromLocal8Bit(child.readAll()).toStdString();
    StopVirtualScreen(server);
    EXPECT_EQ(child.exitCode(), 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

// Off X11: runs the current test again on two X servers of its own, one with shared memory
// and one without, and returns true. On X11 (in those runs) false: the test goes on here.
bool RanOnEachX11Server() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') +
                         QString::fromLatin1(test->name());
    RunOnX11(name, true);
    RunOnX11(name, false);
    return true;
}

// Shows the window of `s` (the size of its picture) on the X server and makes it the show
// window; false when its repaints cannot go straight to the server.
bool ShowAsTheShowWindow(SurfaceWindow& window, Surface& s) {
    window.resize(s.Pixels.size());
    window.show();
    const double limit = MonotonicMs() + 10000;
    while (!window.windowHandle()->isExposed() && MonotonicMs() < limit) WaitFor(10);
    ProcessPendingEvents();
    if (!CopiedPutReady(window.winId())) return false;
    s.View = &window;
    AllowDirectRepaints(s);
    return true;
}
// The same, false also when the server cannot take pictures from shared memory.
bool ShowWithSharedPuts(SurfaceWindow& window, Surface& s) {
    return ShowAsTheShowWindow(window, s) && SharedPutReady(window.winId());
}

// The backing store's picture of `window`, as Qt's paints left it.
QImage BackingStoreOf(QWidget& window) {
    auto* store = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    return store ? store->copy() : QImage();
}

TEST_F(Pace, TheShowWindowsRepaintsGoStraightToTheScreenAndUnderAPanelItsPaintTakesOver) {
    if (RanOnEachX11Server()) return;
    // A transition's step (its copy rides on the repaint), a drawing put up at once, and a
    // drawing whose mark waits for the interval: all reach the X server's window with no
    // paint event, from the surface's own pixels (from memory the server shares, or carried
    // in the requests where it shares none); the backing store keeps what Qt painted.
    Surface s = Numbered(160, 100, 1);  // made before the window, so it outlives its View
    Surface next = Numbered(160, 100, 5);
    const Surface box = Numbered(10, 10, 3);
    SurfaceWindow window(&s);
    ASSERT_TRUE(ShowAsTheShowWindow(window, s));
    const QImage storeBefore = BackingStoreOf(window);
    ASSERT_FALSE(storeBefore.isNull());
    window.paints = 0;
    QRegion slats;
    for (int x = 3; x < 160; x += 20) slats += QRect(x, 0, 3, 100);
    Surface expected = Numbered(160, 100, 1);
    CopyRegion(expected, next, slats);
    BitBlt(expected, 40, 30, 10, 10, box, 0, 0, SRCCOPY);
    BitBlt(expected, 100, 60, 10, 10, box, 0, 0, SRCCOPY);

    PresentCopy(s, next, slats);
    BitBlt(s, 40, 30, 10, 10, box, 0, 0, SRCCOPY);
    PresentNow(s);
    PresentIntervalMs = 30;
    BitBlt(s, 100, 60, 10, 10, box, 0, 0, SRCCOPY);
    EXPECT_TRUE(ScreenComesToShow(window, expected));
    ProcessPendingEvents();
    EXPECT_TRUE(SamePixels(s, expected));
    EXPECT_EQ(window.paints, 0);
    EXPECT_TRUE(s.Changed.isEmpty());  // nothing is left for a later repaint

    // Steps faster than the screen (a dissolve): the marks of steps that came too soon go up
    // with a later repaint, none are left behind.
    for (int i = 0; i < 40; ++i) {
        BitBlt(s, (i * 37) % 150, (i * 23) % 90, 10, 10, box, 0, 0, SRCCOPY);
        BitBlt(expected, (i * 37) % 150, (i * 23) % 90, 10, 10, box, 0, 0, SRCCOPY);
        PresentNow(s);
        WaitFor(7);
    }
    WaitFor(3 * PresentIntervalMs);
    // A flight's frame, drawn with its marks held and put up as its box.
    PresentIntervalMs = 0;
    MarksHeld = true;
    BitBlt(s, 70, 20, 10, 10, box, 0, 0, SRCCOPY);
    MarksHeld = false;
    BitBlt(expected, 70, 20, 10, 10, box, 0, 0, SRCCOPY);
    PresentFrame(s, QRect(70, 20, 10, 10));
    EXPECT_TRUE(ScreenComesToShow(window, expected));
    EXPECT_EQ(window.paints, 0);
    EXPECT_TRUE(s.Changed.isEmpty());
    EXPECT_TRUE(BackingStoreOf(window) == storeBefore);

    // A panel over the picture is Qt's to paint: where a repaint reaches under it, the
    // window's own paint takes over and leaves the panel whole.
    PresentIntervalMs = 0;
    auto* panel = new QWidget(&window);
    panel->setAutoFillBackground(true);
    panel->setGeometry(0, 10, 40, 20);
    panel->show();
    ProcessPendingEvents();
    window.paints = 0;
    BitBlt(s, 100, 60, 10, 10, next, 100, 60, SRCCOPY);
    BitBlt(expected, 100, 60, 10, 10, next, 100, 60, SRCCOPY);
    PresentNow(s);
    EXPECT_EQ(window.paints, 0);
    EXPECT_TRUE(ScreenComesToShow(window, expected, panel->geometry()));
    BitBlt(s, 0, 0, 160, 100, next, 0, 0, SRCCOPY);
    PresentNow(s);
    ProcessPendingEvents();
    EXPECT_GT(window.paints, 0);
    EXPECT_TRUE(ScreenShows(window, next, panel->geometry()));
    EXPECT_FALSE(ScreenShows(window, next));  // the panel stays on top
    s.View = nullptr;
}

TEST_F(Pace, OnX11TheShowWindowsPictureGoesUpFromSharedMemoryOncePerStep) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return RunOnX11(QStringLiteral("Pace.OnX11TheShowWindowsPictureGoesUpFromSharedMemoryOncePerStep"));
    Surface s = Numbered(160, 100, 1);
    Surface next = Numbered(160, 100, 5);
    SurfaceWindow window(&s);
    ASSERT_TRUE(ShowWithSharedPuts(window, s));
    const QImage storeBefore = BackingStoreOf(window);
    ASSERT_FALSE(storeBefore.isNull());
    window.paints = 0;

    // A step of blinds: the picture moves into shared memory and is the only copy written;
    // each slat is put once (a second put of the same pieces would follow the step, when its
    // marks are handed over), and neither the paint event nor the backing store has a part.
    QRegion slats;
    for (int x = 3; x < 160; x += 20) slats += QRect(x, 0, 3, 100);
    Surface expected = Numbered(160, 100, 1);
    CopyRegion(expected, next, slats);
    const int64_t puts = SharedPuts;
    PresentCopy(s, next, slats);
    WaitFor(50);
    ProcessPendingEvents();
    EXPECT_TRUE(InSharedMemory(s.Pixels));
    EXPECT_TRUE(SamePixels(s, expected));
    EXPECT_EQ(SharedPuts - puts, slats.rectCount());
    EXPECT_TRUE(ScreenShows(window, expected));
    EXPECT_EQ(window.paints, 0);
    EXPECT_TRUE(BackingStoreOf(window) == storeBefore);

    // A picture that left shared memory (a copy of it kept, the picture then written to)
    // goes back at its next repaint, with what was written.
    const Surface kept = s;
    BitBlt(s, 40, 30, 10, 10, next, 40, 30, SRCCOPY);
    BitBlt(expected, 40, 30, 10, 10, next, 40, 30, SRCCOPY);
    EXPECT_FALSE(InSharedMemory(s.Pixels));
    PresentNow(s);
    EXPECT_TRUE(InSharedMemory(s.Pixels));
    EXPECT_TRUE(SamePixels(s, expected));
    EXPECT_TRUE(ScreenShows(window, expected));
    EXPECT_EQ(window.paints, 0);
    s.View = nullptr;
}

TEST_F(Pace, OnX11AFlightsFrameIsOnePutOfItsBoxAndLeavesNothingMarked) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return RunOnX11(QStringLiteral("Pace.OnX11AFlightsFrameIsOnePutOfItsBoxAndLeavesNothingMarked"));
    Surface s = Numbered(160, 100, 1);
    const Surface sprite = Numbered(30, 20, 7);
    SurfaceWindow window(&s);
    ASSERT_TRUE(ShowWithSharedPuts(window, s));
    window.paints = 0;
    Surface expected = s;
    PresentIntervalMs = 0;
    // Drawn with its marks held, then put up as its box: one put, no paint, nothing left to
    // hand over later; the screen shows it.
    for (int i = 0; i < 5; ++i) {
        const int64_t puts = SharedPuts;
        MarksHeld = true;
        BitBlt(s, 10 + 20 * i, 30, 30, 20, sprite, 0, 0, SRCCOPY);
        MarksHeld = false;
        BitBlt(expected, 10 + 20 * i, 30, 30, 20, sprite, 0, 0, SRCCOPY);
        PresentFrame(s, QRect(10 + 20 * i, 30, 30, 20));
        EXPECT_EQ(SharedPuts - puts, 1);
        EXPECT_TRUE(s.Changed.isEmpty());
    }
    EXPECT_TRUE(ScreenComesToShow(window, expected));
    EXPECT_EQ(window.paints, 0);
    // Something else marked in between goes up with the frame, through the general way.
    BitBlt(s, 0, 0, 10, 10, sprite, 0, 0, SRCCOPY);
    BitBlt(expected, 0, 0, 10, 10, sprite, 0, 0, SRCCOPY);
    PresentFrame(s, QRect(100, 30, 30, 20));
    EXPECT_TRUE(s.Changed.isEmpty());
    EXPECT_TRUE(ScreenComesToShow(window, expected));
    s.View = nullptr;
}

TEST_F(Pace, OnX11AStepGoesUpFromTheNextPictureSoTheCopyOfTheStepAfterItCannotReachTheScreen) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return RunOnX11(QStringLiteral(
            "Pace.OnX11AStepGoesUpFromTheNextPictureSoTheCopyOfTheStepAfterItCannotReachTheScreen"));
    Surface s = Numbered(160, 100, 1);
    Surface next = Numbered(160, 100, 5);
    SurfaceWindow window(&s);
    ASSERT_TRUE(ShowWithSharedPuts(window, s));
    auto slats = [](int offset) {
        QRegion r;
        for (int x = offset; x < 160; x += 20) r += QRect(x, 0, 2, 100);
        return r;
    };
    Surface expected = Numbered(160, 100, 1);
    CopyRegion(expected, next, slats(0) + slats(2));
    window.paints = 0;
    PresentCopy(s, next, slats(0));
    SettleCopies();

    // The server handles the second step's puts only after the copy of a later step has
    // written beside them (held back here by a grab of the server from another client): the
    // screen still shows the step, read from the next picture, which nothing writes.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    xcb_grab_server(other);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    PresentCopy(s, next, slats(2));
    for (const QRect& r : slats(2))
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) reinterpret_cast<uint32_t*>(s.Pixels.scanLine(y))[x] = 0xFFFF00FFu;
    xcb_ungrab_server(other);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    xcb_disconnect(other);
    SettleCopies();
    EXPECT_TRUE(InSharedMemory(next.Pixels));
    EXPECT_TRUE(ScreenShows(window, expected));
    EXPECT_EQ(window.paints, 0);
    s.View = nullptr;
}

TEST_F(Pace, OnX11ManyTallPiecesGoUpAsOnePutClippedToThemAndTheScreenElsewhereStaysAsItWas) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return RunOnX11(QStringLiteral(
            "Pace.OnX11ManyTallPiecesGoUpAsOnePutClippedToThemAndTheScreenElsewhereStaysAsItWas"));
    // Steps of regions of many pieces over many rows, one after another: each goes up as one
    // put of its bounding rectangle from the next picture, and the screen shows exactly the
    // surface, the step's pieces from the next picture and everything between them (where
    // the next picture differs at every pixel) as it was.
    const int kW = 320, kH = 300;
    Surface s = Numbered(kW, kH, 1);
    Surface next = Numbered(kW, kH, 5);
    SurfaceWindow window(&s);
    ASSERT_TRUE(ShowWithSharedPuts(window, s));
    window.paints = 0;
    PresentIntervalMs = 0;
    auto columns = [](int left, int step, int width, int top, int bottom) {
        QRegion r;
        for (int x = left; x + width <= kW; x += step) r += QRect(x, top, width, bottom - top);
        return r;
    };
    QRegion blocks;  // scattered as a dissolve's, some side by side, some over each other
    for (int i = 0; i < 30; ++i) blocks += QRect((i * 97) % (kW - 12), (i * 61) % (kH - 12), 12, 12);
    struct Case {
        const char* name;
        QRegion area;
    };
    const Case cases[] = {
        {"slats of 2 pixels over the whole height", columns(3, 8, 2, 0, kH)},
        {"other slats, not from the top, over bands of other slats and blocks",
         columns(6, 8, 1, 37, 262) + columns(1, 16, 4, 262, 281) + QRect(100, 290, 50, 7)},
        {"scattered blocks", blocks},
        {"slats of 1 pixel between the first ones", columns(5, 8, 1, 0, kH)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.area.rectCount(), 8);
        Surface expected = s;
        CopyRegion(expected, next, c.area);
        const int64_t puts = SharedPuts;
        PresentCopy(s, next, c.area);
        SettleCopies();
        EXPECT_TRUE(SamePixels(s, expected));
        EXPECT_TRUE(ScreenShows(window, expected));
        ProcessPendingEvents();
        EXPECT_EQ(SharedPuts - puts, 1);
    }
    EXPECT_EQ(window.paints, 0);
    s.View = nullptr;
}

TEST_F(Pace, OnX11AnExposedShowWindowShowsItsSurfaceNotWhatItsBackingStoreLastHeld) {
    if (RanOnEachX11Server()) return;
    Surface s = Numbered(160, 100, 1);
    const Surface next = Numbered(160, 100, 5);
    SurfaceWindow window(&s);
    ASSERT_TRUE(ShowAsTheShowWindow(window, s));
    PresentIntervalMs = 0;
    // The next picture goes up directly: the screen shows it, the backing store does not.
    BitBlt(s, 0, 0, 160, 100, next, 0, 0, SRCCOPY);
    PresentNow(s);
    double limit = MonotonicMs() + 5000;
    while (!ScreenShows(window, next) && MonotonicMs() < limit) WaitFor(5);
    ASSERT_TRUE(ScreenShows(window, next));

    // Another client draws over the window and has the server expose all of it, as a
    // window that closes over the show does: the show window must come back with its
    // surface.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const auto target = xcb_window_t(window.winId());
    const uint32_t gc = xcb_generate_id(other), green = 0x00FF00;
    xcb_create_gc(other, gc, target, XCB_GC_FOREGROUND, &green);
    const xcb_rectangle_t all{0, 0, 160, 100};
    xcb_poly_fill_rectangle(other, target, gc, 1, &all);
    xcb_clear_area(other, 1, target, 0, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    xcb_disconnect(other);
    limit = MonotonicMs() + 5000;
    while (window.paints == 0 && MonotonicMs() < limit) WaitFor(5);
    WaitFor(50);
    ProcessPendingEvents();
    EXPECT_TRUE(ScreenShows(window, next));
    s.View = nullptr;
}

TEST_F(Pace, OnX11AShowInAnotherProgramsWindowGoesOutOncePerRefreshFromSharedMemoryWhereTheServerHasIt) {
    if (RanOnEachX11Server()) return;
    // The daemon's window: one of ours here, which the show reaches only by its id.
    QWidget host;
    host.setAttribute(Qt::WA_OpaquePaintEvent);
    host.resize(160, 100);
    host.show();
    const double limit = MonotonicMs() + 10000;
    while (!host.windowHandle()->isExposed() && MonotonicMs() < limit) WaitFor(10);
    ProcessPendingEvents();
    Display = Numbered(160, 100, 2);
    PresentIntervalMs = 0;
    ASSERT_TRUE(CreateEmbeddedShowWindow(uint32_t(host.winId()), ShowWindowEvents{}));
    // A flight there draws one frame a refresh, as in a window of the show's own.
    EXPECT_DOUBLE_EQ(PresentIntervalMs, RefreshIntervalMs(QGuiApplication::primaryScreen()));
    // The whole picture, then a box of it narrower than its rows.
    const Surface box = Numbered(10, 10, 3);
    BitBlt(Display, 40, 30, 10, 10, box, 0, 0, SRCCOPY);
    MarkChanged(Display, Display.Pixels.rect());
    PresentNow(Display);
    Surface expected = Display;
    while (!ScreenShows(host, expected) && MonotonicMs() < limit) WaitFor(10);
    EXPECT_TRUE(ScreenShows(host, expected));
    BitBlt(Display, 100, 60, 10, 10, box, 0, 0, SRCCOPY);
    PresentNow(Display);
    expected = Display;
    while (!ScreenShows(host, expected) && MonotonicMs() < limit) WaitFor(10);
    EXPECT_TRUE(ScreenShows(host, expected));
    EXPECT_EQ(InSharedMemory(Display.Pixels), SharedPutReady(host.winId()));
    EndEmbeddedShowWindow();
}

TEST(PaintPicture, PutsThePictureWhereThePaintGoes) {
    // The window's own paint (into its backing store) and a grab of it (into a pixmap), for
    // a view that fills its window and one placed inside another.
    for (const QPoint at : {QPoint(0, 0), QPoint(30, 20)}) {
        SCOPED_TRACE(testing::Message() << "view at " << at.x() << "," << at.y());
        QWidget window;
        window.resize(160, 120);
        auto* view = new PictureView(&window);
        view->setGeometry(QRect(at, QSize(100, 80)));
        const Surface picture = Numbered(100, 80, 9);
        view->picture = picture.Pixels;
        window.show();
        ProcessPendingEvents();
        view->repaint();
        auto* store = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
        ASSERT_NE(store, nullptr);
        const QImage grabbed = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        bool stored = true, grabbedSame = grabbed.size() == QSize(100, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                const QRgb want = picture.Pixels.pixel(x, y) & 0xFFFFFF;
                if ((store->pixel(x + at.x(), y + at.y()) & 0xFFFFFF) != want) stored = false;
                if (grabbedSame && (grabbed.pixel(x, y) & 0xFFFFFF) != want) grabbedSame = false;
            }
        EXPECT_TRUE(stored);
        EXPECT_TRUE(grabbedSame);
    }
}

// The nearest-neighbour rule, pixel by pixel: target offset i of a stretch from n to m
// pixels shows source offset (2i + 1) n / 2m. Stretches src's (sx, sy, sw, sh) onto
// (x, y, w, h) of a numbered tw x th target with `op` and expects every target pixel to
// follow the rule.
struct StretchCase {
    int x, y, w, h, sx, sy, sw, sh;
};
void ExpectTheRulesPixels(const StretchCase& c, const Surface& src, int tw, int th, RasterOp op) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " from " << c.sw << "x" << c.sh << " on " << tw
                                    << "x" << th << " rop " << std::hex << op);
    Surface got = Numbered(tw, th, 8), expected = Numbered(tw, th, 8);
    StretchBlt(got, c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh, op);
    const int sw = c.sw < 0 ? -c.sw : c.sw, sx = c.sw < 0 ? c.sx + c.sw + 1 : c.sx;
    for (int j = 0; j < c.h; ++j)
        for (int i = 0; i < c.w; ++i) {
            int u = int((2 * int64_t(i) + 1) * sw / (2 * int64_t(c.w)));
            if (c.sw < 0) u = sw - 1 - u;
            const int v = int((2 * int64_t(j) + 1) * c.sh / (2 * int64_t(c.h)));
            const int tx = c.x + i, ty = c.y + j;
            if (tx < 0 || ty < 0 || tx >= tw || ty >= th) continue;
            const Colour s = GetPixel(src, sx + u, c.sy + v), d = GetPixel(expected, tx, ty);
            Colour want = s;
            if (op == SRCAND) want = d & s;
            else if (op == SRCPAINT) want = d | s;
            else if (op == SRCINVERT) want = d ^ s;
            SetPixel(expected, tx, ty, want);
        }
    EXPECT_TRUE(SamePixels(got, expected));
}

TEST(StretchBlt, WholeFactorShrinksAndClippedShrinksPickTheRulesPixels) {
    const StretchCase cases[] = {
        {0, 0, 30, 20, 0, 0, 60, 40},     // by 2
        {0, 0, 20, 10, 0, 0, 60, 40},     // by 3 and 4
        {-7, 3, 20, 13, 2, 1, 60, 39},    // by 3, clipped on the left, from an offset
        {5, 0, 15, 20, 0, 0, 60, 40},     // by 4 across, 2 down, from an inner origin
        {0, 0, 30, 20, 59, 0, -60, 40},   // mirrored
    };
    const Surface src = Numbered(64, 48, 2);
    for (const StretchCase& c : cases) ExpectTheRulesPixels(c, src, 40, 30, SRCCOPY);
}

// Shrinks that skip source rows read the next row ahead, a piece of the target row at a
// time: rows many pieces wide, uneven factors, clipped ends and every operation keep the
// rule's pixels.
TEST(StretchBlt, ShrinksThatReadAheadKeepTheRulesPixels) {
    const StretchCase cases[] = {
        {0, 0, 150, 40, 0, 0, 300, 80},       // by 2, many pieces per row
        {0, 0, 97, 31, 3, 2, 290, 93},        // by about 3, uneven across
        {-11, -5, 170, 50, 0, 0, 299, 95},    // under 2, clipped on three sides
        {0, 0, 150, 40, 299, 0, -300, 80},    // mirrored
        {0, 0, 150, 20, 0, 0, 150, 95},       // rows only
    };
    const Surface src = Numbered(300, 96, 3);
    for (const StretchCase& c : cases)
        for (RasterOp op : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT}) ExpectTheRulesPixels(c, src, 160, 45, op);
}

}  // namespace
