// SPDX-License-Identifier: MIT
// The presentation of surfaces with a View: the pending-updates scheduler that hands marked
// areas to the View once a refresh, the repaints made at once (PresentNow, PresentCopy,
// PresentFrame), and the direct repaints that skip Qt's paint event (puts of the surface's
// own pixels on an X11 window, from memory the server shares or copied into the requests).
#include "platform/presentation.h"

#include "platform/events.h"
#include "platform/row_pieces.h"
#include "platform/shared_put_x11.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

using namespace row_pieces;

double PresentIntervalMs = 0;

namespace {

class PendingUpdates;

// How the presentation of the show's surfaces is coordinated: between the calls that draw and
// present (PresentCopy, PresentNow, PresentFrame), the paint events of a View (PaintPicture)
// and the direct repaints that skip those events. The show draws on one thread and has one
// View whose surface may repaint directly, so one record holds it all; a surface takes part
// by being the one named here (the target of the riding copy, the direct surface).
struct PresentationState {
    // The copy of PresentCopy while its repaint runs: the paint of the View makes it on the
    // way (PaintPicture), so each piece is read once and written to the surface and the
    // screen's picture together. `area` is what is still to copy; `painted` tells that a
    // paint took part. Empty (no dst) between copies.
    struct RidingCopy {
        Surface* dst = nullptr;
        Surface* src = nullptr;
        QRegion area;
        bool painted = false;
    } Riding;
    // Whether a put on the screen came straight from the source of a copy (see SettleCopies).
    bool SourceLent = false;
    // The surface whose View paints it whole through PaintPicture, one pixel to one device
    // pixel, and that View (AllowDirectRepaints; see RepaintDirectly).
    Surface* DirectSurface = nullptr;
    QPointer<QWidget> DirectView;
    // The pending updates of the View last asked for (see PendingFor).
    QPointer<QWidget> PendingView;
    QPointer<PendingUpdates> Pending;
    // The window whose exposures its pending updates turn into paints (see
    // PaintExposures).
    QPointer<QWindow> ExposuresPainted;
};
PresentationState Presentation;

// Whether `s` is the target of the copy that rides on the repaint under way.
bool RidesOn(const Surface& s) { return Presentation.Riding.dst == &s; }
// Whether `s` is the surface AllowDirectRepaints named.
bool IsDirectSurface(const Surface& s) { return Presentation.DirectSurface == &s; }

bool RepaintDirectly(QWidget* view, const QRegion& area);
bool CanRepaintDirectly(QWidget* view);

// Every rectangle of r scaled by num / den, each to the whole pixels (or widget units) it
// touches.
QRegion ScaledRegion(const QRegion& r, double num, double den) {
    QRegion out;
    for (const QRect& p : r)
        out += QRectF(p.x() * num / den, p.y() * num / den, p.width() * num / den, p.height() * num / den)
                   .toAlignedRect();
    return out;
}

// Surface pixels to the View's widget units, and back: the pixels a widget rectangle touches
// are those PaintPicture paints for it.
QRegion ViewRegion(const Surface& s, const QRegion& r) {
    return s.ViewScale <= 0 || s.ViewScale == 1.0 ? r : ScaledRegion(r, 1, s.ViewScale);
}
QRegion PixelRegion(const Surface& s, const QRegion& r) {
    return s.ViewScale <= 0 || s.ViewScale == 1.0 ? r : ScaledRegion(r, s.ViewScale, 1);
}

// Whether `now` is at the start of its refresh: late by no more than a wake-up from a wait
// for that start may be.
bool AtRefreshStart(double now) {
    return now - double(RefreshIndex(now)) * PresentIntervalMs < std::min(2.0, PresentIntervalMs / 4);
}

// A region of more pieces than this costs more to keep up to date than the repaint of its
// bounding rectangle would save (a flight's boxes along its path, between two transitions).
constexpr int kMaxChangedPieces = 1024;

// The areas of one View marked since their last hand-over, and the refresh of that
// hand-over. A child of the View, so it goes with it.
class PendingUpdates final : public QObject {
public:
    explicit PendingUpdates(QWidget* view) : QObject(view), view_(view) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { HandOver(); });
    }

    static PendingUpdates* For(QWidget* view) {
        for (QObject* child : view->children())
            if (auto* p = dynamic_cast<PendingUpdates*>(child)) return p;
        return new PendingUpdates(view);
    }

    // Marks made at the start of a refresh (a flight's frame, which wakes there) are handed
    // over at once, the first of the refresh; any others wait for the start of the next
    // refresh, where the timer hands them over (or the first marks of that refresh take them
    // along). So every hand-over comes at the same moment of its refresh: marks handed over
    // wherever they fall would drift against the refresh and leave one refresh with two
    // pictures and the next with none (a transition's steps, which come at their own pace).
    void Add(const QRegion& r) {
        area_ += r;
        const double now = MonotonicMs();
        if (!(PresentIntervalMs > 0) || (RefreshIndex(now) != lastHandOver_ && AtRefreshStart(now))) HandOver();
        else if (!timer_.isActive()) timer_.start(int(std::ceil(NextRefreshMs(now) - now)));
    }

    // Whether PresentNow must leave what is marked to the start of the next refresh: it has
    // repainted in this one already, or this one began too long ago.
    bool TooSoon() const {
        const double now = MonotonicMs();
        return RepaintedThisRefresh() || (PresentIntervalMs > 0 && !AtRefreshStart(now));
    }
    bool RepaintedThisRefresh() const {
        return PresentIntervalMs > 0 && RefreshIndex(MonotonicMs()) == lastRepaint_;
    }

    // After a repaint of everything marked.
    void Painted() {
        timer_.stop();
        area_ = QRegion();  // what was handed over stays on its way: it may predate these marks
        lastHandOver_ = lastRepaint_ = RefreshIndex(MonotonicMs());
    }

    // After a direct repaint of `r` by PresentNow: what was handed over inside it has just
    // gone up with it, from the same pixels, and needs no second put.
    void RepaintedDirectly(const QRegion& r) {
        if (!handed_.isEmpty()) handed_ -= r;
    }

    // Watches the View's window (see PaintExposures). An exposure that finds nothing to
    // paint only flushes the backing store, which the direct repaints have left behind: a
    // repaint marked first makes Qt paint the View from the surface before it flushes.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && watched == view_->windowHandle() && view_->isVisible()) view_->update();
        return false;
    }

