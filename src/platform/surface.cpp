// Surfaces and the raster operations on them: our own loops over Format_RGB32 pixels, so
// that every operation gives exact, predictable colours (key colours survive, masks combine
// bit for bit). Clipping is computed once per call; each operation then runs one tight loop
// over the scanlines.
#include "platform/surface.h"

#include "platform/events.h"
#include "platform/files.h"
#include "platform/jpeg_scaled.h"
#include "platform/picture_formats.h"
#include "platform/picture_read.h"
#include "platform/pixel_words.h"
#include "platform/shared_put_x11.h"

#include <QBackingStore>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

using namespace pixel_words;

// How source pixels are turned into target pixels before the raster operation.
enum class Convert {
    None,      // same kind on both sides
    ToMono,    // colour to monochrome: the source's back colour becomes 1, all else 0
    FromMono,  // monochrome to colour: 1 becomes the target's back colour, 0 its fore colour
};

void FillImage(Surface& s, Colour c) {
    if (!s.Pixels.isNull()) s.Pixels.fill(WordFor(s, c));
}

bool SizeAllowed(int w, int h) {
    return w >= 0 && h >= 0 && int64_t(w) * int64_t(h) <= kMaxSurfacePixels;
}

// Pixels per scanline of an RGB32 image (bytesPerLine is always a multiple of 4).
qsizetype Stride(const QImage& img) { return img.bytesPerLine() / 4; }


struct Converter {
    Convert kind;
    uint32_t a;  // ToMono: the source's back colour (RGB bits); FromMono: the pixel for 1
    uint32_t b;  // FromMono: the pixel for 0
};

Converter ConverterFor(const Surface& dst, const Surface& src) {
    if (src.Monochrome == dst.Monochrome) return {Convert::None, 0, 0};
    if (dst.Monochrome) return {Convert::ToMono, PixelFromColour(src.BackColor) & kRgbBits, 0};
    return {Convert::FromMono, PixelFromColour(dst.BackColor), PixelFromColour(dst.ForeColor)};
}

template <Convert C>
inline uint32_t ConvertPixel(uint32_t v, uint32_t a, uint32_t b) {
    if constexpr (C == Convert::ToMono) return (v & kRgbBits) == a ? kWhite : kBlack;
    else if constexpr (C == Convert::FromMono) return (v & kRgbBits) ? a : b;
    else return v;
}

template <RasterOp Op>
inline uint32_t Combine(uint32_t d, uint32_t s) {
    // A copy also sets the alpha byte. Besides keeping every pixel an opaque word, this
    // keeps the compiler from turning the row loop into memcpy calls, which slow down
    // several times over when target rows lie just above source rows modulo 4 KiB (the
    // large pictures of a show are often laid out so).
    if constexpr (Op == SRCCOPY) return s | 0xFF000000u;
    else if constexpr (Op == SRCPAINT) return d | s;
    else if constexpr (Op == SRCAND) return d & s;
    else return (d ^ s) | 0xFF000000u;  // SRCINVERT; the alpha byte stays opaque
}

// A clipped rectangle: w x h pixels from (sx, sy) of the source to (x, y) of the target.
struct Span {
    int x, y, w, h, sx, sy;
};

// Clips like GDI: the part of the rectangle that lies inside both the target and the source.
bool ClipBlt(Span& r, int dstW, int dstH, int srcW, int srcH) {
    // In 64 bits: callers may pass any int (a point projected far off a map), and the
    // differences of two such coordinates do not fit in an int.
    auto clipAxis = [](int& d, int& s, int& n, int dLimit, int sLimit) {
        int64_t d64 = d, s64 = s, n64 = n;
        if (d64 < 0) { s64 -= d64; n64 += d64; d64 = 0; }
        if (s64 < 0) { d64 -= s64; n64 += s64; s64 = 0; }
        n64 = std::min({n64, int64_t(dLimit) - d64, int64_t(sLimit) - s64});
        if (n64 <= 0) return false;
        d = int(d64), s = int(s64), n = int(n64);
        return true;
    };
    if (r.w <= 0 || r.h <= 0) return false;
    return clipAxis(r.x, r.sx, r.w, dstW, srcW) && clipAxis(r.y, r.sy, r.h, dstH, srcH);
}

template <RasterOp Op, Convert C>
void BltLoop(QImage& dst, const QImage& src, const Span& r, uint32_t a, uint32_t b) {
    const qsizetype ds = Stride(dst), ss = Stride(src);
    uint32_t* d = Row(dst, r.y) + r.x;
    const uint32_t* s = ConstRow(src, r.sy) + r.sx;
    for (int j = 0; j < r.h; ++j, d += ds, s += ss)
        for (int i = 0; i < r.w; ++i) d[i] = Combine<Op>(d[i], ConvertPixel<C>(s[i], a, b));
}

template <RasterOp Op>
void BltConvert(QImage& dst, const QImage& src, const Span& r, const Converter& c) {
    switch (c.kind) {
    case Convert::None: BltLoop<Op, Convert::None>(dst, src, r, c.a, c.b); break;
    case Convert::ToMono: BltLoop<Op, Convert::ToMono>(dst, src, r, c.a, c.b); break;
    case Convert::FromMono: BltLoop<Op, Convert::FromMono>(dst, src, r, c.a, c.b); break;
    }
}

