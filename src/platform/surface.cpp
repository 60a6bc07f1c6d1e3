// SPDX-License-Identifier: MIT
// Surfaces and the raster operations on them: our own loops over Format_RGB32 pixels, so
// that every operation gives exact, predictable colours (key colours survive, masks combine
// bit for bit). Clipping is computed once per call; each operation then runs one tight loop
// over the scanlines.
#include "platform/surface.h"

#include "platform/pixel_words.h"
#include "platform/presentation.h"
#include "platform/row_pieces.h"

#include <QImage>
#include <QPainter>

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
using namespace row_pieces;

// How source pixels are turned into target pixels before the raster operation.
enum class Convert {
    None,      // same kind on both sides
    ToMono,    // colour to monochrome: the source's back colour becomes 1, all else 0
    FromMono,  // monochrome to colour: 1 becomes the target's back colour, 0 its fore colour
};

void FillImage(Surface& s, Colour c) {
    if (!s.Pixels.isNull()) s.Pixels.fill(WordFor(s, c));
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

}  // namespace

void row_pieces::CopyPieces(QImage& dst, const QImage& src, const QRegion& area) {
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

namespace {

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

// New pixels of w x h filled with `word`; the surface is untouched when that fails.
bool NewPixels(Surface& s, int w, int h, bool monochrome, uint32_t word) {
    if (!SurfaceSizeAllowed(w, h)) return false;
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