private:
    // A hand-over is a repaint to come, as Qt's update() makes one: what the program draws
    // before it next waits (a cockpit over the sky it has just drawn) goes up with it.
    void HandOver() {
        timer_.stop();
        if (!area_.isEmpty()) {
            if (!CanRepaintDirectly(view_)) {
                view_->update(area_);
            } else {
                handed_ += area_;
                if (!posted_) QMetaObject::invokeMethod(this, [this] { RepaintHanded(); }, Qt::QueuedConnection);
                posted_ = true;
            }
        }
        area_ = QRegion();
        lastHandOver_ = RefreshIndex(MonotonicMs());
    }

    void RepaintHanded() {
        posted_ = false;
        const QRegion r = std::exchange(handed_, QRegion());
        if (!r.isEmpty() && !RepaintDirectly(view_, r)) view_->update(r);
    }

    QWidget* view_;
    QTimer timer_;
    QRegion area_;
    QRegion handed_;       // handed over for the direct repaint that is on its way
    bool posted_ = false;  // that repaint is waiting in the event queue
    // The refreshes of the last hand-over of either kind, and of the last repaint of PresentNow.
    int64_t lastHandOver_ = std::numeric_limits<int64_t>::min();
    int64_t lastRepaint_ = std::numeric_limits<int64_t>::min();
};

// The pending updates of `view`; a show has one View, so the search of the View's children
// is made once.
PendingUpdates* PendingFor(QWidget* view) {
    if (Presentation.PendingView != view || !Presentation.Pending) {
        Presentation.PendingView = view;
        Presentation.Pending = PendingUpdates::For(view);
    }
    return Presentation.Pending;
}