// Calls band(first, last) for every band of `area`: the run of its rectangles, left to
// right, that share their rows.
template <typename Band>
void ForEachBand(const QRegion& area, Band band) {
    const QRect* it = area.begin();
    const QRect* const end = area.end();
    while (it != end) {
        const QRect* bandEnd = it;
        while (bandEnd != end && bandEnd->top() == it->top() && bandEnd->bottom() == it->bottom()) ++bandEnd;
        band(it, bandEnd);
        it = bandEnd;
    }
}

// Calls piece(y, left, width) for every row of the band [first, last), row by row across
// the band: thin columns far apart (the slats of blinds) then touch each row of the picture
// once, not once per column.
template <typename Piece>
void ForEachBandRowPiece(const QRect* first, const QRect* last, Piece piece) {
    for (int y = first->top(); y <= first->bottom(); ++y)
        for (const QRect* r = first; r != last; ++r) piece(y, r->left(), r->width());
}

// The same for every band of `area`.
template <typename Piece>
void ForEachRowPiece(const QRegion& area, Piece piece) {
    ForEachBand(area, [&](const QRect* first, const QRect* last) { ForEachBandRowPiece(first, last, piece); });
}

// The rows top..bottom of n columns W pixels wide, starting at the pixels of `lefts`.
// Thin columns far apart touch a cache line for every few pixels they copy, so the time
// goes to waiting for memory, and the loop's job is to have as many of those waits under
// way at once as it can: the fewer instructions a column takes, the more columns the
// processor reaches ahead (the width known here unrolls the copy of a column), and the
// source's lines two rows down are asked for while this row is copied. The processor's
// own prefetch follows the steady stride of the columns, but stops at every 4 KiB page,
// which a full-HD row crosses twice.
template <int W>
void CopyColumns(uint32_t* out, qsizetype ds, const uint32_t* in, qsizetype ss, int top, int bottom,
                 const int* lefts, int n) {
    constexpr int kAhead = 2;
    for (int y = top; y <= bottom; ++y) {
        uint32_t* d = out + y * ds;
        const uint32_t* s = in + y * ss;
        const uint32_t* ahead = in + std::min(y + kAhead, bottom) * ss;
        for (int i = 0; i < n; ++i) {
            __builtin_prefetch(ahead + lefts[i]);
            if constexpr (W % 2 == 0) {
                // Two pixels a word: one load and one store where the compiler, not knowing
                // that the pictures do not overlap, would make two of each.
                constexpr uint64_t kOpaque = 0xFF000000FF000000u;
                for (int k = 0; k < W; k += 2) {
                    uint64_t two;
                    std::memcpy(&two, s + lefts[i] + k, 8);
                    two |= kOpaque;
                    std::memcpy(d + lefts[i] + k, &two, 8);
                }
            } else {
                for (int k = 0; k < W; ++k) d[lefts[i] + k] = Combine<SRCCOPY>(0, s[lefts[i] + k]);
            }
        }
    }
}

// Copies the pieces of `area` (inside both images) from src to dst, row by row across the
// pieces that share their rows, without marking them.
void CopyPieces(QImage& dst, const QImage& src, const QRegion& area) {
    uint32_t* out = reinterpret_cast<uint32_t*>(dst.bits());
    const uint32_t* in = reinterpret_cast<const uint32_t*>(src.constBits());
    const qsizetype ds = dst.bytesPerLine() / 4, ss = src.bytesPerLine() / 4;
    constexpr int kColumns = 512;  // a band of blinds at 8K has 200
    ForEachBand(area, [&](const QRect* first, const QRect* last) {
        const int n = int(last - first), w = first->width();
        const bool columns = w <= 4 && n > 1 && n <= kColumns &&
                             std::all_of(first, last, [w](const QRect& r) { return r.width() == w; });
        if (columns) {
            int lefts[kColumns];
            for (int i = 0; i < n; ++i) lefts[i] = first[i].left();
            const int top = first->top(), bottom = first->bottom();
            switch (w) {
            case 1: CopyColumns<1>(out, ds, in, ss, top, bottom, lefts, n); return;
            case 2: CopyColumns<2>(out, ds, in, ss, top, bottom, lefts, n); return;
            case 3: CopyColumns<3>(out, ds, in, ss, top, bottom, lefts, n); return;
            default: CopyColumns<4>(out, ds, in, ss, top, bottom, lefts, n); return;
            }
        }
        ForEachBandRowPiece(first, last, [&](int y, int x, int w) {
            uint32_t* d = out + y * ds + x;
            const uint32_t* s = in + y * ss + x;
            for (int i = 0; i < w; ++i) d[i] = Combine<SRCCOPY>(d[i], s[i]);
        });
    });
}

// The copy of PresentCopy while its repaint runs: the paint of the View makes it on the way
// (PaintPicture), so each piece is read once and written to the surface and the screen's
// picture together. `area` is what is still to copy; `painted` tells that a paint took part.
struct RidingCopy {
    Surface* dst = nullptr;
    Surface* src = nullptr;
    QRegion area;
    bool painted = false;
};
RidingCopy Riding;

// Whether a put on the screen came straight from the source of a copy (see SettleCopies).
bool SourceLent = false;

