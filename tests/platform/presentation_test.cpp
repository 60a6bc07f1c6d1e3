// Putting surfaces on the screen: region copies, the pace of hand-overs to the View, the
// paint of a region of pieces, and the strided paths of StretchBlt, each against the plain
// per-pixel meaning.
#include "platform/events.h"
#include "platform/surface.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A surface whose every pixel tells where it came from: RGB(x, y, tag).
Surface Numbered(int w, int h, int tag) {
    Surface s;
    CreateSurface(s, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(s, x, y, RGB(x & 255, y & 255, tag));
    return s;
}

bool SamePixels(const Surface& a, const Surface& b) {
    if (Width(a) != Width(b) || Height(a) != Height(b)) return false;
    for (int y = 0; y < Height(a); ++y)
        for (int x = 0; x < Width(a); ++x)
            if (GetPixel(a, x, y) != GetPixel(b, x, y)) return false;
    return true;
}

// Counts its paints and what they covered.
struct PaintProbe : QWidget {
    int paints = 0;
    QRegion painted;
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        painted += e->region();
    }
};

// Paints `picture` through PaintPicture.
struct PictureView : QWidget {
    QImage picture;
    explicit PictureView(QWidget* parent = nullptr) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void paintEvent(QPaintEvent* e) override { PaintPicture(*this, picture, e->region()); }
};

TEST(CopyRegion, CopiesEveryPieceLikeBitBltAndMarksOnlyThePieces) {
    struct Case {
        const char* name;
        QRegion area;
        int srcW, srcH;
        bool monoSource;
    };
    QRegion slats;
    for (int x = 1; x < 60; x += 10) slats += QRect(x, 0, 2, 40);
    QRegion steps;
    for (int i = 0; i < 5; ++i) steps += QRect(i * 12, i * 8, 8, 8);
    const Case cases[] = {
        {"slats over the whole height", slats, 64, 40, false},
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

struct Pace : ::testing::Test {
    void SetUp() override { BeginCycle(); }
    void TearDown() override { PresentIntervalMs = 0; }
};

TEST_F(Pace, MarkedAreasReachTheViewAtMostOncePerIntervalAndTheLastOnesFollow) {
    PaintProbe probe;
    probe.resize(200, 100);
    probe.show();
    ProcessPendingEvents();
    Surface s;
    CreateSurface(s, 200, 100);
    s.View = &probe;
    Surface box = Numbered(10, 10, 3);
    PresentIntervalMs = 60;
    probe.paints = 0;
    probe.painted = QRegion();

    BitBlt(s, 0, 0, 10, 10, box, 0, 0, SRCCOPY);  // the first goes at once
    ProcessPendingEvents();
    EXPECT_EQ(probe.paints, 1);
    BitBlt(s, 20, 0, 10, 10, box, 0, 0, SRCCOPY);  // these wait for the interval
    BitBlt(s, 40, 0, 10, 10, box, 0, 0, SRCCOPY);
    ProcessPendingEvents();
    EXPECT_EQ(probe.paints, 1);
    const double limit = MonotonicMs() + 2000;
    while (!probe.painted.contains(QRect(40, 0, 10, 10)) && MonotonicMs() < limit) WaitFor(5);
    EXPECT_TRUE(probe.painted.contains(QRect(20, 0, 10, 10)));
    EXPECT_TRUE(probe.painted.contains(QRect(40, 0, 10, 10)));
    EXPECT_EQ(probe.paints, 2);  // both in one paint

    // PresentNow an interval after the last paint repaints at once, before it returns (a
    // step is on the screen before its delay); sooner, it leaves the marks to the next one.
    WaitFor(PresentIntervalMs + 5);
    BitBlt(s, 60, 0, 10, 10, box, 0, 0, SRCCOPY);
    PresentNow(s);
    EXPECT_EQ(probe.paints, 3);
    EXPECT_TRUE(probe.painted.contains(QRect(60, 0, 10, 10)));
    BitBlt(s, 80, 0, 10, 10, box, 0, 0, SRCCOPY);
    PresentNow(s);
    EXPECT_EQ(probe.paints, 3);
    while (!probe.painted.contains(QRect(80, 0, 10, 10)) && MonotonicMs() < limit + 2000) WaitFor(5);
    EXPECT_TRUE(probe.painted.contains(QRect(80, 0, 10, 10)));
    s.View = nullptr;
}

TEST_F(Pace, PiecesFarApartArePresentedInOneRepaintOfJustThePieces) {
    PaintProbe probe;
    probe.resize(400, 100);
    probe.show();
    ProcessPendingEvents();
    Surface s, src = Numbered(400, 100, 5);
    CreateSurface(s, 400, 100);
    s.View = &probe;
    probe.paints = 0;
    probe.painted = QRegion();
    QRegion slats;
    for (int x = 0; x < 400; x += 40) slats += QRect(x, 0, 2, 100);
    CopyRegion(s, src, slats);
    PresentNow(s);
    EXPECT_EQ(probe.paints, 1);
    EXPECT_EQ(probe.painted, slats);
    s.View = nullptr;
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
// pixels shows source offset (2i + 1) n / 2m.
TEST(StretchBlt, WholeFactorShrinksAndClippedShrinksPickTheRulesPixels) {
    struct Case {
        int x, y, w, h, sx, sy, sw, sh;
    };
    const Case cases[] = {
        {0, 0, 30, 20, 0, 0, 60, 40},     // by 2
        {0, 0, 20, 10, 0, 0, 60, 40},     // by 3 and 4
        {-7, 3, 20, 13, 2, 1, 60, 39},    // by 3, clipped on the left, from an offset
        {5, 0, 15, 20, 0, 0, 60, 40},     // by 4 across, 2 down, from an inner origin
        {0, 0, 30, 20, 59, 0, -60, 40},   // mirrored
    };
    const Surface src = Numbered(64, 48, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " from " << c.sw << "x" << c.sh);
        Surface got = Numbered(40, 30, 8), expected = Numbered(40, 30, 8);
        StretchBlt(got, c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh, SRCCOPY);
        const int sw = c.sw < 0 ? -c.sw : c.sw, sx = c.sw < 0 ? c.sx + c.sw + 1 : c.sx;
        for (int j = 0; j < c.h; ++j)
            for (int i = 0; i < c.w; ++i) {
                int u = int((2 * int64_t(i) + 1) * sw / (2 * int64_t(c.w)));
                if (c.sw < 0) u = sw - 1 - u;
                const int v = int((2 * int64_t(j) + 1) * c.sh / (2 * int64_t(c.h)));
                const int tx = c.x + i, ty = c.y + j;
                if (tx < 0 || ty < 0 || tx >= 40 || ty >= 30) continue;
                SetPixel(expected, tx, ty, GetPixel(src, sx + u, c.sy + v));
            }
        EXPECT_TRUE(SamePixels(got, expected));
    }
}

}  // namespace