// After a direct repaint of `view`: its window's exposures go through its paint from now on.
void PaintExposures(QWidget* view) {
    QWindow* window = view->windowHandle();
    if (!window || Presentation.ExposuresPainted == window) return;
    window->installEventFilter(PendingFor(view));
    Presentation.ExposuresPainted = window;
}

}  // namespace

void PresentCopy(Surface& dst, Surface& src, const QRegion& area) {
    // The copy rides on the repaint only when the repaint comes now and goes through
    // PaintPicture (a View drawn straight onto a window of another program does not).
    const bool rides = dst.View && !dst.View->testAttribute(Qt::WA_PaintOnScreen) && dst.View->isVisible() &&
                       !dst.Pixels.isNull() && !src.Pixels.isNull() && &dst != &src &&
                       dst.Monochrome == src.Monochrome && !PendingFor(dst.View)->TooSoon();
    if (!rides) {
        CopyRegion(dst, src, area);
        PresentNow(dst);
        return;
    }
    const QRegion inside = area & dst.Pixels.rect() & src.Pixels.rect();
    dst.Pixels.bits();  // detached now, so that the paint finds these very pixels
    Presentation.Riding = {&dst, &src, inside, false};
    MarkRegionChanged(dst, inside);
    PresentNow(dst);
    // What the paint did not reach (under a child widget, or no paint at all) is copied now,
    // and repainted when no paint took the copy on its way.
    const PresentationState::RidingCopy left = Presentation.Riding;
    Presentation.Riding = {};
    if (left.area.isEmpty()) return;
    CopyPieces(dst.Pixels, src.Pixels, left.area);
    if (!left.painted) dst.View->repaint(ViewRegion(dst, left.area));
}

void SettleCopies() {
    if (std::exchange(Presentation.SourceLent, false)) WaitForSharedPuts();
}

int64_t RefreshIndex(double ms) {
    if (!(PresentIntervalMs > 0)) return std::numeric_limits<int64_t>::min();
    // A wait that ends on a refresh's start belongs to that refresh, whatever the rounding.
    return int64_t(std::floor(ms / PresentIntervalMs + 1e-9));
}

double NextRefreshMs(double ms) {
    if (!(PresentIntervalMs > 0)) return ms;
    return double(RefreshIndex(ms) + 1) * PresentIntervalMs;
}

double RefreshIntervalMs(const QScreen* screen) {
    const double hz = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60.0;
    return 1000.0 / std::clamp(hz, 24.0, 240.0);
}