// The surface whose View paints it whole through PaintPicture, one pixel to one device
// pixel, and that View (see RepaintDirectly).
Surface* DirectSurface = nullptr;
QPointer<QWidget> DirectView;
bool RepaintDirectly(QWidget* view, const QRegion& area);
bool CanRepaintDirectly(QWidget* view);

void MarkRegionChanged(Surface& s, const QRegion& area);

bool KnownOp(RasterOp rop) {
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT;
}

// The cache line, and the target pixels of a stretched row worked between two prefetches.
constexpr size_t kLine = 64;
constexpr int kPiece = 32;

// Nearest-neighbour sample positions along one axis. For the target positions
// [first, first + count) of a stretch from n source to m target pixels it gives the source
// position of each, and narrows the range to the positions whose source lies inside
// [0, srcLimit). Sampling at pixel centres keeps enlargements by whole factors exact
// (every source pixel repeated the same number of times) and mirrored copies symmetric.
struct AxisMap {
    int first = 0;             // first target offset (from the target origin) that is drawn
    std::vector<int> source;   // source position for each drawn offset
};

AxisMap MapAxis(int origin, int m, int dstLimit, int srcOrigin, int n, bool mirror, int srcLimit) {
    AxisMap map;
    int lo = std::max(0, -origin);
    int hi = int(std::min<int64_t>(m, int64_t(dstLimit) - origin));
    if (hi <= lo) return map;
    map.source.reserve(size_t(hi - lo));
    for (int i = lo; i < hi; ++i) {
        int u = int((2 * int64_t(i) + 1) * n / (2 * int64_t(m)));
        if (mirror) u = n - 1 - u;
        int sp = srcOrigin + u;
        if (sp < 0 || sp >= srcLimit) {
            if (map.source.empty()) continue;  // still before the valid part
            break;                             // the mapping is monotone: nothing follows
        }
        if (map.source.empty()) map.first = i;
        map.source.push_back(sp);
    }
    return map;
}

// One stretched row, target offsets [i0, i1): the sampling loops the map allows.
template <RasterOp Op, Convert C>
void StretchSpan(uint32_t* d, const uint32_t* s, const int* xm, int i0, int i1, bool straight, int every,
                 uint32_t a, uint32_t b) {
    if (straight) {
        s += xm[0];
        for (int i = i0; i < i1; ++i) d[i] = Combine<Op>(d[i], ConvertPixel<C>(s[i], a, b));
    } else if (every == 2) {
        s += xm[0];
        for (int i = i0; i < i1; ++i) d[i] = Combine<Op>(d[i], ConvertPixel<C>(s[2 * i], a, b));
    } else if (every > 2) {
        s += xm[0];
        for (int i = i0; i < i1; ++i) d[i] = Combine<Op>(d[i], ConvertPixel<C>(s[size_t(i) * every], a, b));
    } else {
        for (int i = i0; i < i1; ++i) d[i] = Combine<Op>(d[i], ConvertPixel<C>(s[xm[i]], a, b));
    }
}

template <RasterOp Op, Convert C>
void StretchLoop(QImage& dst, const QImage& src, int x, int y, const AxisMap& xs, const AxisMap& ys,
                 uint32_t a, uint32_t b) {
    const int w = int(xs.source.size());
    if (w == 0) return;
    const int* xm = xs.source.data();
    // Equal widths without mirroring sample every source pixel in turn: a plain row loop.
    const bool straight = xm[w - 1] - xm[0] == w - 1;
    // A shrink by a whole factor samples every k-th pixel: a loop the compiler can widen.
    int every = 0;
    if (w > 1 && !straight && xm[1] - xm[0] > 1) {
        every = xm[1] - xm[0];
        for (int i = 1; i < w && every; ++i)
            if (xm[i] - xm[i - 1] != every) every = 0;
    }
    // The span of source bytes a row reads, from the first sampled pixel's cache line on.
    const int lo = std::min(xm[0], xm[w - 1]), hi = std::max(xm[0], xm[w - 1]);
    const size_t spanFirst = size_t(lo) * 4 & ~size_t(kLine - 1), spanEnd = size_t(hi) * 4 + 4;
    const bool forward = xm[w - 1] >= xm[0];
    uint32_t* prev = nullptr;
    const size_t rows = ys.source.size();
    for (size_t j = 0; j < rows; ++j) {
        uint32_t* d = Row(dst, y + ys.first + int(j)) + x + xs.first;
        if constexpr (Op == SRCCOPY) {
            // Rows that sample the same source row are equal: copy the finished one.
            if (prev && ys.source[j] == ys.source[j - 1]) {
                std::memcpy(d, prev, size_t(w) * 4);
                prev = d;
                continue;
            }
        }
        const uint32_t* s = ConstRow(src, ys.source[j]);
        // A stretch that skips source rows (a shrink) leaves the processor's prefetcher, which
        // follows one stream, a cold start on every row: the loop waits on memory for most of
        // its time. Asking for the next row that will be read, a piece at a time as this row
        // goes, has it arrive while this one is worked on (a 3840 x 2160 picture fitted to
        // full HD: three times as fast).
        size_t k = j + 1;
        while (k < rows && ys.source[k] == ys.source[j]) ++k;
        const int gap = k < rows ? std::abs(ys.source[k] - ys.source[j]) : 0;
        if (gap <= 1 || !forward) {
            StretchSpan<Op, C>(d, s, xm, 0, w, straight, every, a, b);
        } else {
            const char* ahead = reinterpret_cast<const char*>(ConstRow(src, ys.source[k]));
            size_t fetched = spanFirst;
            for (int i = 0; i < w; i += kPiece) {
                const int e = std::min(w, i + kPiece);
                const size_t upTo = std::min(spanEnd, size_t(xm[e - 1]) * 4 + 4);
                for (; fetched < upTo; fetched += kLine) __builtin_prefetch(ahead + fetched);
                StretchSpan<Op, C>(d, s, xm, i, e, straight, every, a, b);
            }
        }
        prev = d;
    }
}

template <RasterOp Op>
void StretchConvert(QImage& dst, const QImage& src, int x, int y, const AxisMap& xs, const AxisMap& ys,
                    const Converter& c) {
    switch (c.kind) {
    case Convert::None: StretchLoop<Op, Convert::None>(dst, src, x, y, xs, ys, c.a, c.b); break;
    case Convert::ToMono: StretchLoop<Op, Convert::ToMono>(dst, src, x, y, xs, ys, c.a, c.b); break;
    case Convert::FromMono: StretchLoop<Op, Convert::FromMono>(dst, src, x, y, xs, ys, c.a, c.b); break;
    }
}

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

// The pending updates of the View last asked for; a show has one View, so the search of
// the View's children is made once.
PendingUpdates* PendingFor(QWidget* view) {
    static QPointer<QWidget> lastView;
    static QPointer<PendingUpdates> lastPending;
    if (lastView != view || !lastPending) {
        lastView = view;
        lastPending = PendingUpdates::For(view);
    }
    return lastPending;
}

QImage OnBackColour(const QImage& img, Colour back) {
    if (!img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_RGB32);
    QImage out(img.size(), QImage::Format_RGB32);
    if (out.isNull()) return out;
    out.fill(PixelFromColour(back));
    QPainter p(&out);
    p.drawImage(0, 0, img);
    return out;
}

// New pixels of w x h filled with `word`; the surface is untouched when that fails.
bool NewPixels(Surface& s, int w, int h, bool monochrome, uint32_t word) {
    if (!SizeAllowed(w, h)) return false;
    QImage img;
    if (w > 0 && h > 0) {
        img = QImage(w, h, QImage::Format_RGB32);
        if (img.isNull()) return false;
        img.fill(word);
    }
    s.Pixels = std::move(img);
    s.Monochrome = monochrome;
    MarkChanged(s, s.Pixels.rect());
    return true;
}

}  // namespace

bool CreateSurface(Surface& s, int w, int h) {
    return NewPixels(s, w, h, false, PixelFromColour(s.BackColor));
}

bool CreateMonochrome(Surface& s, int w, int h) { return NewPixels(s, w, h, true, kBlack); }

void ReleaseSurface(Surface& s) {
    s.Pixels = QImage();
    s.Monochrome = false;
    s.Changed = QRegion();
}

void SetBackColor(Surface& s, Colour c) {
    s.BackColor = c & kRgbBits;
    FillImage(s, s.BackColor);
    MarkChanged(s, s.Pixels.rect());
}

void ClearSurface(Surface& s) {
    FillImage(s, s.BackColor);
    s.CurrentX = 0;
    s.CurrentY = 0;
    MarkChanged(s, s.Pixels.rect());
}

void CopySurface(Surface& dst, const Surface& src) {
    if (&dst == &src) return;
    QWidget* view = dst.View;
    double scale = dst.ViewScale;
    QRegion changed = dst.Changed;
    dst = src;
    dst.View = view;
    dst.ViewScale = scale;
    dst.Changed = changed;
    MarkChanged(dst, dst.Pixels.rect());
}

void BitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, RasterOp rop) {
    if (!KnownOp(rop) || dst.Pixels.isNull() || src.Pixels.isNull()) return;
    Span r{x, y, w, h, sx, sy};
    if (!ClipBlt(r, Width(dst), Height(dst), Width(src), Height(src))) return;
    const Converter conv = ConverterFor(dst, src);
    QImage& out = dst.Pixels;
    QImage overlap;  // a copy of the source part when source and target overlap
    const QImage* in = &src.Pixels;
    if (&dst == &src && QRect(r.x, r.y, r.w, r.h).intersects(QRect(r.sx, r.sy, r.w, r.h))) {
        overlap = src.Pixels.copy(r.sx, r.sy, r.w, r.h);
        in = &overlap;
        r.sx = r.sy = 0;
    }
    out.bits();  // detach before reading the source, so shared pixels are never written
    switch (rop) {
    case SRCCOPY: BltConvert<SRCCOPY>(out, *in, r, conv); break;
    case SRCPAINT: BltConvert<SRCPAINT>(out, *in, r, conv); break;
    case SRCAND: BltConvert<SRCAND>(out, *in, r, conv); break;
    case SRCINVERT: BltConvert<SRCINVERT>(out, *in, r, conv); break;
    }
    MarkChanged(dst, QRect(r.x, r.y, r.w, r.h));
}