namespace {

// The pieces of the riding copy inside `pixels`, which are then no longer still to copy.
// Mostly the repaint is of just the step's pieces: no region arithmetic then.
QRegion TakeRidingPieces(const QRegion& pixels) {
    const bool whole = pixels == Presentation.Riding.area;
    const QRegion both = whole ? pixels : pixels & Presentation.Riding.area;
    Presentation.Riding.area = whole ? QRegion() : Presentation.Riding.area - both;
    return both;
}

// For the paint of a View: puts `pixels` of `picture` (inside it and inside the device) into
// `out`, the device the open painter paints on, picture pixel (x, y) at device pixel
// (x, y) + at; the pieces of a riding copy go from its source to the surface and the device
// at once. `out` is not shared (the painter took its bits when it began), so writing it
// keeps its memory, the backing store's.
void PutOnDevice(QImage& out, QPoint at, const QImage& picture, QRegion pixels, bool riding) {
    uint8_t* store = out.bits();
    const qsizetype os = out.bytesPerLine();
    if (riding) {
        const QRegion both = TakeRidingPieces(pixels);
        const PresentationState::RidingCopy& copy = Presentation.Riding;
        uint8_t* shown = copy.dst->Pixels.bits();
        const uint8_t* next = copy.src->Pixels.constBits();
        const qsizetype ds = copy.dst->Pixels.bytesPerLine(), ns = copy.src->Pixels.bytesPerLine();
        ForEachRowPiece(both, [&](int y, int x, int w) {
            auto* d = reinterpret_cast<uint32_t*>(shown + y * ds) + x;
            auto* o = reinterpret_cast<uint32_t*>(store + (y + at.y()) * os) + (x + at.x());
            const auto* n = reinterpret_cast<const uint32_t*>(next + y * ns) + x;
            for (int i = 0; i < w; ++i) o[i] = d[i] = Combine<SRCCOPY>(d[i], n[i]);
        });
        pixels = both == pixels ? QRegion() : pixels - both;
    }
    const uint8_t* in = picture.constBits();
    const qsizetype is = picture.bytesPerLine();
    ForEachRowPiece(pixels, [&](int y, int x, int w) {
        std::memcpy(store + (y + at.y()) * os + size_t(x + at.x()) * 4, in + y * is + size_t(x) * 4, size_t(w) * 4);
    });
}

// A store of 32-bit pixels whose low three bytes are ours: what the paints write straight into.
bool WritableStore(const QImage& out) {
    return !out.isNull() && (out.format() == QImage::Format_RGB32 || out.format() == QImage::Format_ARGB32 ||
                             out.format() == QImage::Format_ARGB32_Premultiplied);
}

bool OnX11() {
    static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    return x11;
}

// A repaint of `area` (widget units) of the View of the surface that AllowDirectRepaints
// named, made without a paint event: the area of the surface's own pixels put on the View's
// X11 window. Qt's paint of a window that uses X11 shared memory first waits for a round
// trip to the display server whenever the area overlaps the last one it put up, so that the
// server never reads pixels while they are written. Every frame of a moving aircraft
// overlaps the last, and that wait cost the show a fifth to a quarter of its processor
// time. Written into at worst while the server reads it, the screen shows part of the next
// frame a refresh early, and the next put makes it whole.
//
// Two ways, the first that the server allows:
// - The surface's pixels move into memory the server shares (once; again only if something
//   made the surface drop that memory) and the area is put from there. The surface is then
//   the only copy we write: a transition step reads the next picture and writes the shown
//   one, and nothing else.
// - Where the server cannot share memory, the puts carry the area's pixels in the requests,
//   copied from the surface; the paint event would copy them into the backing store first
//   and put them from there, with all the work of a paint about it.
// Both only on X11 at one device pixel per unit on every screen (Qt keeps another image over
// the store otherwise), with all of `area` on the picture and none under a child widget (a
// panel over the show, which Qt paints); false, with nothing done, otherwise: Qt's paint
// then does the work. The backing store keeps what the paints last put there, so a flush of
// it alone would show an older picture: an exposure of the window goes through the paint
// (see PendingUpdates::eventFilter).
//
// IsDirectView tells whether a repaint of the View can skip the paint event now.
bool IsDirectView(QWidget* view) {
    const Surface* direct = Presentation.DirectSurface;
    if (!direct || !view || view != Presentation.DirectView || direct->View != view || !OnX11())
        return false;
    const Surface& s = *direct;
    if (!view->isWindow() || !view->isVisible() || view->testAttribute(Qt::WA_PaintOnScreen)) return false;
    if (qGuiApp->devicePixelRatio() != 1.0 || view->devicePixelRatioF() != 1.0 || s.ViewScale != 1.0) return false;
    const QWindow* window = view->windowHandle();
    return window && window->isExposed() && !s.Pixels.isNull();
}

// Whether the direct surface's pixels can go up to the View's window as they are: from
// shared memory (SharedScreen), or at all (PutScreen, either way).
bool OwnPixels() {
    const Surface& s = *Presentation.DirectSurface;
    return !s.Monochrome && s.Pixels.format() == QImage::Format_RGB32;
}
bool SharedScreen(QWidget* view) { return OwnPixels() && SharedPutReady(view->internalWinId()); }
bool PutScreen(QWidget* view) { return OwnPixels() && CopiedPutReady(view->internalWinId()); }

bool CanRepaintDirectly(QWidget* view) { return IsDirectView(view) && PutScreen(view); }

// Puts `pieces` of a riding copy on the screen from its source, which the copy reads,
// rather than from the surface, which it writes. The pixels are the same (a plain copy, and
// the screen has no alpha byte), but the server's reads then share cache lines that we only
// read. Read from the surface, each line the server takes is pulled away from the copy of
// the next step, which writes into the same lines: for thin pieces far apart (the slats of
// vertical blinds, 8 bytes of every 64-byte line) that tug of war between two processors
// cost more than the copy itself.
bool PutFromSource(uintptr_t window, Surface& src, const QRegion& pieces) {
    if (!MoveToSharedMemory(src.Pixels) || !PutShared(window, src.Pixels, pieces)) return false;
    Presentation.SourceLent = true;
    return true;
}

// Puts `area` (pixels) of the direct surface s on its View's window, the first way that
// works; the pieces of a riding copy are copied on the way. From shared memory, their put
// from the source (whose pixels are the step's already) is sent before the copy, so that
// the server copies them onto the screen while we copy them into the surface; a copied put
// carries the surface's pixels, so there the copy comes first. False when neither way can
// be taken.
bool PutOnWindow(QWidget* view, Surface& s, const QRegion& area) {
    const bool shared = SharedScreen(view) && MoveToSharedMemory(s.Pixels);
    if (!shared && !PutScreen(view)) return false;
    const uintptr_t window = view->internalWinId();
    QRegion rest = area;
    if (RidesOn(s)) {
        Presentation.Riding.painted = true;
        const QRegion pieces = TakeRidingPieces(area);
        if (shared && !pieces.isEmpty() && PutFromSource(window, *Presentation.Riding.src, pieces))
            rest = pieces == area ? QRegion() : area - pieces;
        CopyPieces(s.Pixels, Presentation.Riding.src->Pixels, pieces);
    }
    if (!rest.isEmpty() && !(shared ? PutShared(window, s.Pixels, rest) : PutCopied(window, s.Pixels, rest)))
        return false;
    PaintExposures(view);
    PaintedOnView(s, area);
    return true;
}

// The same for a flight's frame, one rectangle with nothing riding on it; from shared memory
// with no region to build.
bool PutFrameOnWindow(QWidget* view, Surface& s, const QRect& box) {
    const uintptr_t window = view->internalWinId();
    bool put = false;
    if (SharedScreen(view) && MoveToSharedMemory(s.Pixels)) put = PutShared(window, s.Pixels, box);
    else put = PutScreen(view) && PutCopied(window, s.Pixels, QRegion(box));
    if (put) PaintExposures(view);
    return put;
}

bool RepaintDirectly(QWidget* view, const QRegion& area) {
    if (!IsDirectView(view)) return false;
    Surface& s = *Presentation.DirectSurface;
    if (!s.Pixels.rect().contains(area.boundingRect())) return false;  // the window paints the rest black
    if (area.intersects(view->childrenRegion())) return false;
    return PutOnWindow(view, s, area);
}

}  // namespace