void CopyRegion(Surface& dst, const Surface& src, const QRegion& area) {
    if (dst.Pixels.isNull() || src.Pixels.isNull() || area.isEmpty()) return;
    const QRegion inside = area & dst.Pixels.rect() & src.Pixels.rect();
    if (&dst == &src || inside.isEmpty()) return;  // a copy onto itself changes nothing
    if (src.Monochrome != dst.Monochrome) {
        for (const QRect& r : inside) BitBlt(dst, r.x(), r.y(), r.width(), r.height(), src, r.x(), r.y(), SRCCOPY);
        return;
    }
    CopyPieces(dst.Pixels, src.Pixels, inside);
    MarkRegionChanged(dst, inside);
}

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
    Riding = {&dst, &src, inside, false};
    MarkRegionChanged(dst, inside);
    PresentNow(dst);
    // What the paint did not reach (under a child widget, or no paint at all) is copied now,
    // and repainted when no paint took the copy on its way.
    const RidingCopy left = Riding;
    Riding = {};
    if (left.area.isEmpty()) return;
    CopyPieces(dst.Pixels, src.Pixels, left.area);
    if (!left.painted) dst.View->repaint(ViewRegion(dst, left.area));
}

void SettleCopies() {
    if (std::exchange(SourceLent, false)) WaitForSharedPuts();
}

namespace {

// The sprite with its mask folded into the alpha byte, for masks that are all black or white
// (as BuildSpriteAndMask makes them): a mask pixel of white makes (picture | mask) & sprite
// the sprite, one of black makes it picture & sprite. With the alpha byte all ones where the
// mask is white and zero where it is black, ((picture | spread alpha) & folded) gives both,
// so a frame reads two pictures instead of three. Kept for the pair last asked for (a flight
// draws the same pair a thousand times); empty when the mask is not black and white.
const QImage& FoldedSprite(const QImage& mask, const QImage& sprite, int w, int h) {
    static qint64 maskKey = 0, spriteKey = 0;
    static QSize size;
    static QImage folded;
    if (mask.cacheKey() == maskKey && sprite.cacheKey() == spriteKey && size == QSize(w, h)) return folded;
    maskKey = mask.cacheKey();
    spriteKey = sprite.cacheKey();
    size = QSize(w, h);
    folded = QImage(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h && !folded.isNull(); ++y) {
        const uint32_t* m = ConstRow(mask, y);
        const uint32_t* s = ConstRow(sprite, y);
        uint32_t* f = Row(folded, y);
        for (int x = 0; x < w; ++x) {
            const uint32_t rgb = m[x] & kRgbBits;
            if ((m[x] >> 24) != 0xFF || (rgb != 0 && rgb != kRgbBits)) {
                folded = QImage();
                break;
            }
            f[x] = (s[x] & kRgbBits) | (rgb ? 0xFF000000u : 0u);
        }
    }
    return folded;
}

// The rows of a frame. The target is a picture of its own (detached before the loop), so
// it never overlaps what the row reads: saying so lets the compiler widen the loops, which
// it would otherwise leave one pixel at a time (the target's words may alias the width).
void FoldedFrameRow(uint32_t* __restrict d, const uint32_t* __restrict p, const uint32_t* __restrict f, int w) {
    for (int i = 0; i < w; ++i) d[i] = ((p[i] | uint32_t(int32_t(f[i]) >> 31)) & f[i]) | 0xFF000000u;
}

void FrameRow(uint32_t* __restrict d, const uint32_t* __restrict p, const uint32_t* __restrict m,
              const uint32_t* __restrict s, int w) {
    for (int i = 0; i < w; ++i) d[i] = ((p[i] | m[i]) & s[i]) | 0xFF000000u;
}

void OverlaidFrameRow(uint32_t* __restrict d, const uint32_t* __restrict p, const uint32_t* __restrict m,
                      const uint32_t* __restrict s, const uint32_t* __restrict om, const uint32_t* __restrict os,
                      int w) {
    for (int i = 0; i < w; ++i) d[i] = ((((p[i] | m[i]) & s[i]) | om[i]) & os[i]) | 0xFF000000u;
}

template <bool Overlay>
void SpriteFrameLoop(QImage& dst, const QRect& box, int x, int y, const QImage& picture, const QImage& mask,
                     const QImage& sprite, const QImage* overMask, const QImage* overSprite) {
    const int w = box.width(), left = box.left();
    for (int yy = box.top(); yy <= box.bottom(); ++yy) {
        uint32_t* d = Row(dst, yy) + left;
        const uint32_t* p = ConstRow(picture, yy) + left;
        const uint32_t* m = ConstRow(mask, yy - y) + (left - x);
        const uint32_t* s = ConstRow(sprite, yy - y) + (left - x);
        if constexpr (Overlay)
            OverlaidFrameRow(d, p, m, s, ConstRow(*overMask, yy) + left, ConstRow(*overSprite, yy) + left, w);
        else
            FrameRow(d, p, m, s, w);
    }
}

}  // namespace

bool DrawSpriteFrame(Surface& dst, int x, int y, int w, int h, const Surface& picture, const Surface& mask,
                     const Surface& sprite, const Surface* overMask, const Surface* overSprite) {
    if (w <= 0 || h <= 0) return true;
    auto usable = [&](const Surface& s, int minW, int minH) {
        return &s != &dst && !s.Monochrome && !s.Pixels.isNull() && Width(s) >= minW && Height(s) >= minH;
    };
    const bool overlay = overMask && overSprite;
    if (dst.Monochrome || !usable(picture, 1, 1) || !usable(mask, w, h) || !usable(sprite, w, h)) return false;
    if (overlay && !(usable(*overMask, Width(picture), Height(picture)) &&
                     usable(*overSprite, Width(picture), Height(picture))))
        return false;
    if (dst.Pixels.isNull()) return true;
    const QRect box = QRect(x, y, w, h) & picture.Pixels.rect() & dst.Pixels.rect();
    if (box.isEmpty()) return true;
    QImage& out = dst.Pixels;
    out.bits();  // detach first, so shared pixels are never written
    if (const QImage& folded = overlay ? QImage() : FoldedSprite(mask.Pixels, sprite.Pixels, w, h); !folded.isNull()) {
        const int width = box.width(), left = box.left();
        for (int yy = box.top(); yy <= box.bottom(); ++yy)
            FoldedFrameRow(Row(out, yy) + left, ConstRow(picture.Pixels, yy) + left,
                           ConstRow(folded, yy - y) + (left - x), width);
    } else if (overlay)
        SpriteFrameLoop<true>(out, box, x, y, picture.Pixels, mask.Pixels, sprite.Pixels, &overMask->Pixels,
                              &overSprite->Pixels);
    else
        SpriteFrameLoop<false>(out, box, x, y, picture.Pixels, mask.Pixels, sprite.Pixels, nullptr, nullptr);
    MarkChanged(dst, box);
    return true;
}

int SetStretchBltMode(Surface& s, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    int previous = s.StretchMode;
    s.StretchMode = mode;
    return previous;
}

void StretchBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh,
                RasterOp rop) {
    if (!KnownOp(rop) || dst.Pixels.isNull() || src.Pixels.isNull()) return;
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return;
    // Every mode samples the nearest source pixel: exact colours are what the show needs
    // (key colours, masks), and the blending modes would only change shrunken pictures.
    const bool mirrorX = (w < 0) != (sw < 0);
    const bool mirrorY = (h < 0) != (sh < 0);
    // A negative extent covers the pixels from origin + extent + 1 up to the origin.
    auto normalise = [](int& origin, int& extent) {
        if (extent < 0) {
            extent = extent == INT_MIN ? INT_MAX : -extent;
            origin = int(std::clamp<int64_t>(int64_t(origin) - extent + 1, INT_MIN, INT_MAX));
        }
    };
    normalise(x, w);
    normalise(y, h);
    normalise(sx, sw);
    normalise(sy, sh);
    AxisMap xs = MapAxis(x, w, Width(dst), sx, sw, mirrorX, Width(src));
    if (xs.source.empty()) return;
    AxisMap ys = MapAxis(y, h, Height(dst), sy, sh, mirrorY, Height(src));
    if (ys.source.empty()) return;
    const Converter conv = ConverterFor(dst, src);
    QImage& out = dst.Pixels;
    QImage copy;
    const QImage* in = &src.Pixels;
    if (&dst == &src) {
        copy = src.Pixels.copy();
        in = &copy;
    }
    out.bits();
    switch (rop) {
    case SRCCOPY: StretchConvert<SRCCOPY>(out, *in, x, y, xs, ys, conv); break;
    case SRCPAINT: StretchConvert<SRCPAINT>(out, *in, x, y, xs, ys, conv); break;
    case SRCAND: StretchConvert<SRCAND>(out, *in, x, y, xs, ys, conv); break;
    case SRCINVERT: StretchConvert<SRCINVERT>(out, *in, x, y, xs, ys, conv); break;
    }
    MarkChanged(dst, QRect(x + xs.first, y + ys.first, int(xs.source.size()), int(ys.source.size())));
}

Colour GetPixel(const Surface& s, int x, int y) {
    if (x < 0 || y < 0 || x >= Width(s) || y >= Height(s)) return kOutsidePixel;
    return ColourFromPixel(ConstRow(s.Pixels, y)[x]);
}

void SetPixel(Surface& s, int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= Width(s) || y >= Height(s)) return;
    Row(s.Pixels, y)[x] = WordFor(s, c);
    MarkChanged(s, QRect(x, y, 1, 1));
}

bool LoadPicture(Surface& s, const QString& path) {
    QSize full;
    return LoadPicture(s, path, {}, full);
}