void PaintPicture(QWidget& view, const QImage& picture, const QRegion& area) {
    QPainter p(&view);
    // Where the paint really goes (the backing store, or the picture of a grab) and how
    // widget units map onto it (the widget's place in the window, the pixel ratio).
    QPaintEngine* engine = p.paintEngine();
    QImage* out = engine ? dynamic_cast<QImage*>(engine->paintDevice()) : nullptr;
    const QTransform toDevice = p.deviceTransform();
    const bool direct = out && out->isDetached() && WritableStore(*out) &&
                        picture.format() == QImage::Format_RGB32 && toDevice.type() <= QTransform::TxScale &&
                        toDevice.m11() > 0 && toDevice.m22() > 0;
    const double scale = view.devicePixelRatioF();
    // The riding copy's target is recognised by its picture itself (the Pixels of the
    // surface, which every View paints from).
    const bool riding = Presentation.Riding.dst && &picture == &Presentation.Riding.dst->Pixels;
    if (riding) Presentation.Riding.painted = true;
    if (riding && !direct) {
        CopyPieces(Presentation.Riding.dst->Pixels, Presentation.Riding.src->Pixels, Presentation.Riding.area);
        Presentation.Riding.area = QRegion();
    }
    if (!direct) {
        const QRectF pictureArea(0, 0, picture.width() / scale, picture.height() / scale);
        for (const QRect& piece : area) {
            const QRectF target = QRectF(piece).intersected(pictureArea);
            if (target.isEmpty()) continue;
            p.drawImage(target, picture,
                        QRectF(target.x() * scale, target.y() * scale, target.width() * scale, target.height() * scale));
        }
        return;
    }
    // Picture pixel (x, y) is widget point (x, y) / scale, which lands on device pixel
    // (x, y) + at.
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const QPoint at(int(std::lround(origin.x())), int(std::lround(origin.y())));
    QRegion pixels;
    for (const QRect& piece : area) pixels += toDevice.mapRect(QRectF(piece)).toAlignedRect().translated(-at);
    pixels &= picture.rect() & out->rect().translated(-at);
    PutOnDevice(*out, at, picture, pixels, riding);
}