bool LoadPicture(Surface& s, const QString& path, const ShownSize& shown, QSize& full) {
    if (path.isEmpty()) return false;
    QByteArray data;
    if (!ReadPictureFile(path, kMaxSurfacePixels, data)) return false;
    // The largest picture we accept fits the reader's memory limit.
    static const bool limitSet = [] {
        QImageReader::setAllocationLimit(int(kMaxSurfacePixels * 4 / (1024 * 1024)) + 64);
        return true;
    }();
    (void)limitSet;
    QImage img;
    QSize declared;
    bool scaled = false;
    if (IsHeif(data)) {
        // Turned and mirrored by libheif as the file says; always decoded whole.
        QuietStandardError quiet;
        if (!DecodeHeif(data, kMaxSurfacePixels, img)) return false;
        declared = img.size();
    } else {
        // A damaged file is skipped with one line of the caller's; the decoders' own
        // messages ("libpng error: ...", the TIFF reader's) must not reach the log, from
        // the header's reading on.
        QuietStandardError quiet;
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        // Phone photos are stored sideways with an EXIF orientation: the whole decode turns
        // them upright, and so does the scaled one below, before any size is decided on.
        reader.setAutoTransform(true);
        const QByteArray format = reader.format().toLower();
        if (format.isEmpty()) return false;
        declared = reader.size();
        if (declared.isValid() && !SizeAllowed(declared.width(), declared.height())) return false;
        const QImageIOHandler::Transformations turn = reader.transformation();
        declared = OrientedSize(declared, turn);
        // Our own decode at a DCT scale, not the reader's scaled size: the reader picks its
        // scale from a ratio rounded up to eighths, so a side that does not divide exactly
        // would come one eighth larger and then be resampled to the size asked for.
        const int denominator =
            format == "jpeg" && shown && declared.isValid() ? JpegScaleDenominator(declared, shown(declared)) : 1;
        scaled = denominator > 1 && DecodeScaledJpeg(data, denominator, img);
        if (scaled) {
            img = Oriented(std::move(img), turn);
        } else if (!reader.read(&img) || img.isNull()) {
            return false;
        }
    }
    if (!scaled && !SizeAllowed(img.width(), img.height())) return false;
    QImage rgb = OnBackColour(img, s.BackColor);
    if (rgb.isNull()) return false;
    full = scaled ? declared : img.size();
    s.Pixels = std::move(rgb);
    s.Monochrome = false;
    MarkChanged(s, s.Pixels.rect());
    return true;
}

bool SavePicture(const Surface& s, const QString& path) {
    if (s.Pixels.isNull() || path.isEmpty()) return false;
    QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    const bool known = suffix == "png" || suffix == "bmp" || suffix == "jpg" || suffix == "jpeg" ||
                       suffix == "gif" || suffix == "ppm";
    return s.Pixels.save(path, known ? suffix.constData() : "PNG");
}

double PresentIntervalMs = 0;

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
    const bool whole = pixels == Riding.area;
    const QRegion both = whole ? pixels : pixels & Riding.area;
    Riding.area = whole ? QRegion() : Riding.area - both;
    return both;
}

// Puts `pixels` of `picture` (inside it and inside the store) into the backing store `out`,
// picture pixel (x, y) at store pixel (x, y) + at; the pieces of a riding copy go from its
// source to the surface and the store at once. The store's bits are taken without a detach:
// they are the window system's memory, which a copy of the image would leave behind.
void PutOnStore(const QImage& out, QPoint at, const QImage& picture, QRegion pixels, bool riding) {
    auto* store = const_cast<uint8_t*>(out.constBits());
    const qsizetype os = out.bytesPerLine();
    if (riding) {
        const QRegion both = TakeRidingPieces(pixels);
        uint8_t* shown = Riding.dst->Pixels.bits();
        const uint8_t* next = Riding.src->Pixels.constBits();
        const qsizetype ds = Riding.dst->Pixels.bytesPerLine(), ns = Riding.src->Pixels.bytesPerLine();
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

bool DirectPlatform() {
    static const bool allowed = [] {
        const QString p = QGuiApplication::platformName();
        return p == QLatin1String("xcb") || p == QLatin1String("offscreen");
    }();
    return allowed;
}

// A repaint of `area` (widget units) of the View of the surface that AllowDirectRepaints
// named, made without a paint event. Qt's paint of a window that uses X11 shared memory
// first waits for a round trip to the display server whenever the area overlaps the last
// one it put up, so that the server never reads pixels while they are written. Every frame
// of a moving aircraft overlaps the last, and that wait cost the show a fifth to a quarter
// of its processor time. Written into at worst while the server reads it, the screen shows
// part of the next frame a refresh early, and the next put makes it whole.
//
// Two ways, the first that the window system allows:
// - On X11, the surface's pixels move into memory the server shares (once; again only if
//   something made the surface drop that memory) and the area is put from there. The
//   surface is then the only copy we write: a transition step reads the next picture and
//   writes the shown one, and nothing else.
// - Otherwise, where the store is the window system's image of the window itself and
//   stays valid between paints (X11 without the extension, and the offscreen platform of
//   the tests), the pixels go into the window's backing store as its paint would put them,
//   and the store goes to the screen.
// Both only at one device pixel per unit on every screen (Qt keeps another image over the
// store otherwise), with all of `area` on the picture and none under a child widget (a
// panel over the show, which Qt paints); false, with nothing done, otherwise.
//
// IsDirectView tells whether a repaint of the View can skip the paint event now; DirectStore
// is the store the second way writes into, or null when there can be none.
bool IsDirectView(QWidget* view) {
    if (!DirectSurface || !view || view != DirectView || DirectSurface->View != view || !DirectPlatform())
        return false;
    const Surface& s = *DirectSurface;
    if (!view->isWindow() || !view->isVisible() || view->testAttribute(Qt::WA_PaintOnScreen)) return false;
    if (qGuiApp->devicePixelRatio() != 1.0 || view->devicePixelRatioF() != 1.0 || s.ViewScale != 1.0) return false;
    const QWindow* window = view->windowHandle();
    return window && window->isExposed() && !s.Pixels.isNull();
}

bool SharedScreen(QWidget* view) {
    const Surface& s = *DirectSurface;
    return !s.Monochrome && s.Pixels.format() == QImage::Format_RGB32 && SharedPutReady(view->internalWinId());
}

const QImage* DirectStore(QWidget* view) {
    QBackingStore* backing = view->backingStore();
    const auto* out = backing ? dynamic_cast<QImage*>(backing->paintDevice()) : nullptr;
    return out && WritableStore(*out) && out->size() == view->size() ? out : nullptr;
}

bool CanRepaintDirectly(QWidget* view) {
    return IsDirectView(view) && (SharedScreen(view) || DirectStore(view));
}

// Puts `pieces` of a riding copy on the screen from its source, where the copy has just
// read them, rather than from the surface, where it has just written them. The pixels are
// the same (a plain copy, and the screen has no alpha byte), but the server's reads then
// share cache lines that we only read. Read from the surface, each line the server takes
// is pulled away from the copy of the next step, which writes into the same lines: for
// thin pieces far apart (the slats of vertical blinds, 8 bytes of every 64-byte line) that
// tug of war between two processors cost more than the copy itself.
bool PutFromSource(uintptr_t window, Surface& src, const QRegion& pieces) {
    if (!MoveToSharedMemory(src.Pixels) || !PutShared(window, src.Pixels, pieces)) return false;
    SourceLent = true;
    return true;
}

// The first way: false when the memory cannot be shared or the put cannot be made.
bool PutFromSharedMemory(QWidget* view, Surface& s, const QRegion& area) {
    if (!SharedScreen(view) || !MoveToSharedMemory(s.Pixels)) return false;
    const uintptr_t window = view->internalWinId();
    QRegion rest = area;
    if (Riding.dst == &s) {
        Riding.painted = true;
        const QRegion pieces = TakeRidingPieces(area);
        CopyPieces(s.Pixels, Riding.src->Pixels, pieces);
        if (!pieces.isEmpty() && PutFromSource(window, *Riding.src, pieces))
            rest = pieces == area ? QRegion() : area - pieces;
    }
    if (!rest.isEmpty() && !PutShared(window, s.Pixels, rest)) return false;
    PaintedOnView(s, area);
    return true;
}

bool RepaintDirectly(QWidget* view, const QRegion& area) {
    if (!IsDirectView(view)) return false;
    Surface& s = *DirectSurface;
    if (!s.Pixels.rect().contains(area.boundingRect())) return false;  // the window paints the rest black
    if (area.intersects(view->childrenRegion())) return false;
    if (PutFromSharedMemory(view, s, area)) return true;
    const QImage* out = DirectStore(view);
    if (!out) return false;
    const bool riding = Riding.dst == &s;
    if (riding) Riding.painted = true;
    PutOnStore(*out, QPoint(0, 0), s.Pixels, area, riding);
    view->backingStore()->flush(area);
    PaintedOnView(s, area);
    return true;
}

}  // namespace

void PaintPicture(QWidget& view, const QImage& picture, const QRegion& area) {
    QPainter p(&view);
    // Where the paint really goes (the backing store, or the picture of a grab) and how
    // widget units map onto it (the widget's place in the window, the pixel ratio).
    QPaintEngine* engine = p.paintEngine();
    QImage* out = engine ? dynamic_cast<QImage*>(engine->paintDevice()) : nullptr;
    const QTransform toDevice = p.deviceTransform();
    const bool direct = out && WritableStore(*out) && picture.format() == QImage::Format_RGB32 &&
                        toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0;
    const double scale = view.devicePixelRatioF();
    const bool riding = Riding.dst && picture.constBits() == Riding.dst->Pixels.constBits();
    if (riding) Riding.painted = true;
    if (riding && !direct) {
        CopyPieces(Riding.dst->Pixels, Riding.src->Pixels, Riding.area);
        Riding.area = QRegion();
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
    PutOnStore(*out, at, picture, pixels, riding);
}

void AllowDirectRepaints(Surface& s) {
    DirectSurface = &s;
    DirectView = s.View;
}

bool MarksHeld = false;

void MarkChanged(Surface& s, const QRect& r) {
    if (!s.View || MarksHeld) return;
    QRect clipped = r & s.Pixels.rect();
    if (clipped.isEmpty()) return;
    MarkRegionChanged(s, clipped);
}

namespace {
void MarkRegionChanged(Surface& s, const QRegion& area) {
    if (!s.View || MarksHeld) return;
    s.Changed += area;
    if (s.Changed.rectCount() > kMaxChangedPieces) s.Changed = s.Changed.boundingRect();
    PendingFor(s.View)->Add(ViewRegion(s, area));
}
}  // namespace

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
    // The one put, straight from the surface's shared memory: nothing else is marked, the
    // refresh has had no repaint yet, and the View is the show window that takes such puts.
    // A frame is drawn for the refresh it wakes in, so one that woke late still goes up in
    // it rather than a whole refresh later.
    if (s.Changed.isEmpty() && &s == DirectSurface && !pending->RepaintedThisRefresh() && IsDirectView(s.View) &&
        SharedScreen(s.View) && !UnderChild(s.View, box) && MoveToSharedMemory(s.Pixels) &&
        PutShared(s.View->internalWinId(), s.Pixels, box)) {
        pending->Painted();
        return;
    }
    const bool held = std::exchange(MarksHeld, false);
    MarkRegionChanged(s, box);
    MarksHeld = held;
    PresentNow(s);
}