void AllowDirectRepaints(Surface& s) {
    Presentation.DirectSurface = &s;
    Presentation.DirectView = s.View;
}

bool MarksHeld = false;

void MarkChanged(Surface& s, const QRect& r) {
    if (!s.View || MarksHeld) return;
    QRect clipped = r & s.Pixels.rect();
    if (clipped.isEmpty()) return;
    MarkRegionChanged(s, clipped);
}

void MarkRegionChanged(Surface& s, const QRegion& area) {
    if (!s.View || MarksHeld) return;
    s.Changed += area;
    if (s.Changed.rectCount() > kMaxChangedPieces) s.Changed = s.Changed.boundingRect();
    PendingFor(s.View)->Add(ViewRegion(s, area));
}

void PaintedOnView(Surface& s, const QRegion& area) {
    if (!s.Changed.isEmpty() && !area.isEmpty()) s.Changed -= PixelRegion(s, area);
}

void PresentNow(Surface& s) {
    if (!s.View || s.Changed.isEmpty()) return;
    PendingUpdates* pending = PendingFor(s.View);
    const QRegion r = ViewRegion(s, s.Changed);
    s.Changed = QRegion();
    // Sooner than the screen can show it: the marks already wait for the next interval.
    if (pending->TooSoon()) return;
    pending->Painted();
    if (RepaintDirectly(s.View, r)) pending->RepaintedDirectly(r);
    else s.View->repaint(r);
}

namespace {
// Whether a visible child widget of `view` (a panel over the show) lies over `box`: Qt
// paints those, so the box must go through the window's own paint.
bool UnderChild(const QWidget* view, const QRect& box) {
    for (const QObject* o : view->children())
        if (o->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(o);
            if (w->isVisible() && w->geometry().intersects(box)) return true;
        }
    return false;
}
}  // namespace

void PresentFrame(Surface& s, const QRect& r) {
    if (!s.View) return;
    const QRect box = r & s.Pixels.rect();
    if (box.isEmpty()) return;
    PendingUpdates* pending = PendingFor(s.View);
    // The one put, straight from the surface: nothing else is marked, the refresh has had no
    // repaint yet, and the View is the show window that takes such puts. A frame is drawn
    // for the refresh it wakes in, so one that woke late still goes up in it rather than a
    // whole refresh later.
    if (s.Changed.isEmpty() && IsDirectSurface(s) && !pending->RepaintedThisRefresh() && IsDirectView(s.View) &&
        !UnderChild(s.View, box) && PutFrameOnWindow(s.View, s, box)) {
        pending->Painted();
        return;
    }
    const bool held = std::exchange(MarksHeld, false);
    MarkRegionChanged(s, box);
    MarksHeld = held;
    PresentNow(s);
}
